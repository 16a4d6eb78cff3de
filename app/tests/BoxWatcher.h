// Reads and dismisses every message box that opens while it lives, by
// clicking its OK button, the way a user would.
#pragma once

#include "QStringPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <vector>

struct TSeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool hasOk = false;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool applicationModal = false;
    QRect frame;
    QRect screenArea;
};

class TBoxWatcher {
public:
    TBoxWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    const std::vector<TSeenBox>& Boxes() const noexcept { return boxes_; }

private:
    void Poll()
    {
        auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        TSeenBox seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        seen.hasOk = box->button(QMessageBox::Ok) != nullptr;
        seen.textFormat = box->textFormat();
        seen.applicationModal = box->isModal() && box->windowModality() == Qt::ApplicationModal;
        seen.frame = box->frameGeometry();
        seen.screenArea = box->screen()->availableGeometry();
        boxes_.push_back(seen);

        if (QAbstractButton* const ok = box->button(QMessageBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            box->done(0);  // never leave a test hanging on a wrong box
        }
    }

    QTimer timer_;
    std::vector<TSeenBox> boxes_;
};
