#include "SideWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QScreen>

#include <algorithm>

TSideWindow::TSideWindow(QWidget* owner, const QString& title) : QWidget(owner, Qt::Window)
{
    setWindowTitle(title);

    auto* const close = new QAction(this);
    close->setObjectName(QStringLiteral("CloseAction"));
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

QRect TSideWindow::PlaceBeside(const QRect& owner, QSize wanted, const QRect& screen)
{
    QSize size = wanted.boundedTo(screen.size());
    const int roomRight = screen.right() - owner.right() - Gap;
    const int roomLeft = owner.left() - screen.left() - Gap;
    const int onTheRight = owner.right() + 1 + Gap;
    int left = 0;
    if (size.width() <= roomRight) {
        left = onTheRight;
    } else if (size.width() <= roomLeft) {
        left = owner.left() - Gap - size.width();
    } else if (std::max(roomRight, roomLeft) >= SmallestBesideWidth) {
        // Lines too long for either side scroll sideways instead.
        if (roomRight >= roomLeft) {
            size.setWidth(roomRight);
            left = onTheRight;
        } else {
            size.setWidth(roomLeft);
            left = screen.left();
        }
    } else {
        left = screen.right() + 1 - size.width();
    }
    const int top = std::clamp(owner.top(), screen.top(), screen.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

QRect TSideWindow::ScreenArea() const
{
    const QWidget* const owner = parentWidget() != nullptr ? parentWidget()->window() : this;
    return owner->screen()->availableGeometry();
}

void TSideWindow::PlaceBesideOwner()
{
    // The frame counts as the window manager draws it; before the window
    // first shows, that is not known yet and counts as none.
    const QSize frame = frameGeometry().size() - size();
    const QRect place = PlaceBeside(parentWidget()->window()->frameGeometry(), WantedSize() + frame, ScreenArea());
    resize(place.size() - frame);
    move(place.topLeft());
}

void TSideWindow::Present()
{
    if (!isVisible()) {
        PlaceBesideOwner();
        show();
        // Once shown, the frame may be known; placed again with it.
        PlaceBesideOwner();
    }
    show();
    raise();
    activateWindow();
}

void TSideWindow::Refit()
{
    // Where the user put it, if it still fits there beside the owner.
    const QSize frame = frameGeometry().size() - size();
    const QSize wanted = (WantedSize() + frame).boundedTo(ScreenArea().size());
    const QRect kept(pos(), wanted);
    if (ScreenArea().contains(kept) && !kept.intersects(parentWidget()->window()->frameGeometry())) {
        resize(wanted - frame);
    } else {
        PlaceBesideOwner();
    }
}
