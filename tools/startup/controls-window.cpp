// A second yardstick: the calculator's controls at their places with
// their captions, in Qt's default font, and nothing else. What it costs
// beyond the bare window is what any window of text costs (fonts, text
// layout); what the calculator costs beyond it is its own.
#include "Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(WindowCaption.data(), static_cast<qsizetype>(WindowCaption.size())));
    for (const TControl& row : Controls) {
        const QString caption = QString::fromUtf8(row.caption.data(), static_cast<qsizetype>(row.caption.size()));
        QWidget* control = nullptr;
        switch (row.kind) {
        case TControlKind::Label:
            control = new QLabel(caption, &window);
            break;
        case TControlKind::Button:
            control = new QPushButton(caption, &window);
            break;
        case TControlKind::Edit:
            control = new QLineEdit(&window);
            break;
        case TControlKind::CheckBox:
            control = new QCheckBox(caption, &window);
            break;
        }
        control->setGeometry(row.left, row.top, row.width, row.height);
    }
    window.move(WindowLeft, WindowTop);
    window.resize(WindowWidth, WindowHeight);
    window.show();
    return QApplication::exec();
}
