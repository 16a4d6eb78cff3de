// What a user sees of the window's lasting state, and a shown window for a
// test to drive.
#pragma once

#include "QStringPrinter.h"
#include "Unit1.h"
#include "Window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>

struct TWindowState {
    std::array<QString, EditCount> texts;  // Edit1 first
    std::array<bool, CheckBoxCount> ticks{};
    QString result;

    friend bool operator==(const TWindowState&, const TWindowState&) = default;

    QString& Text(int edit) { return texts.at(static_cast<std::size_t>(edit - 1)); }
    bool Tick(int box) const { return ticks.at(static_cast<std::size_t>(box - 1)); }
};

inline void PrintTo(const TWindowState& state, std::ostream* out)
{
    for (std::size_t i = 0; i < state.texts.size(); ++i) {
        *out << "Edit" << i + 1 << "=\"" << state.texts[i].toStdString() << "\" ";
    }
    for (const bool tick : state.ticks) {
        *out << (tick ? "x" : ".");
    }
    *out << " Label1=\"" << state.result.toStdString() << '"';
}

inline QLineEdit* EditOf(const TForm1& form, int n)
{
    return form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
}

inline QCheckBox* BoxOf(const TForm1& form, int n)
{
    return form.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
}

// The field a check box stands beside, read from the widgets as they are
// placed: on the box's row, at most a few pixels from it, and nearer than any
// other field of the row; 0 when no field stands beside the box. A user pairs
// a marker with its field by this and nothing else.
inline int FieldBeside(const TForm1& form, int box)
{
    const QRect marker = BoxOf(form, box)->geometry();
    int beside = 0;
    int nearest = 8;
    for (int n = 1; n <= EditCount; ++n) {
        const QRect field = EditOf(form, n)->geometry();
        if (field.top() != marker.top()) {
            continue;
        }
        // Pixels between the two; negative when they overlap.
        const int gap =
            std::max(field.left() - (marker.left() + marker.width()), marker.left() - (field.left() + field.width()));
        if (gap <= nearest) {
            beside = gap < nearest || beside == 0 ? n : -1;  // two as near: neither
            nearest = gap;
        }
    }
    return std::max(beside, 0);
}

inline TWindowState StateOf(const TForm1& form)
{
    TWindowState state;
    for (int n = 1; n <= EditCount; ++n) {
        state.Text(n) = EditOf(form, n)->text();
    }
    for (int n = 1; n <= CheckBoxCount; ++n) {
        state.ticks[static_cast<std::size_t>(n - 1)] = BoxOf(form, n)->isChecked();
    }
    state.result = form.Label1->text();
    return state;
}

// A fresh window, shown and active, for each test.
class TShownWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<TForm1>();
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    QLineEdit* Edit(int n) const { return EditOf(*form_, n); }
    QCheckBox* Box(int n) const { return BoxOf(*form_, n); }
    QPushButton* Button(int n) const { return form_->findChild<QPushButton*>(QStringLiteral("Button%1").arg(n)); }
    QString Result() const { return form_->Label1->text(); }
    TWindowState State() const { return StateOf(*form_); }

    std::unique_ptr<TForm1> form_;
};
