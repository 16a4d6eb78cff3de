// The program title and the error box as the user sees it.
#include "ErrorBox.h"
#include "BoxWatcher.h"
#include "Unit1.h"
#include "WindowState.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct TitleCase {
    const char* path;
    const char* title;
};

TEST(ApplicationTitle, FileNameCutAtFirstDotRestLowerCase)
{
    const TitleCase cases[] = {
        {"/usr/bin/PHYS.EXE", "Phys"},
        {"/usr/bin/phys.old.exe", "phys"},  // cut at the first dot, not the last
        {"/usr/bin/Calc", "Calc"},
        {"/opt/v1.2/mIxEd", "mixed"},  // a dot in a folder name does not count
        {"/opt/ФИЗИКА.EXE", "Физика"},
        {"/opt/\U0001D400BC", "\U0001D400bc"},  // a first character beyond the BMP stays whole
        {"PHYS", "Phys"},                       // no folder at all
        {"/home/user/.hidden", ""},
        {"", ""},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(ApplicationTitleFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
    }
}

struct FullStopCase {
    const char* message;
    const char* shown;
};

// Each message goes through the real box; what it shows is read back.
TEST(ErrorBox, FullStopRuleInTheBoxText)
{
    const FullStopCase cases[] = {
        {"Floating point division by zero", "Floating point division by zero."},
        {"Invalid floating point operation.", "Invalid floating point operation."},
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"'abc'", "'abc'"},              // apostrophe 0x27
        {"(see above)", "(see above)"},  // parenthesis 0x29
        {"Really?", "Really?."},         // question mark 0x3F
        {"Value:", "Value:."},           // colon 0x3A
        {"a/b", "a/b."},                 // slash 0x2F, the first code that qualifies
        {"minus -", "minus -"},          // hyphen 0x2D, the last that does not
        {"list,", "list,"},
        {"trailing space ", "trailing space "},
        {"Stop!", "Stop!"},
        {"[x]", "[x]."},
        {"7", "7."},
        {"деление на ноль", "деление на ноль."},
        {"x \U0001D465", "x \U0001D465."},  // beyond the BMP: a surrogate pair
        {"", ""},
        {"<b>typed</b>", "<b>typed</b>."},
    };
    for (const FullStopCase& c : cases) {
        TBoxWatcher watcher;
        ShowErrorBox(QString::fromUtf8(c.message));
        ASSERT_EQ(watcher.Boxes().size(), 1u) << c.message;
        const TSeenBox& box = watcher.Boxes().front();
        EXPECT_EQ(box.text, QString::fromUtf8(c.shown)) << c.message;
        EXPECT_EQ(box.textFormat, Qt::PlainText) << c.message;
    }
}

TEST(ErrorBox, CaptionIconButtonAndModality)
{
    TBoxWatcher watcher;
    ShowErrorBox(QStringLiteral("Floating point overflow"));
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    const TSeenBox& box = watcher.Boxes().front();
    // The test program's file is AppWindow.tests.
    EXPECT_EQ(box.title, QStringLiteral("Appwindow"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttonCount, 1);
    EXPECT_TRUE(box.hasOk);
    EXPECT_TRUE(box.applicationModal);
}

using ErrorBoxOverWindow = TShownWindowTest;

// Qt would centre a dialog on its parent: (99, 89) 594 x 498 has its middle
// well away from the screen's.
TEST_F(ErrorBoxOverWindow, CentredOnTheScreenNotOnTheWindow)
{
    TBoxWatcher watcher;
    ShowErrorBox(QStringLiteral("Floating point overflow"));
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    const QRect box = watcher.Boxes().front().frame;
    const QRect area = watcher.Boxes().front().screenArea;
    ASSERT_TRUE(area.isValid());
    // Margins on either side differ by at most the odd pixel left over.
    const int leftMargin = box.left() - area.left();
    const int rightMargin = area.right() - box.right();
    const int topMargin = box.top() - area.top();
    const int bottomMargin = area.bottom() - box.bottom();
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << leftMargin << " " << rightMargin;
    EXPECT_LE(std::abs(topMargin - bottomMargin), 1) << topMargin << " " << bottomMargin;
}

TEST_F(ErrorBoxOverWindow, FocusReturnsToTheControlThatHadIt)
{
    form_->Edit5->setText(QStringLiteral("300"));
    QTest::mouseClick(form_->Edit5, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form_->Edit5);

    TBoxWatcher watcher;
    ShowErrorBox(QStringLiteral("Floating point overflow"));
    ASSERT_EQ(watcher.Boxes().size(), 1u);

    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(QApplication::focusWidget(), form_->Edit5);
    EXPECT_EQ(form_->Edit5->text(), QStringLiteral("300"));
}

}  // namespace
