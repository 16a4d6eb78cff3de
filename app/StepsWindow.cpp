#include "StepsWindow.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int Gap = 8;  // between the two windows
constexpr QSize SmallestSize(320, 120);

}  // namespace

TStepsWindow::TStepsWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("StepsWindow"));
    setWindowTitle(QStringLiteral("Как найдено"));

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("steps"));
    text_->setAccessibleName(QStringLiteral("Как найдено"));
    text_->setReadOnly(true);
    // Selectable by keyboard too, so a line can be copied, or read line by
    // line with a screen reader's caret.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A formula broken over two lines would read as two rules.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
}

void TStepsWindow::SetLines(const QStringList& lines) { text_->setPlainText(lines.join(u'\n')); }

QStringList TStepsWindow::Lines() const { return text_->toPlainText().split(u'\n'); }

void TStepsWindow::Present()
{
    if (!placed_) {
        placed_ = true;
        FitAndPlace();
    }
    show();
    raise();
    activateWindow();
}

void TStepsWindow::FitAndPlace()
{
    const QWidget* const owner = parentWidget()->window();
    const QRect screen = owner->screen()->availableGeometry();

    const QFontMetrics metrics(text_->font());
    int widest = 0;
    const QStringList lines = Lines();
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int margins = 2 * (text_->frameWidth() + static_cast<int>(text_->document()->documentMargin()));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize wanted(widest + margins + scrollBar, static_cast<int>(lines.size() + 1) * metrics.lineSpacing() + margins);
    wanted = wanted.expandedTo(SmallestSize).boundedTo(screen.size() * 9 / 10);
    resize(wanted);

    // Beside the owner, so that both show: on the right where there is
    // room, else on the left, else as far right as the screen allows.
    const QRect beside = owner->frameGeometry();
    int left = beside.right() + 1 + Gap;
    if (left + wanted.width() > screen.right()) {
        left = beside.left() - Gap - wanted.width();
        if (left < screen.left()) {
            left = screen.right() + 1 - wanted.width();
        }
    }
    const int top =
        std::clamp(beside.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - wanted.height()));
    move(left, top);
}
