// «Задача»: a problem typed as in a notebook, and its solution under it,
// worked again as the student types. The solution prints, saves as PDF and
// copies as text; «В окно» hands the problem to the main window, which
// changes only then. Problems open from and save to plain UTF-8 text files.
#pragma once

#include "SideWindow.h"
#include "Workbook.h"

#include <QFileDialog>
#include <QKeySequence>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTimer;
class TForm1;
struct TProblemButton;

class TProblemWindow final : public TSideWindow {
    Q_OBJECT
public:
    explicit TProblemWindow(TForm1& owner);

    // The file's text in place of the typed one; an error box says why a
    // file could not be read, and the text stays as it was.
    void OpenFile(const QString& path);

    // Works the text again, in the owner's decimal mark as it is now.
    void Rework();

    using TSideWindow::Present;

protected:
    QSize WantedSize() const override;

private:
    QPushButton* CreateButton(const TProblemButton& words, const QString& name, void (TProblemWindow::*press)(),
                              const QKeySequence& keys = QKeySequence());
    void InsertAtCursor(const QString& text);
    void Open();
    void Save();
    void Print();
    void SavePdf();
    void CopySolution();
    void PutIntoWindow();

    // The problems of the text as it is now, even before the pause after
    // typing has passed.
    const std::vector<TWorkedProblem>& Problems();
    void ShowSolution();
    void OfferIntoWindow();
    void PrintOn(QPagedPaintDevice& device);
    QString AskForFile(QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                       const QString& suffix);
    void SetFile(const QString& path);

    TForm1& owner_;
    QPlainTextEdit* text_ = nullptr;
    QTextBrowser* solution_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* intoWindowButton_ = nullptr;
    QTimer* pause_ = nullptr;
    std::vector<TWorkedProblem> problems_;
    QString file_;  // the one last opened or saved
};
