// The window as a screen reader or a UI test tool sees it: through the
// accessibility tree, controls found by role and name alone.
#include "BoxWatcher.h"
#include "Unit1.h"
#include "WindowState.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

void CollectTree(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& into)
{
    into.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* const child = node->child(i)) {
            CollectTree(child, into);
        }
    }
}

// Each field and its marker by the caption of their row's button or label.
struct NamedRow {
    int edit;
    int marker;
    const char* name;
};

constexpr NamedRow Rows[] = {
    {1, 1, "масса"},
    {2, 8, "молярная масса"},
    {3, 2, "относительная масса"},
    {4, 9, "колличество вещества"},
    {5, 3, "объем"},
    {6, 10, "температура"},
    {7, 4, "давление"},
    {8, 11, "концентрация"},
    {9, 5, "масса одной частицы"},
    {10, 12, "число молекул"},
    {11, 6, "плотность"},
    {12, 13, "энергия кинетическая средняя"},
    {13, 7, "скорость в квадрате средняя"},
    {14, 14, "энергетическая температура"},
    {15, 15, "работа газа"},
    {16, 16, "внутренняя энергия"},
    {17, 20, "дельта T"},
    {18, 19, "дельта V"},
    {19, 21, "дельта U"},
    {20, 22, "колличество теплоты"},
};

class Accessibility : public TShownWindowTest {
protected:
    // Every node with this role and name, found from the window down.
    std::vector<QAccessibleInterface*> Find(QAccessible::Role role, const QString& name) const
    {
        std::vector<QAccessibleInterface*> tree;
        CollectTree(QAccessible::queryAccessibleInterface(form_.get()), tree);
        std::vector<QAccessibleInterface*> found;
        for (QAccessibleInterface* const node : tree) {
            if (node->role() == role && node->text(QAccessible::Name) == name) {
                found.push_back(node);
            }
        }
        return found;
    }

    QObject* FindOne(QAccessible::Role role, const QString& name) const
    {
        const std::vector<QAccessibleInterface*> found = Find(role, name);
        EXPECT_EQ(found.size(), 1u) << name.toStdString();
        return found.size() == 1 ? found.front()->object() : nullptr;
    }

    QObject* Control(const QString& name) const { return form_->findChild<QObject*>(name); }
};

TEST_F(Accessibility, EveryFieldAndMarkerIsFoundByItsQuantity)
{
    for (const NamedRow& row : Rows) {
        const QString name = Utf8(row.name);
        EXPECT_EQ(FindOne(QAccessible::EditableText, name), Control(QStringLiteral("Edit%1").arg(row.edit)))
            << row.name;
        EXPECT_EQ(FindOne(QAccessible::CheckBox, name + Utf8(": отметка")),
                  Control(QStringLiteral("CheckBox%1").arg(row.marker)))
            << row.name;
    }
}

TEST_F(Accessibility, CaptionedControlsKeepTheirCaptionsAsNames)
{
    EXPECT_EQ(FindOne(QAccessible::CheckBox, QStringLiteral("m=coust")), form_->CheckBox17);
    EXPECT_EQ(FindOne(QAccessible::CheckBox, QStringLiteral("p=coust")), form_->CheckBox18);
    EXPECT_EQ(FindOne(QAccessible::StaticText, Utf8("дельта T")), form_->Label2);
    EXPECT_EQ(FindOne(QAccessible::StaticText, Utf8("дельта V")), form_->Label3);
    EXPECT_EQ(FindOne(QAccessible::StaticText, Utf8("дельта U")), form_->Label4);
}

TEST_F(Accessibility, ResultLineIsFoundByNameAndReadAfterASolve)
{
    const std::vector<QAccessibleInterface*> found = Find(QAccessible::StaticText, Utf8("результат"));
    ASSERT_EQ(found.size(), 1u);
    QAccessibleInterface* const result = found.front();
    EXPECT_EQ(result->object(), form_->Label1);
    QAccessibleTextInterface* const text = result->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 0);

    for (int n = 1; n <= 20; ++n) {
        form_->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n))->setText(QStringLiteral("0"));
    }
    form_->Edit1->setText(QStringLiteral("2"));
    form_->Edit2->setText(QStringLiteral("0.029"));
    TBoxWatcher watcher;
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    ASSERT_TRUE(watcher.Boxes().empty());

    const QString sentence = Utf8("колличество вещества равно 68.9655172413793ню");
    EXPECT_EQ(text->text(0, text->characterCount()), sentence);
    EXPECT_EQ(result->text(QAccessible::Name), Utf8("результат")) << "the name stays; the text changes";

    // The characters lie side by side across the line, which is sized to
    // them (give or take the pixel a glyph's ink may add).
    const QRect line(form_->Label1->mapToGlobal(QPoint(0, 0)), form_->Label1->size());
    EXPECT_EQ(text->characterRect(0).left(), line.left());
    EXPECT_LE(line.right() - text->characterRect(text->characterCount() - 1).right(), 1);
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect character = text->characterRect(offset);
        EXPECT_TRUE(line.contains(character)) << offset;
        EXPECT_EQ(text->offsetAtPoint(character.center()), offset) << offset;
    }
}

}  // namespace
