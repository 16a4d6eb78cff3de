#include "Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include <limits>

TPushButton::TPushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Outside a dialog these are off already; say so, since Enter must never
    // go to some other button.
    setAutoDefault(false);
    setDefault(false);
}

void TPushButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TEditField::TEditField(QWidget* parent) : QLineEdit(parent)
{
    // A field holds whatever the user puts in it; Qt's default cuts at 32767.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEditField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A popup closing (the context menu) hands the focus back; the user's
    // selection must survive that.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) {
        selectAll();
    }
}

namespace {

// Qt's own label interface gives the caption only as the name, so a label
// named for its role ("результат") would hide what it says. This one keeps
// the name and offers the caption as read-only text.
class TAutoSizeLabelAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TAutoSizeLabelAccessible(TAutoSizeLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Caption();
        }
        return QAccessibleWidget::text(kind);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return Caption().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Caption().size()); }

    // The caption is drawn from the left of the contents, centred vertically.
    QRect characterRect(int offset) const override
    {
        const QString caption = Caption();
        if (offset < 0 || offset >= caption.size()) {
            return {};
        }
        const QLabel& label = Label();
        const QFontMetrics metrics = label.fontMetrics();
        const QRect contents = label.contentsRect();
        const QPoint topLeft(contents.left() + metrics.horizontalAdvance(caption.left(offset)),
                             contents.top() + (contents.height() - metrics.height()) / 2);
        const QSize size(metrics.horizontalAdvance(caption.mid(offset, 1)), metrics.height());
        return {label.mapToGlobal(topLeft), size};
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }

    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Static text: no caret, no selection, nothing to scroll inside it.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    const QLabel& Label() const { return *static_cast<const QLabel*>(object()); }
    QString Caption() const { return Label().text(); }
};

QAccessibleInterface* AutoSizeLabelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TAutoSizeLabel")) {
        return new TAutoSizeLabelAccessible(static_cast<TAutoSizeLabel*>(object));
    }
    return nullptr;
}

}  // namespace

TAutoSizeLabel::TAutoSizeLabel(QWidget* parent) : QLabel(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&AutoSizeLabelAccessible);
        return true;
    }();
    static_cast<void>(accessibleInstalled);

    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TAutoSizeLabel::SetCaption(const QString& caption)
{
    const QString before = text();
    setText(caption);
    adjustSize();
    if (caption != before) {
        // Replaces the whole text; the bridge drops it when no reader listens.
        QAccessibleTextUpdateEvent changed(this, 0, before, caption);
        QAccessible::updateAccessibility(&changed);
    }
}

void TAutoSizeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // An empty label keeps the size it was given.
    if (event->type() == QEvent::FontChange && !text().isEmpty()) {
        adjustSize();
    }
}
