// The window's control kinds, where they behave differently from the stock
// Qt widgets.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Enter and Return on a focused button press it, as Space does. Stock Qt
// buttons take Enter only when they are a dialog's default button.
class TPushButton : public QPushButton {
    Q_OBJECT
public:
    TPushButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A field reached by keyboard (Tab, a shortcut, the window becoming active)
// selects its whole text, so typing replaces it; a mouse click only places
// the cursor.
class TEditField : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditField(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// One line of plain text that is exactly as wide as its caption, growing to
// the right from its left edge. Screen readers get its caption as text even
// when the label carries a name of its own, and hear when it changes.
class TAutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    explicit TAutoSizeLabel(QWidget* parent);

    void SetCaption(const QString& caption);

protected:
    void changeEvent(QEvent* event) override;
};
