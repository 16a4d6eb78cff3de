#include "Unit1.h"

#include "Arithmetic.h"
#include "ErrorBox.h"
#include "Explanation.h"
#include "FirstStep.h"
#include "NumberText.h"
#include "SolveCommands.h"
#include "StepsWindow.h"
#include "WindowPort.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLocale>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <type_traits>
#include <variant>

TForm1* Form1 = nullptr;

namespace {

constexpr int WindowLeft = 99;
constexpr int WindowTop = 89;
constexpr QSize OuterSize(594, 498);
constexpr int TabStopCount = 60;

// The member a control is stored in; its type is the control's kind.
using TControlMember =
    std::variant<TAutoSizeLabel * TForm1::*, TPushButton * TForm1::*, TEditField * TForm1::*, QCheckBox * TForm1::*>;

struct TControlRow {
    const char* name;
    TControlMember member;
    int left;
    int top;
    int width;
    int height;
    const char* caption;       // UTF-8
    int tabOrder;              // -1: takes no focus
    TForm1::THandler onClick;  // buttons only
};

#define CONTROL(name, ...)                                                                                             \
    TControlRow { #name, &TForm1::name, __VA_ARGS__ }

// In creation order; positions are in the client area.
// clang-format off
const std::array<TControlRow, 64> ControlTable{{
    CONTROL(Label1, 259, 448, 21, 13, "", -1, nullptr),
    CONTROL(Label2, 368, 384, 45, 13, "дельта T", -1, nullptr),
    CONTROL(Label3, 208, 384, 45, 13, "дельта V", -1, nullptr),
    CONTROL(Label4, 304, 424, 46, 13, "дельта U", -1, nullptr),
    CONTROL(Button1, 0, 8, 75, 25, "масса", 0, &TForm1::Button1Click),
    CONTROL(Button2, 472, 8, 97, 25, "молярная масса", 1, &TForm1::Button2Click),
    CONTROL(Button3, 0, 48, 121, 25, "относительная масса", 2, &TForm1::Button3Click),
    CONTROL(Edit1, 160, 8, 41, 21, "", 3, nullptr),
    CONTROL(Edit2, 352, 8, 41, 21, "", 4, nullptr),
    CONTROL(Edit3, 160, 48, 41, 21, "", 5, nullptr),
    CONTROL(Edit4, 352, 48, 41, 21, "", 6, nullptr),
    CONTROL(Button6, 440, 48, 129, 25, "колличество вещества", 7, &TForm1::Button6Click),
    CONTROL(Button4, 0, 128, 73, 25, "давление", 8, &TForm1::Button4Click),
    CONTROL(Edit5, 160, 88, 41, 21, "", 9, nullptr),
    CONTROL(Button5, -8, 88, 65, 25, "объем", 10, &TForm1::Button5Click),
    CONTROL(Button7, 496, 88, 75, 25, "температура", 11, &TForm1::Button7Click),
    CONTROL(Edit6, 352, 88, 41, 21, "", 12, nullptr),
    CONTROL(Edit7, 160, 128, 41, 21, "", 13, nullptr),
    CONTROL(Button8, 480, 128, 89, 25, "концентрация", 14, &TForm1::Button8Click),
    CONTROL(Edit8, 352, 128, 41, 21, "", 15, nullptr),
    CONTROL(Button9, 0, 168, 121, 25, "масса одной частицы", 16, &TForm1::Button9Click),
    CONTROL(Edit9, 160, 168, 41, 21, "", 17, nullptr),
    CONTROL(Button10, 480, 168, 89, 25, "число молекул", 18, &TForm1::Button10Click),
    CONTROL(Edit10, 352, 168, 41, 21, "", 19, nullptr),
    CONTROL(Button11, 0, 208, 65, 25, "плотность", 20, &TForm1::Button11Click),
    CONTROL(Edit11, 160, 208, 41, 21, "", 21, nullptr),
    CONTROL(Button12, 400, 208, 169, 25, "энергия кинетическая средняя", 22, &TForm1::Button12Click),
    CONTROL(Edit12, 352, 208, 41, 21, "", 23, nullptr),
    CONTROL(Button13, 0, 248, 161, 25, "скорость в квадрате средняя", 24, &TForm1::Button13Click),
    CONTROL(Edit13, 160, 248, 41, 21, "", 25, nullptr),
    CONTROL(Button14, 408, 248, 161, 25, "энергетическая температура", 26, &TForm1::Button14Click),
    CONTROL(Edit14, 352, 248, 41, 21, "", 27, nullptr),
    CONTROL(CheckBox1, 208, 8, 17, 17, "", 28, nullptr),
    CONTROL(CheckBox2, 208, 48, 17, 17, "", 29, nullptr),
    CONTROL(CheckBox3, 208, 88, 17, 17, "", 30, nullptr),
    CONTROL(CheckBox4, 208, 128, 17, 17, "", 31, nullptr),
    CONTROL(CheckBox5, 208, 168, 17, 17, "", 32, nullptr),
    CONTROL(CheckBox6, 208, 208, 17, 17, "", 33, nullptr),
    CONTROL(CheckBox7, 208, 248, 17, 17, "", 34, nullptr),
    CONTROL(CheckBox8, 336, 8, 17, 17, "", 35, nullptr),
    CONTROL(CheckBox9, 336, 48, 17, 17, "", 36, nullptr),
    // These five and five more below carry their own names as captions; the
    // box is too narrow for the text to be seen.
    CONTROL(CheckBox10, 336, 88, 17, 17, "CheckBox10", 37, nullptr),
    CONTROL(CheckBox11, 336, 128, 17, 17, "CheckBox11", 38, nullptr),
    CONTROL(CheckBox12, 336, 168, 17, 17, "CheckBox12", 39, nullptr),
    CONTROL(CheckBox13, 336, 208, 17, 17, "CheckBox13", 40, nullptr),
    CONTROL(CheckBox14, 336, 248, 17, 17, "CheckBox14", 41, nullptr),
    CONTROL(Button15, 248, 8, 67, 25, "первый шаг", 42, &TForm1::Button15Click),
    CONTROL(Button16, 0, 280, 73, 25, "работа газа", 43, &TForm1::Button16Click),
    CONTROL(Button17, 456, 280, 113, 25, "внутренняя энергия", 44, &TForm1::Button17Click),
    CONTROL(Edit15, 160, 280, 41, 21, "", 45, nullptr),
    CONTROL(Edit16, 352, 280, 41, 21, "", 46, nullptr),
    CONTROL(CheckBox15, 208, 280, 17, 17, "", 47, nullptr),
    CONTROL(CheckBox16, 336, 280, 17, 17, "CheckBox16", 48, nullptr),
    CONTROL(CheckBox17, 264, 344, 73, 17, "m=coust", 49, nullptr),
    CONTROL(CheckBox18, 352, 344, 73, 17, "p=coust", 50, nullptr),
    CONTROL(Edit17, 320, 376, 41, 21, "", 51, nullptr),
    CONTROL(Edit18, 160, 376, 41, 21, "", 52, nullptr),
    CONTROL(CheckBox19, 144, 376, 17, 17, "CheckBox19", 53, nullptr),
    CONTROL(CheckBox20, 304, 376, 17, 17, "CheckBox20", 54, nullptr),
    CONTROL(Button18, 0, 320, 121, 25, "колличество теплоты", 55, &TForm1::Button18Click),
    CONTROL(Edit19, 256, 416, 41, 21, "", 56, nullptr),
    CONTROL(CheckBox21, 240, 416, 17, 17, "CheckBox21", 57, nullptr),
    CONTROL(Edit20, 160, 320, 41, 21, "", 58, nullptr),
    CONTROL(CheckBox22, 208, 320, 17, 17, "CheckBox22", 59, nullptr),
}};
// clang-format on

#undef CONTROL

// Controls by number: edit 7 is Edit7.
// clang-format off
constexpr std::array<TEditField* TForm1::*, 20> Edits{
    &TForm1::Edit1,  &TForm1::Edit2,  &TForm1::Edit3,  &TForm1::Edit4,  &TForm1::Edit5,
    &TForm1::Edit6,  &TForm1::Edit7,  &TForm1::Edit8,  &TForm1::Edit9,  &TForm1::Edit10,
    &TForm1::Edit11, &TForm1::Edit12, &TForm1::Edit13, &TForm1::Edit14, &TForm1::Edit15,
    &TForm1::Edit16, &TForm1::Edit17, &TForm1::Edit18, &TForm1::Edit19, &TForm1::Edit20,
};
// clang-format on
constexpr std::array<QCheckBox * TForm1::*, 22> CheckBoxes{
    &TForm1::CheckBox1,  &TForm1::CheckBox2,  &TForm1::CheckBox3,  &TForm1::CheckBox4,  &TForm1::CheckBox5,
    &TForm1::CheckBox6,  &TForm1::CheckBox7,  &TForm1::CheckBox8,  &TForm1::CheckBox9,  &TForm1::CheckBox10,
    &TForm1::CheckBox11, &TForm1::CheckBox12, &TForm1::CheckBox13, &TForm1::CheckBox14, &TForm1::CheckBox15,
    &TForm1::CheckBox16, &TForm1::CheckBox17, &TForm1::CheckBox18, &TForm1::CheckBox19, &TForm1::CheckBox20,
    &TForm1::CheckBox21, &TForm1::CheckBox22,
};

// A number without a control is a fault of the caller: at() throws.
TEditField* TForm1::*EditNumbered(int edit) { return Edits.at(static_cast<std::size_t>(edit - 1)); }
QCheckBox* TForm1::*CheckBoxNumbered(int checkBox) { return CheckBoxes.at(static_cast<std::size_t>(checkBox - 1)); }

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

template <typename TControl>
TControl* CreateControl(const QString& caption, QWidget* parent)
{
    if constexpr (std::is_same_v<TControl, TEditField>) {
        return new TEditField(parent);  // fields start empty
    } else if constexpr (std::is_same_v<TControl, TAutoSizeLabel>) {
        return new TAutoSizeLabel(parent);  // captioned once placed, to size itself
    } else {
        return new TControl(caption, parent);
    }
}

}  // namespace

// What the commands may do to the window, by control number.
class TForm1::TPort final : public TWindowPort {
public:
    explicit TPort(TForm1& form) noexcept : form_(form) {}

    std::string EditText(int edit) const override { return Edit(edit)->text().toStdString(); }

    void SetEditText(int edit, std::string_view text) override { Edit(edit)->setText(Utf8(text)); }

    bool IsChecked(int checkBox) const override { return (form_.*CheckBoxNumbered(checkBox))->isChecked(); }

    void SetResultCaption(std::string_view text) override { form_.SetResultCaption(Utf8(text)); }

private:
    TEditField* Edit(int edit) const { return form_.*EditNumbered(edit); }

    TForm1& form_;
};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), port_(std::make_unique<TPort>(*this))
{
    ReadDecimalMark();

    setWindowTitle(QStringLiteral("физика"));
    setWindowIcon(QIcon(QStringLiteral(":/fizika.png")));

    // Where the classic bitmap font is missing, a condensed face keeps the
    // captions about as wide as the control sizes expect.
    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed")});
    windowFont.setPixelSize(11);
    windowFont.setWeight(QFont::Normal);
    windowFont.setStyle(QFont::StyleNormal);
    setFont(windowFont);

    // The controls sit at fixed places on a client of fixed size; a window
    // made smaller scrolls instead of squeezing them.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
    setCentralWidget(scrollArea_);
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    scrollArea_->setWidget(client_);
    // Built in place, so that the labels measure their captions in the
    // window's font.
    BuildControls();
    UpdateScrollRange();
    NameControlsForScreenReaders();
    CreateResultActions();

    // The frame is not known before the window is shown (FitOuterSize).
    move(WindowLeft, WindowTop);
    resize(OuterSize);

    Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls()
{
    std::array<QWidget*, TabStopCount> tabStops{};

    for (const TControlRow& row : ControlTable) {
        const QString caption = QString::fromUtf8(row.caption);
        QWidget* const control = std::visit(
            [&](auto member) -> QWidget* {
                using TControl = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                TControl* const created = CreateControl<TControl>(caption, client_);
                this->*member = created;
                return created;
            },
            row.member);

        control->setObjectName(QString::fromLatin1(row.name));
        control->setGeometry(row.left, row.top, row.width, row.height);

        if (auto* const label = qobject_cast<TAutoSizeLabel*>(control); label && !caption.isEmpty()) {
            label->SetCaption(caption);
        }
        if (row.tabOrder >= 0) {
            control->setFocusPolicy(Qt::StrongFocus);
            tabStops.at(static_cast<std::size_t>(row.tabOrder)) = control;
        } else {
            control->setFocusPolicy(Qt::NoFocus);
        }
        if (row.onClick != nullptr) {
            auto* const button = static_cast<QAbstractButton*>(control);
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler = row.onClick, button] { RunClickHandler(handler, button); });
        }
    }

    for (std::size_t i = 1; i < tabStops.size(); ++i) {
        QWidget::setTabOrder(tabStops[i - 1], tabStops[i]);
    }
}

void TForm1::NameControlsForScreenReaders()
{
    // In the window's own words: the caption of the row's button or label.
    // The visible captions stay as they are.
    for (const TQuantityInfo& info : QuantityTable) {
        const QString caption = QString::fromUtf8(info.caption);
        (this->*EditNumbered(info.edit))->setAccessibleName(caption);
        QCheckBox* const marker = this->*CheckBoxNumbered(info.marker);
        marker->setAccessibleName(caption + QStringLiteral(": отметка"));
        marker->setAccessibleDescription(QStringLiteral("«первый шаг» запишет 0 в поле «%1»").arg(caption));
    }
    Label1->setAccessibleName(QStringLiteral("результат"));
}

void TForm1::CreateResultActions()
{
    // Window-wide, so they work wherever the focus is. Neither key means
    // anything to a field: Ctrl+C, Ctrl+V and Ctrl+A stay the field's own.
    // Ctrl+Shift+C copies "the other thing" as in a terminal; F1 asks for
    // help, and how the answer was found is the help this window has.
    const auto create = [this](const QString& text, const QKeySequence& keys, THandler handler) {
        auto* const action = new QAction(text, this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, [this, handler, action] { RunClickHandler(handler, action); });
        addAction(action);
        Label1->addAction(action);
        return action;
    };
    copyAction_ =
        create(QStringLiteral("Скопировать"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TForm1::CopyResult);
    copyAction_->setObjectName(QStringLiteral("CopyResultAction"));
    stepsAction_ = create(QStringLiteral("Как найдено"), QKeySequence(Qt::Key_F1), &TForm1::ShowSteps);
    stepsAction_->setObjectName(QStringLiteral("ShowStepsAction"));

    Label1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The tool tip is worked out when asked for, so a click pays nothing.
    Label1->installEventFilter(this);

    copyAction_->setEnabled(false);
    stepsAction_->setEnabled(false);
}

void TForm1::KeepResult(const TSolveInputs& inputs)
{
    shownResult_ = inputs;
    copyAction_->setEnabled(true);
    stepsAction_->setEnabled(true);
    // An open list follows the new result once the click is over.
    if (stepsWindow_ != nullptr && stepsWindow_->isVisible()) {
        QTimer::singleShot(0, this, &TForm1::RefreshOpenSteps);
    }
}

void TForm1::CopyResult(QObject*)
{
    if (shownResult_) {
        QGuiApplication::clipboard()->setText(Label1->text());
    }
}

void TForm1::ShowSteps(QObject*)
{
    if (!shownResult_) {
        return;
    }
    if (stepsWindow_ == nullptr) {
        stepsWindow_ = new TStepsWindow(this);
    }
    stepsWindow_->SetLines(StepLines());
    stepsWindow_->Present();
}

void TForm1::RefreshOpenSteps()
{
    if (shownResult_ && stepsWindow_ != nullptr && stepsWindow_->isVisible()) {
        stepsWindow_->SetLines(StepLines());
    }
}

QStringList TForm1::StepLines() const
{
    QStringList lines;
    for (const std::string& line : ExplanationLines(Explain(*shownResult_), decimalMark_)) {
        lines.push_back(Utf8(line));
    }
    return lines;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::ToolTip) {
        const auto* const help = static_cast<QHelpEvent*>(event);
        if (!shownResult_) {
            QToolTip::hideText();
            return true;
        }
        QStringList formulas;
        for (const std::string& line : ExplanationFormulas(Explain(*shownResult_), decimalMark_)) {
            formulas.push_back(Utf8(line));
        }
        QToolTip::showText(help->globalPos(), formulas.join(u'\n'), Label1);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::RunClickHandler(THandler handler, QObject* sender) noexcept
{
    QString message;
    try {
        (this->*handler)(sender);
        return;
    } catch (const ArithmeticFault& fault) {
        message = QString::fromUtf8(fault.what());
        // A fault may leave the unit's state behind; the next click must
        // start from the default mode. Should the unit refuse, nothing it
        // computes could be trusted, and terminating is the honest outcome.
        ResetArithmeticMode();
    } catch (const ConversionError& error) {
        const std::string& text = error.Message();
        message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        // Nothing to quote; the box still tells the user the command failed.
    }
    ShowErrorBox(message);
}

void TForm1::SetResultCaption(const QString& caption)
{
    Label1->SetCaption(caption);
    UpdateScrollRange();
}

void TForm1::UpdateScrollRange()
{
    // A long result may reach past the other controls; the scroll range
    // follows it.
    int right = 0;
    int bottom = 0;
    for (const QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        right = std::max(right, control->x() + control->width());
        bottom = std::max(bottom, control->y() + control->height());
    }
    client_->setFixedSize(right, bottom);
}

void TForm1::ReadDecimalMark() { decimalMark_ = DecimalMarkFor(QLocale().decimalPoint().toStdU32String()); }

void TForm1::FitOuterSize()
{
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0) {
        return;
    }
    const QSize frame = frameGeometry().size() - geometry().size();
    if (size() + frame != OuterSize) {
        resize(OuterSize - frame);
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownBefore_) {
        shownBefore_ = true;
        // The window manager adds its frame after the window is mapped.
        QTimer::singleShot(0, this, &TForm1::FitOuterSize);
    }
}

void TForm1::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LocaleChange:
        ReadDecimalMark();
        RefreshOpenSteps();
        break;
    case QEvent::ActivationChange:
        // The first activation comes after the frame is in place on every
        // window manager met so far; later ones change nothing.
        if (isActiveWindow()) {
            FitOuterSize();
        }
        break;
    default:
        break;
    }
    QMainWindow::changeEvent(event);
}

void TForm1::Button1Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(1), *port_, decimalMark_)); }
void TForm1::Button6Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(6), *port_, decimalMark_)); }
void TForm1::Button2Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(2), *port_, decimalMark_)); }
void TForm1::Button4Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(4), *port_, decimalMark_)); }
void TForm1::Button8Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(8), *port_, decimalMark_)); }
void TForm1::Button7Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(7), *port_, decimalMark_)); }
void TForm1::Button9Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(9), *port_, decimalMark_)); }
void TForm1::Button10Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(10), *port_, decimalMark_)); }
void TForm1::Button11Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(11), *port_, decimalMark_)); }
void TForm1::Button5Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(5), *port_, decimalMark_)); }
void TForm1::Button3Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(3), *port_, decimalMark_)); }
void TForm1::Button12Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(12), *port_, decimalMark_)); }
void TForm1::Button13Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(13), *port_, decimalMark_)); }
void TForm1::Button14Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(14), *port_, decimalMark_)); }
void TForm1::Button15Click(QObject*) { RunFirstStep(*port_); }
void TForm1::Button17Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(17), *port_, decimalMark_)); }
void TForm1::Button16Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(16), *port_, decimalMark_)); }
void TForm1::Button18Click(QObject*) { KeepResult(RunSolveCommand(SolveCommandOf(18), *port_, decimalMark_)); }
