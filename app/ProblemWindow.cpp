#include "ProblemWindow.h"

#include "Controls.h"
#include "ErrorBox.h"
#include "Guide.h"
#include "IntoWindow.h"
#include "SchoolForm.h"
#include "Unit1.h"
#include "WindowWords.h"
#include "Workbook.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Long enough for a word typed in one go, short enough to feel live.
constexpr int PauseAfterTypingMs = 250;
// Room for a step of the solution in the right-hand column.
constexpr int WidthInAverageCharacters = 96;
constexpr int DocumentMargin = 8;

// The desktop's own words: the page has no file dialogs.
const char* const TextFilesFilter = "Текстовые файлы (*.txt);;Все файлы (*)";
const char* const PdfFilter = "PDF (*.pdf)";
const char* const OpenTitle = "Открыть условие";
const char* const SaveTitle = "Сохранить условие";
const char* const PdfTitle = "Сохранить решение в PDF";
const char* const UnreadableFile = "Не удалось прочитать файл «%1».";
const char* const NotUtf8File = "Файл «%1» не в кодировке UTF-8: сохраните его в UTF-8 и откройте снова.";
const char* const UnwritableFile = "Не удалось записать файл «%1».";

// The solution read in the order it is written: the caret's Down from the
// foot of «Дано» goes on to «Решение» beside it, not past both, and Up goes
// back; a screen reader reading line by line so reaches every line.
class TSolutionView final : public QTextBrowser {
public:
    explicit TSolutionView(QWidget* parent) : QTextBrowser(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool down = event->key() == Qt::Key_Down;
        if ((down || event->key() == Qt::Key_Up) && event->modifiers() == Qt::NoModifier && MoveAcross(down)) {
            event->accept();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }

private:
    // To the cell beside, when the caret would leave its cell by the foot or
    // the head of the column.
    bool MoveAcross(bool down)
    {
        QTextCursor cursor = textCursor();
        QTextTable* const table = cursor.currentTable();
        if (table == nullptr) {
            return false;
        }
        const QTextTableCell cell = table->cellAt(cursor);
        QTextCursor moved = cursor;
        moved.movePosition(down ? QTextCursor::Down : QTextCursor::Up);
        const int column = cell.column() + (down ? 1 : -1);
        if ((moved.currentTable() == table && table->cellAt(moved) == cell) || column < 0 ||
            column >= table->columns()) {
            return false;
        }
        const QTextTableCell beside = table->cellAt(cell.row(), column);
        cursor.setPosition(down ? beside.firstCursorPosition().position() : beside.lastCursorPosition().position());
        setTextCursor(cursor);
        return true;
    }
};

// What the solution shows while there is nothing to solve.
QString HintHtml()
{
    std::string html = "<p>" + EscapedHtml(ProblemHint) + "</p><p style=\"margin-left:2em\">";
    std::string_view example = ProblemExample;
    for (std::size_t end = example.find('\n'); !example.empty(); end = example.find('\n')) {
        html += EscapedHtml(example.substr(0, end)) + (end == std::string_view::npos ? "" : "<br>");
        example.remove_prefix(end == std::string_view::npos ? example.size() : end + 1);
    }
    return Utf8(html + "</p>");
}

}  // namespace

TProblemWindow::TProblemWindow(TForm1& owner) : TSideWindow(&owner, Utf8(ProblemTitle)), owner_(owner)
{
    setObjectName(QStringLiteral("ProblemWindow"));

    // Created in the order Tab walks them: row by row, as they stand.
    auto* const tools = new QHBoxLayout;
    for (std::size_t i = 0; i < ProblemInserts.size(); ++i) {
        const TProblemInsert& insert = ProblemInserts[i];
        auto* const button = new TPushButton(Utf8(insert.text), this);
        button->setObjectName(QStringLiteral("Insert%1").arg(i + 1));
        button->setAccessibleName(Utf8(insert.name));
        button->setToolTip(Utf8(InsertTip(insert)));
        // As narrow as its text allows, so the row leaves room for the files.
        const QFontMetrics metrics = button->fontMetrics();
        button->setFixedWidth(std::max(2 * metrics.horizontalAdvance(button->text()), 2 * metrics.height()));
        connect(button, &QPushButton::clicked, this, [this, text = button->text()] { InsertAtCursor(text); });
        tools->addWidget(button);
    }
    tools->addStretch();
    tools->addWidget(CreateButton(OpenProblemButton, QStringLiteral("OpenButton"), &TProblemWindow::Open,
                                  QKeySequence(Qt::CTRL | Qt::Key_O)));
    tools->addWidget(CreateButton(SaveProblemButton, QStringLiteral("SaveButton"), &TProblemWindow::Save,
                                  QKeySequence(Qt::CTRL | Qt::Key_S)));

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("problem"));
    text_->setAccessibleName(Utf8(ProblemTextName));
    text_->setPlaceholderText(Utf8(ProblemExample));
    // Tab leaves the text, as it leaves every field of the program.
    text_->setTabChangesFocus(true);

    solution_ = new TSolutionView(this);
    solution_->setObjectName(QStringLiteral("solution"));
    solution_->setAccessibleName(Utf8(SolutionName));
    // Nothing in it leads anywhere; a screen reader's caret reads it line by
    // line, and a line can be copied.
    solution_->setOpenLinks(false);
    solution_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    solution_->setTabChangesFocus(true);
    solution_->document()->setDocumentMargin(DocumentMargin);
    // Laid out as on paper.
    solution_->document()->setDefaultStyleSheet(Utf8(SchoolFormStyle()));

    auto* const actions = new QHBoxLayout;
    printButton_ = CreateButton(PrintSolutionButton, QStringLiteral("PrintButton"), &TProblemWindow::Print,
                                QKeySequence(Qt::CTRL | Qt::Key_P));
    pdfButton_ = CreateButton(SavePdfButton, QStringLiteral("PdfButton"), &TProblemWindow::SavePdf);
    copyButton_ = CreateButton(CopySolutionButton, QStringLiteral("CopyButton"), &TProblemWindow::CopySolution);
    intoWindowButton_ =
        CreateButton(IntoWindowButton, QStringLiteral("IntoWindowButton"), &TProblemWindow::PutIntoWindow);
    actions->addWidget(printButton_);
    actions->addWidget(pdfButton_);
    actions->addWidget(copyButton_);
    actions->addStretch();
    actions->addWidget(intoWindowButton_);

    auto* const layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(text_, 1);
    layout->addWidget(solution_, 3);
    layout->addLayout(actions);

    pause_ = new QTimer(this);
    pause_->setObjectName(QStringLiteral("pause"));
    pause_->setSingleShot(true);
    pause_->setInterval(PauseAfterTypingMs);
    connect(pause_, &QTimer::timeout, this, &TProblemWindow::Rework);
    connect(text_, &QPlainTextEdit::textChanged, pause_, qOverload<>(&QTimer::start));

    Rework();
    text_->setFocus();
}

QPushButton* TProblemWindow::CreateButton(const TProblemButton& words, const QString& name,
                                          void (TProblemWindow::*press)(), const QKeySequence& keys)
{
    auto* const button = new TPushButton(Utf8(words.caption), this);
    button->setObjectName(name);
    button->setToolTip(Utf8(words.tip));
    button->setShortcut(keys);
    connect(button, &QPushButton::clicked, this, press);
    return button;
}

void TProblemWindow::InsertAtCursor(const QString& text)
{
    text_->insertPlainText(text);
    text_->setFocus(Qt::OtherFocusReason);
}

void TProblemWindow::Rework()
{
    pause_->stop();
    problems_ = WorkProblems(text_->toPlainText().toStdString());
    ShowSolution();
    OfferIntoWindow();
}

const std::vector<TWorkedProblem>& TProblemWindow::Problems()
{
    if (pause_->isActive()) {
        Rework();
    }
    return problems_;
}

void TProblemWindow::ShowSolution()
{
    const bool any = !problems_.empty();
    solution_->setHtml(any ? Utf8(WorkedHtml(problems_, owner_.DecimalMark())) : HintHtml());
    printButton_->setEnabled(any);
    pdfButton_->setEnabled(any);
    copyButton_->setEnabled(any);
}

void TProblemWindow::OfferIntoWindow()
{
    // What keeps the problem out is said where the button is looked at.
    const TForWindow forWindow = ProblemForWindow(problems_);
    intoWindowButton_->setEnabled(forWindow.problem != nullptr);
    intoWindowButton_->setToolTip(Utf8(forWindow.problem != nullptr ? IntoWindowButton.tip : forWindow.why));
}

void TProblemWindow::PutIntoWindow()
{
    if (const TForWindow forWindow = ProblemForWindow(Problems()); forWindow.problem != nullptr) {
        owner_.PutProblemIntoWindow(*forWindow.problem);
    }
}

void TProblemWindow::CopySolution()
{
    QGuiApplication::clipboard()->setText(Utf8(WorkedText(Problems(), owner_.DecimalMark())));
}

void TProblemWindow::PrintOn(QPagedPaintDevice& device)
{
    const QString title = file_.isEmpty() ? Utf8(ProblemTitle) : QFileInfo(file_).completeBaseName();
    QTextDocument page;
    page.setHtml(Utf8(HtmlPage(title.toStdString(), WorkedHtml(Problems(), owner_.DecimalMark()))));
    page.print(&device);
}

void TProblemWindow::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintOn(printer);
    }
}

void TProblemWindow::SavePdf()
{
    const QString path = AskForFile(QFileDialog::AcceptSave, Utf8(PdfTitle), Utf8(PdfFilter), QStringLiteral("pdf"));
    if (path.isEmpty()) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintOn(printer);
    if (printer.printerState() == QPrinter::Error) {
        ShowErrorBox(Utf8(UnwritableFile).arg(path));
    }
}

void TProblemWindow::Open()
{
    const QString path =
        AskForFile(QFileDialog::AcceptOpen, Utf8(OpenTitle), Utf8(TextFilesFilter), QStringLiteral("txt"));
    if (!path.isEmpty()) {
        OpenFile(path);
    }
}

void TProblemWindow::OpenFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(Utf8(UnreadableFile).arg(path));
        return;
    }
    // A file from a desktop of another code page would show as garbage.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        ShowErrorBox(Utf8(NotUtf8File).arg(path));
        return;
    }
    text_->setPlainText(text);
    SetFile(path);
    Rework();
}

void TProblemWindow::Save()
{
    const QString path =
        AskForFile(QFileDialog::AcceptSave, Utf8(SaveTitle), Utf8(TextFilesFilter), QStringLiteral("txt"));
    if (path.isEmpty()) {
        return;
    }
    // Written whole or not at all: a file that fails half way keeps what it held.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text_->toPlainText().toUtf8()) < 0 || !file.commit()) {
        ShowErrorBox(Utf8(UnwritableFile).arg(path));
        return;
    }
    SetFile(path);
}

QString TProblemWindow::AskForFile(QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                                   const QString& suffix)
{
    const QString folder = file_.isEmpty() ? QString() : QFileInfo(file_).absolutePath();
    QFileDialog dialog(this, title, folder, filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void TProblemWindow::SetFile(const QString& path)
{
    file_ = path;
    setWindowTitle(Utf8(ProblemTitle) + QStringLiteral(" — ") + QFileInfo(path).fileName());
}

QSize TProblemWindow::WantedSize() const
{
    const int width = WidthInAverageCharacters * fontMetrics().averageCharWidth();
    const int mostOfTheScreen = screen()->availableGeometry().height() * 4 / 5;
    return {width, std::min(width, mostOfTheScreen)};
}
