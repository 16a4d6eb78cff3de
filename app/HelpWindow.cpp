#include "HelpWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>

namespace {

// About 60 characters a line reads best; the height follows the text.
constexpr int TextWidthInAverageCharacters = 64;

}  // namespace

THelpWindow::THelpWindow(QWidget* owner) : TSideWindow(owner, QStringLiteral("Справка"))
{
    setObjectName(QStringLiteral("HelpWindow"));

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("guide"));
    text_->setAccessibleName(QStringLiteral("Справка"));
    // Nothing in it leads anywhere: no link is followed, nothing is loaded.
    text_->setOpenLinks(false);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
}

void THelpWindow::SetHtml(const QString& html) { text_->setHtml(html); }

QSize THelpWindow::WantedSize() const
{
    const int margins = 2 * text_->frameWidth();
    const int width = TextWidthInAverageCharacters * text_->fontMetrics().averageCharWidth();
    const std::unique_ptr<QTextDocument> document(text_->document()->clone());
    document->setTextWidth(width);
    return {width + margins, static_cast<int>(document->size().height()) + margins};
}
