// "Как найдено": a small window beside the main one that shows how the shown
// result was found, as a solution is written in a notebook, and leads on to
// the help. It never changes anything in the main window.
#pragma once

#include "SideWindow.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TStepsWindow final : public TSideWindow {
    Q_OBJECT
public:
    explicit TStepsWindow(QWidget* owner);

    // Shows the lines; an open window takes the size they want.
    void SetLines(const QStringList& lines);

    // Shows and activates it, beside the owner when it opens.
    using TSideWindow::Present;

signals:
    // "Справка", or F1 in this window.
    void HelpWanted();

protected:
    QSize WantedSize() const override;

private:
    QPlainTextEdit* text_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};
