// A small window of its own beside the main one: not modal, closed with it,
// and by Esc or Ctrl+W. "Как найдено" and the help are such windows.
#pragma once

#include <QRect>
#include <QWidget>

class TSideWindow : public QWidget {
    Q_OBJECT
public:
    // Where a window of size `wanted` goes beside `owner` (frame geometry) on
    // a screen's free area: to the right where it fits, else to the left;
    // when neither side has room for it, narrowed to the roomier side as long
    // as that leaves a usable width; only on a screen too small for that does
    // it cover part of the owner. Never taller than the screen, and level with
    // the owner's top as far as the screen allows.
    static QRect PlaceBeside(const QRect& owner, QSize wanted, const QRect& screen);

    static constexpr int Gap = 8;                    // between the two windows
    static constexpr int SmallestBesideWidth = 240;  // narrower reads worse than overlapping

protected:
    // Owned by owner and closed with it.
    TSideWindow(QWidget* owner, const QString& title);

    // Shows and activates it. A window that was closed opens beside its
    // owner again, at the size it wants; one still open keeps its place.
    void Present();

    // Takes the size it wants now: where it stands, if it still fits there
    // on the screen and clear of the owner, else beside the owner again.
    void Refit();

    // The outer size the contents want, before the screen bounds it.
    virtual QSize WantedSize() const = 0;

private:
    QRect ScreenArea() const;
    void PlaceBesideOwner();
};
