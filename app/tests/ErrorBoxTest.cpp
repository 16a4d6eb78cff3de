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

// The box shows its text as given (the full-stop rule is the caller's), and
// as plain text: a message quotes what the user typed.
TEST(ErrorBox, ShowsItsTextAsPlainText)
{
    for (const char* text : {"<b>typed</b>.", "деление на ноль.", ""}) {
        TBoxWatcher watcher;
        ShowErrorBox(QString::fromUtf8(text));
        ASSERT_EQ(watcher.Boxes().size(), 1u) << text;
        const TSeenBox& box = watcher.Boxes().front();
        EXPECT_EQ(box.text, QString::fromUtf8(text)) << text;
        EXPECT_EQ(box.textFormat, Qt::PlainText) << text;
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
