// The window as a screen reader or a UI test tool sees it: through the
// accessibility tree, controls found by role and name alone.
#include "BoxWatcher.h"
#include "Unit1.h"
#include "Window.h"
#include "WindowState.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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

// Each field and its marker by the caption of their row's button or label,
// as the window shows that caption; the marker so named stands beside the
// field.
TEST_F(Accessibility, EveryFieldAndMarkerIsFoundByItsQuantity)
{
    for (const TMarkerPair& pair : MarkerPairs) {
        const QString name = Utf8(RowCaptionOf(pair.quantity));
        SCOPED_TRACE(name.toStdString());
        const TControl* const captionRow = FindControl(pair.captionKind, pair.captionNumber);
        ASSERT_NE(captionRow, nullptr);
        const QObject* const caption = Control(Utf8(captionRow->name));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->property("text").toString(), name) << "the row's caption as shown";

        QObject* const field = FindOne(QAccessible::EditableText, name);
        EXPECT_EQ(field, Control(QStringLiteral("Edit%1").arg(pair.edit)));
        QObject* const marker = FindOne(QAccessible::CheckBox, name + Utf8(": отметка"));
        EXPECT_EQ(marker, Control(QStringLiteral("CheckBox%1").arg(pair.checkBox)));
        if (marker != nullptr) {
            EXPECT_EQ(FieldBeside(*form_, pair.checkBox), pair.edit)
                << "the marker named for the field stands beside it";
        }
    }
}

// Buttons, labels and the two conditions are named by what they show.
TEST_F(Accessibility, CaptionedControlsKeepTheirCaptionsAsNames)
{
    std::size_t found = 0;
    for (const TControl& row : Controls) {
        const bool named =
            row.kind == TControlKind::CheckBox ? row.caption != row.name : row.kind != TControlKind::Edit;
        if (row.caption.empty() || !named) {
            continue;
        }
        const QAccessible::Role role = row.kind == TControlKind::Button  ? QAccessible::Button
                                       : row.kind == TControlKind::Label ? QAccessible::StaticText
                                                                         : QAccessible::CheckBox;
        EXPECT_EQ(FindOne(role, Utf8(row.caption)), Control(Utf8(row.name))) << row.name;
        ++found;
    }
    // Every button, every label but the empty result line, and the two
    // condition boxes.
    EXPECT_EQ(found, CountOf(TControlKind::Button) + CountOf(TControlKind::Label) - 1 + ConditionBoxes.size());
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

    for (int n = 1; n <= EditCount; ++n) {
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
