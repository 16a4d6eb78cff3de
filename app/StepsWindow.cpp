#include "StepsWindow.h"

#include "Controls.h"
#include "WindowWords.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize SmallestSize(320, 120);

// Wants room for every line it holds, whole.
class TStepsText final : public QPlainTextEdit {
public:
    explicit TStepsText(QWidget* parent) : QPlainTextEdit(parent) {}

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        const QStringList lines = toPlainText().split(u'\n');
        int widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        // The frame and the document's margins, and room for a line and a
        // scroll bar more: a line's box may be a pixel taller than the
        // font's spacing, and a window the screen cuts short scrolls.
        const int margins = 2 * (frameWidth() + static_cast<int>(document()->documentMargin()));
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return {widest + margins + scrollBar, static_cast<int>(lines.size() + 1) * metrics.lineSpacing() + margins};
    }
};

}  // namespace

TStepsWindow::TStepsWindow(QWidget* owner) : TSideWindow(owner, QString::fromUtf8(StepsTitle))
{
    setObjectName(QStringLiteral("StepsWindow"));

    text_ = new TStepsText(this);
    text_->setObjectName(QStringLiteral("steps"));
    text_->setAccessibleName(windowTitle());
    text_->setReadOnly(true);
    // Selectable by keyboard too, so a line can be copied, or read line by
    // line with a screen reader's caret.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A step broken over two lines would read as two steps.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);

    helpButton_ = new TPushButton(QString::fromUtf8(HelpTitle), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    helpButton_->setToolTip(QString::fromUtf8(HelpHint));
    connect(helpButton_, &QPushButton::clicked, this, &TStepsWindow::HelpWanted);

    auto* const help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &TStepsWindow::HelpWanted);
    addAction(help);

    auto* const buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 6);
    buttons->addStretch();
    buttons->addWidget(helpButton_);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    layout->addLayout(buttons);
}

void TStepsWindow::SetLines(const QStringList& lines)
{
    text_->setPlainText(lines.join(u'\n'));
    if (isVisible()) {
        Refit();
    }
}

QSize TStepsWindow::WantedSize() const
{
    text_->updateGeometry();
    layout()->activate();
    return sizeHint().expandedTo(SmallestSize);
}
