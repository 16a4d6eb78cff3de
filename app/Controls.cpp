#include "Controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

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

TEditField::TEditField(QWidget* parent) : QLineEdit(parent) {}

void TEditField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A popup closing (the context menu) hands the focus back; the user's
    // selection must survive that.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) {
        selectAll();
    }
}

TAutoSizeLabel::TAutoSizeLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TAutoSizeLabel::SetCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
}

void TAutoSizeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // An empty label keeps the size it was given.
    if (event->type() == QEvent::FontChange && !text().isEmpty()) {
        adjustSize();
    }
}
