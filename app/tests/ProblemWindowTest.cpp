// The «Задача» window as a student uses it: a problem typed and solved as
// it is typed, the insert row, «В окно», files, PDF and paper, the keyboard.
#include "ProblemWindow.h"
#include "BoxWatcher.h"
#include "ResultColour.h"
#include "Unit1.h"
#include "WindowState.h"
#include "WindowWords.h"
#include "Workbook.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Рымкевич, «Сборник задач по физике 10–11»: the temperature of 16 g of
// oxygen at 1 MPa in 1.6 l, as the window's own example writes it.
const char* const Oxygen = "газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T";
// The same in SI, as a student types it into the window's fields.
const std::initializer_list<std::pair<int, const char*>> OxygenFields{
    {1, "0,016"}, {2, "0,032"}, {5, "0,0016"}, {7, "1000000"}};
// The window's digits for it, as its button «температура» shows them.
const char* const OxygenExact = "385,078219013237";

// The work of a gas expanding at 2·10⁵ Pa from 15 l to 25 l
// (tutotveti.ru, «Газ, содержащийся в сосуде под поршнем, расширился
// изобарно…»: A = 2000 Дж), with the change of volume written as one value.
const char* const IsobaricWork = "p = 2·10^5 Па\np = const\nΔV = 10 л\nНайти: A";

// Answers the modal dialog of that type which `act` opens, by `answer`,
// which must close it; false when none opened.
template <typename TDialog>
bool AnswerDialog(const std::function<void()>& act, const std::function<void(TDialog&)>& answer)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* const dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        if (answered || dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        answered = true;
        answer(*dialog);
    });
    poll.start();
    act();
    return answered;
}

// Key by key, each character as the keyboard sends it: letters beyond
// ASCII come as text with no key code of their own.
void TypeKeys(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        const auto code = c.unicode() < 0x80 ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, code, QString(c), Qt::NoModifier);
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class ProblemWindowTest : public TShownWindowTest {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        TShownWindowTest::SetUp();
        form_->ShowProblemWindow();
        window_ = form_->findChild<TProblemWindow*>();
        ASSERT_NE(window_, nullptr);
        ActivateProblemWindow();
    }

    // A window counts as active while its transient child is, so its
    // child's activation is waited for by the application's active window.
    void ActivateProblemWindow() const
    {
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window_; }));
    }

    void TearDown() override
    {
        form_.reset();
        QLocale::setDefault(QLocale::c());
    }

    QPlainTextEdit* Text() const { return window_->findChild<QPlainTextEdit*>(QStringLiteral("problem")); }
    QTextBrowser* Solution() const { return window_->findChild<QTextBrowser*>(QStringLiteral("solution")); }
    QPushButton* Named(const QString& name) const { return window_->findChild<QPushButton*>(name); }
    QPushButton* IntoWindow() const { return Named(QStringLiteral("IntoWindowButton")); }

    // Typed key by key, the way a student types, then the pause after it.
    void Type(const char* text) const
    {
        Text()->clear();
        Text()->setFocus();
        TypeKeys(Text(), Utf8(text));
        Settle();
    }

    void Settle() const
    {
        const auto* const pause = window_->findChild<QTimer*>(QStringLiteral("pause"));
        ASSERT_TRUE(QTest::qWaitFor([pause] { return !pause->isActive(); }));
    }

    // The solution's lines as the view holds them; the space that closes an
    // HTML fragment's last line is not shown.
    QStringList Shown() const
    {
        QStringList lines = Solution()->toPlainText().split(u'\n');
        for (QString& line : lines) {
            line = line.trimmed();
        }
        return lines;
    }

    void Click(QPushButton* button) const
    {
        TBoxWatcher watcher;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(watcher.Boxes().empty()) << button->objectName().toStdString();
    }

    void TypeInForm(std::initializer_list<std::pair<int, const char*>> values) const
    {
        for (int n = 1; n <= EditCount; ++n) {
            Edit(n)->setText(QStringLiteral("0"));
        }
        for (const auto& [edit, text] : values) {
            Edit(edit)->setText(Utf8(text));
        }
    }

    // The path the file dialog that `press` opens is answered with.
    void ChooseFile(QPushButton* button, const QString& path) const
    {
        EXPECT_TRUE(AnswerDialog<QFileDialog>([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                              [&path](QFileDialog& dialog) {
                                                  dialog.selectFile(path);
                                                  // The dialog's own check of the name runs.
                                                  static_cast<QDialog&>(dialog).accept();
                                              }));
    }

    TProblemWindow* window_ = nullptr;
};

// Typed as a student types it: the school form under the text, with the
// answer to three figures and the window's own digits; a slip shows at its
// line; the main window does not change while the student types.
TEST_F(ProblemWindowTest, TheSolutionFollowsTheTyping)
{
    const TWindowState before = State();
    Type(Oxygen);
    EXPECT_TRUE(Shown().contains(Utf8("Ответ: T ≈ 385 К")));
    EXPECT_TRUE(Shown().contains(Utf8("точнее: ") + Utf8(OxygenExact) + Utf8(" К")));
    EXPECT_TRUE(Shown().contains(Utf8("V = 1,6 л = 0,0016 м³")));
    EXPECT_TRUE(IntoWindow()->isEnabled());

    // A unit mistyped, by a key more.
    QTextCursor end = Text()->textCursor();
    end.setPosition(static_cast<int>(Text()->toPlainText().indexOf(Utf8(" г"))) + 2);
    Text()->setTextCursor(end);
    TypeKeys(Text(), Utf8("г"));
    Settle();
    EXPECT_EQ(Shown(), QStringList{Utf8("строка 2: «гг» — не единица массы; можно кг, г или т")});
    EXPECT_FALSE(IntoWindow()->isEnabled());
    EXPECT_EQ(IntoWindow()->toolTip(), Utf8(ErrorsToMendHint));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(IntoWindow())->text(QAccessible::Description),
              Utf8(ErrorsToMendHint));

    // Two problems, each under its heading; which of them goes into the
    // window is not guessed.
    Type((std::string(Oxygen) + "\n\n" + IsobaricWork).c_str());
    EXPECT_TRUE(Shown().contains(Utf8("Задача 1")));
    EXPECT_TRUE(Shown().contains(Utf8("Задача 2")));
    EXPECT_TRUE(Shown().contains(Utf8("Ответ: A = 2000 Дж")));
    EXPECT_FALSE(IntoWindow()->isEnabled());
    EXPECT_EQ(IntoWindow()->toolTip(), Utf8(OneProblemHint(2)));

    // Nitrogen's U by i = 5: the window's U is the monatomic gas's, so its
    // sentence would not be this answer. (A problem the window finds no
    // answer to either still goes in: below.)
    Type("газ: азот\nν = 1 моль\nT = 300 К\nНайти: U");
    EXPECT_TRUE(Shown().contains(Utf8("Ответ: U ≈ 6230 Дж")));
    EXPECT_FALSE(IntoWindow()->isEnabled());
    EXPECT_EQ(IntoWindow()->toolTip(), Utf8(SchoolFormulasHint));
    Type(Oxygen);

    // A change of locale on the desktop: the solution takes the new mark.
    QLocale::setDefault(QLocale::c());
    QEvent changed(QEvent::LocaleChange);
    QApplication::sendEvent(form_.get(), &changed);
    EXPECT_TRUE(Shown().contains(Utf8("точнее: ") + Utf8(OxygenExact).replace(u',', u'.') + Utf8(" К")));

    // Nothing typed: how to write a problem, and nothing to print.
    Type("");
    EXPECT_TRUE(Shown().join(u'\n').contains(Utf8(ProblemExample)));
    EXPECT_EQ(IntoWindow()->toolTip(), Utf8(NothingToPutHint));
    for (const char* name : {"IntoWindowButton", "PrintButton", "PdfButton", "CopyButton"}) {
        EXPECT_FALSE(Named(Utf8(name))->isEnabled()) << name;
    }
    EXPECT_EQ(State(), before);
}

// Each button types its text where the cursor is and hands the keyboard
// back to the text; what a phone types instead reads the same.
TEST_F(ProblemWindowTest, TheInsertRowTypesAtTheCursor)
{
    for (std::size_t i = 0; i < ProblemInserts.size(); ++i) {
        const TProblemInsert& insert = ProblemInserts[i];
        SCOPED_TRACE(insert.name);
        QPushButton* const button = Named(QStringLiteral("Insert%1").arg(i + 1));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), Utf8(insert.text));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), Utf8(insert.name));
        EXPECT_TRUE(button->toolTip().contains(Utf8("«") + Utf8(insert.phone) + Utf8("»")));
        EXPECT_TRUE(button->toolTip().contains(Utf8(insert.phoneExample)));

        Text()->setPlainText(QStringLiteral("ab"));
        QTextCursor between = Text()->textCursor();
        between.setPosition(1);
        Text()->setTextCursor(between);
        Click(button);
        EXPECT_EQ(Text()->toPlainText(), u'a' + Utf8(insert.text) + u'b');
        EXPECT_EQ(QApplication::focusWidget(), Text());
        EXPECT_EQ(Text()->textCursor().position(), 1 + Utf8(insert.text).size());

        const std::vector<TWorkedProblem> typed = WorkProblems(std::string(insert.example) + "\nНайти: m");
        const std::vector<TWorkedProblem> phoned = WorkProblems(std::string(insert.phoneExample) + "\nНайти: m");
        ASSERT_TRUE(typed.front().Read() && phoned.front().Read());
        const TGivenValue& given = typed.front().problem->given.front();
        const TGivenValue& phoneGiven = phoned.front().problem->given.front();
        EXPECT_EQ(phoneGiven.quantity, given.quantity);
        EXPECT_EQ(QString::number(phoneGiven.value, 'g', 17), QString::number(given.value, 'g', 17));
    }
}

// «В окно» fills the fields as a student would in SI, zeros elsewhere, sets
// p=coust as the problem holds it, and presses the wanted quantity's button:
// the sentence is the solution's exact value.
TEST_F(ProblemWindowTest, IntoWindowShowsTheSameSentence)
{
    TypeInForm(OxygenFields);
    Click(Button(7));
    const TWindowState byHand = State();
    ASSERT_TRUE(byHand.result.contains(Utf8(OxygenExact)));

    TypeInForm({{3, "5"}, {11, "7"}});
    Box(18)->setChecked(true);
    Type(Oxygen);
    Click(IntoWindow());
    EXPECT_EQ(State(), byHand);

    // Held at constant pressure: the tick set, the work found.
    Type(IsobaricWork);
    Click(IntoWindow());
    EXPECT_TRUE(Box(18)->isChecked());
    EXPECT_EQ(Edit(7)->text(), QStringLiteral("200000"));
    EXPECT_EQ(Edit(18)->text(), QStringLiteral("0,01"));
    EXPECT_EQ(Result(), Utf8("работа газа равна2000ДЖ"));

    // Without it the work is not found, and the result line says so as
    // after any click; its copy and its steps are this result's.
    Type("p = 2·10^5 Па\nΔV = 10 л\nНайти: A");
    ASSERT_TRUE(Shown().contains(Utf8("Ответ: нельзя найти: не хватает: условие p = const — для формулы A = p · ΔV")));
    Click(IntoWindow());
    EXPECT_FALSE(Box(18)->isChecked());
    EXPECT_EQ(Result(), Utf8("работа газа равна0ДЖ"));
    EXPECT_EQ(form_->Label1->palette().color(QPalette::WindowText), NotFoundColour(form_->palette()));
    form_->findChild<QAction*>(QStringLiteral("CopyResultAction"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Utf8("работа газа равна0ДЖ"));
}

// A problem whose solving overflows shows the fault where the solution
// would be, and «В окно» shows it as a click of the window does.
TEST_F(ProblemWindowTest, AFaultShowsAsTheWindowsErrorBox)
{
    Type("m = 1e300 кг\nm0 = 1e-300 кг\nНайти: N");
    EXPECT_EQ(Shown(), QStringList{Utf8("Floating point overflow.")});
    const QString before = Result();
    TBoxWatcher watcher;
    QTest::mouseClick(IntoWindow(), Qt::LeftButton);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes().front().text, Utf8("Floating point overflow."));
    EXPECT_EQ(watcher.Boxes().front().icon, QMessageBox::Critical);
    EXPECT_EQ(Result(), before);
}

// Problems open from a UTF-8 text file and save to one, byte for byte; a
// file in another code page is refused, the text kept.
TEST_F(ProblemWindowTest, FilesOpenAndSaveAsUtf8)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray sheet = QByteArray("# вариант 1\n") + Oxygen + "\n---\nν = 2 моль\nM = 4 г/моль\nНайти: m\n";
    const QString opened = folder.filePath(Utf8("задачи.txt"));
    Write(opened, sheet);

    ChooseFile(Named(QStringLiteral("OpenButton")), opened);
    Settle();
    EXPECT_EQ(Text()->toPlainText().toUtf8(), sheet);
    EXPECT_EQ(window_->windowTitle(), Utf8("Задача — задачи.txt"));
    EXPECT_TRUE(Shown().contains(Utf8("Задача 2")));
    EXPECT_TRUE(Shown().contains(Utf8("Ответ: T ≈ 385 К")));

    // Saved under a name without its suffix: the suffix is added.
    TypeKeys(Text(), Utf8("# ρ, ³, °"));
    const QByteArray edited = Text()->toPlainText().toUtf8();
    ChooseFile(Named(QStringLiteral("SaveButton")), folder.filePath(Utf8("копия")));
    EXPECT_EQ(ReadAll(folder.filePath(Utf8("копия.txt"))), edited);

    // Windows' Cyrillic code page: «газ» in cp1251.
    const QString foreign = folder.filePath(QStringLiteral("cp1251.txt"));
    Write(foreign, QByteArray("\xE3\xE0\xE7: \xE0\xE7\xEE\xF2\n"));
    {
        TBoxWatcher watcher;
        form_->ShowProblemWindow(foreign);
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes().front().text,
                  Utf8("Файл «") + foreign + Utf8("» не в кодировке UTF-8: сохраните его в UTF-8 и откройте снова."));
    }
    EXPECT_EQ(Text()->toPlainText().toUtf8(), edited);

    // As `fizika --problem FILE` opens it.
    form_->ShowProblemWindow(opened);
    EXPECT_EQ(Text()->toPlainText().toUtf8(), sheet);
}

// The solution as the command line's page lays it out, on paper through the
// print dialog and as a PDF file; and as plain text on the clipboard.
TEST_F(ProblemWindowTest, PrintsSavesAsPdfAndCopies)
{
    Type(Oxygen);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    ChooseFile(Named(QStringLiteral("PdfButton")), folder.filePath(Utf8("решение")));
    const QString pdf = folder.filePath(Utf8("решение.pdf"));
    ASSERT_TRUE(ReadAll(pdf).startsWith("%PDF-"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess extract;
        extract.start(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_TRUE(extract.waitForFinished());
        const QString text = QString::fromUtf8(extract.readAllStandardOutput());
        EXPECT_TRUE(text.contains(Utf8("Ответ: T ≈ 385 К"))) << text.toStdString();
        EXPECT_TRUE(text.contains(Utf8(OxygenExact))) << text.toStdString();
    }

    // The printer the dialog hands back is where the page goes.
    const QString paper = folder.filePath(QStringLiteral("paper.pdf"));
    EXPECT_TRUE(
        AnswerDialog<QPrintDialog>([this] { QTest::mouseClick(Named(QStringLiteral("PrintButton")), Qt::LeftButton); },
                                   [&paper](QPrintDialog& dialog) {
                                       dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
                                       dialog.printer()->setOutputFileName(paper);
                                       dialog.done(QDialog::Accepted);
                                   }));
    EXPECT_TRUE(ReadAll(paper).startsWith("%PDF-"));

    Click(Named(QStringLiteral("CopyButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Utf8(WorkedText(WorkProblems(Oxygen), U',')));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(Utf8("Ответ: T ≈ 385 К (точнее: 385,078219013237 К)")));
}

// Tab walks every control as they stand, row by row, each named in Russian;
// Tab in the text moves on rather than typing; the solution is read with
// the keyboard's caret.
TEST_F(ProblemWindowTest, KeyboardWalksTheWindow)
{
    Type(Oxygen);
    EXPECT_EQ(QApplication::focusWidget(), Text());

    QStringList expected;
    for (const TProblemInsert& insert : ProblemInserts) {
        expected.push_back(Utf8(insert.name));
    }
    for (const TProblemButton* button : {&OpenProblemButton, &SaveProblemButton}) {
        expected.push_back(Utf8(button->caption));
    }
    expected.push_back(Utf8(ProblemTextName));
    expected.push_back(Utf8(SolutionName));
    for (const TProblemButton* button :
         {&PrintSolutionButton, &SavePdfButton, &CopySolutionButton, &IntoWindowButton}) {
        expected.push_back(Utf8(button->caption));
    }

    Named(QStringLiteral("Insert1"))->setFocus(Qt::TabFocusReason);
    QStringList walked;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget* const focus = QApplication::focusWidget();
        walked.push_back(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(QApplication::focusWidget(), Named(QStringLiteral("Insert1"))) << "wraps round";
    EXPECT_EQ(Text()->toPlainText(), Utf8(Oxygen)) << "no tab typed";

    // Line by line down to the answer, each line selected as it is read:
    // from the foot of «Дано» on to «Решение» beside it, and back up.
    const auto lineAtCaret = [this] {
        QTest::keyClick(Solution(), Qt::Key_Home);
        QTest::keyClick(Solution(), Qt::Key_End, Qt::ShiftModifier);
        // The column kept on one line has its spaces unbreakable.
        return Solution()->textCursor().selectedText().replace(QChar::Nbsp, u' ').trimmed();
    };
    Solution()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Solution(), Qt::Key_Home, Qt::ControlModifier);
    QStringList read;
    for (int before = -1; Solution()->textCursor().position() != before;) {
        before = Solution()->textCursor().position();
        read.push_back(lineAtCaret());
        QTest::keyClick(Solution(), Qt::Key_Down);
    }
    const qsizetype wanted = read.indexOf(Utf8("Найти: T"));
    ASSERT_GE(wanted, 0) << read.join(u'|').toStdString();
    EXPECT_EQ(read.value(wanted + 1), Utf8("Решение:"));
    EXPECT_TRUE(read.contains(Utf8("Ответ: T ≈ 385 К"))) << read.join(u'|').toStdString();

    QTest::keyClick(Solution(), Qt::Key_Home, Qt::ControlModifier);
    for (qsizetype i = 0; i <= wanted; ++i) {
        QTest::keyClick(Solution(), Qt::Key_Down);
    }
    ASSERT_EQ(lineAtCaret(), Utf8("Решение:"));
    QTest::keyClick(Solution(), Qt::Key_Up);
    EXPECT_EQ(lineAtCaret(), Utf8("Найти: T"));
}

}  // namespace
