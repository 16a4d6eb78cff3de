#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

QString ApplicationTitleFor(const QString& programPath)
{
    // Qt hands out program paths with "/" on every platform.
    QString name = programPath.mid(programPath.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

const QString& ApplicationTitle()
{
    static const QString title = ApplicationTitleFor(QCoreApplication::applicationFilePath());
    return title;
}

namespace {

// Qt centres a dialog on its parent window; this one goes to the middle of
// the screen instead, once its size is final.
class TErrorBox final : public QMessageBox {
public:
    TErrorBox(const QString& text, QWidget* owner, QScreen* screen)
        : QMessageBox(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, owner), screen_(screen)
    {
        // Messages quote what the user typed; "<b>" must show as typed.
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (screen_ == nullptr) {
            return;
        }
        QRect frame = frameGeometry();
        frame.moveCenter(screen_->availableGeometry().center());
        move(frame.topLeft());
    }

private:
    QPointer<QScreen> screen_;
};

}  // namespace

void ShowErrorBox(const QString& text)
{
    QWidget* const owner = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QScreen* const screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();

    TErrorBox box(text, owner, screen);
    box.exec();

    if (focus != nullptr) {
        focus->activateWindow();
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}
