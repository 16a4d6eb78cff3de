// "Как найдено": a small window beside the main one that lists, one line per
// rule, how the shown result was found. It never takes input of its own.
#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

class TStepsWindow final : public QWidget {
    Q_OBJECT
public:
    // Owned by owner and closed with it; a window of its own, not modal.
    explicit TStepsWindow(QWidget* owner);

    void SetLines(const QStringList& lines);

    // Shows and activates it; the first time sized to its lines and placed
    // beside the owner, later where the user left it.
    void Present();

private:
    QStringList Lines() const;
    void FitAndPlace();

    QPlainTextEdit* text_ = nullptr;
    bool placed_ = false;
};
