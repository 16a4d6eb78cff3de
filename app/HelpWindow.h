// "Справка": the short guide, in a small window beside the main one. Plain
// reading: nothing in it changes the main window.
#pragma once

#include "SideWindow.h"

class QTextBrowser;

class THelpWindow final : public TSideWindow {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* owner);

    // The guide's text, as simple rich text.
    void SetHtml(const QString& html);

    using TSideWindow::Present;

protected:
    QSize WantedSize() const override;

private:
    QTextBrowser* text_ = nullptr;
};
