#include "HelpWindow.h"

#include "WindowWords.h"

#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The guide reads in lines of some 80 characters; a small window that
// scrolls keeps the main one in view.
constexpr int TextWidthInAverageCharacters = 80;
constexpr int DocumentMargin = 10;

}  // namespace

THelpWindow::THelpWindow(QWidget* owner) : TSideWindow(owner, QString::fromUtf8(HelpTitle))
{
    setObjectName(QStringLiteral("HelpWindow"));

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("guide"));
    text_->setAccessibleName(windowTitle());
    // Nothing in it leads anywhere: no link is followed, nothing is loaded.
    text_->setOpenLinks(false);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->document()->setDocumentMargin(DocumentMargin);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
}

void THelpWindow::SetHtml(const QString& html) { text_->setHtml(html); }

QSize THelpWindow::WantedSize() const
{
    const int margins = 2 * text_->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = TextWidthInAverageCharacters * text_->fontMetrics().averageCharWidth();
    const std::unique_ptr<QTextDocument> document(text_->document()->clone());
    document->setTextWidth(width);
    const int height = static_cast<int>(document->size().height());
    const int mostOfTheScreen = screen()->availableGeometry().height() * 2 / 3;
    return {width + margins + scrollBar, std::min(height + margins, mostOfTheScreen)};
}
