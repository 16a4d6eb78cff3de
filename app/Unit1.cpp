#include "Unit1.h"

#include "Arithmetic.h"
#include "ErrorBox.h"
#include "ErrorText.h"
#include "Explanation.h"
#include "Guide.h"
#include "HelpWindow.h"
#include "IntoWindow.h"
#include "NumberText.h"
#include "ProblemWindow.h"
#include "ResultColour.h"
#include "SolveCommands.h"
#include "StepsWindow.h"
#include "WindowPort.h"
#include "WindowWords.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QKeySequence>
#include <QLocale>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace {

// The member a control is stored in; its type is the control's kind.
using TControlMember =
    std::variant<TAutoSizeLabel * TForm1::*, TPushButton * TForm1::*, TEditField * TForm1::*, QCheckBox * TForm1::*>;

// In the order of Controls, from the same list.
#define FIZIKA_CONTROL_MEMBER_POINTER(name, ...) TControlMember{&TForm1::name},
const std::array<TControlMember, Controls.size()> ControlMembers{
    {FIZIKA_WINDOW_CONTROLS(FIZIKA_CONTROL_MEMBER_POINTER)}};
#undef FIZIKA_CONTROL_MEMBER_POINTER

// Which handler a button's click runs.
struct THandlerRow {
    int button;
    TForm1::THandler handler;
};
// clang-format off
constexpr auto Handlers = std::to_array<THandlerRow>({
    {1, &TForm1::Button1Click},   {2, &TForm1::Button2Click},   {3, &TForm1::Button3Click},
    {4, &TForm1::Button4Click},   {5, &TForm1::Button5Click},   {6, &TForm1::Button6Click},
    {7, &TForm1::Button7Click},   {8, &TForm1::Button8Click},   {9, &TForm1::Button9Click},
    {10, &TForm1::Button10Click}, {11, &TForm1::Button11Click}, {12, &TForm1::Button12Click},
    {13, &TForm1::Button13Click}, {14, &TForm1::Button14Click}, {15, &TForm1::Button15Click},
    {16, &TForm1::Button16Click}, {17, &TForm1::Button17Click}, {18, &TForm1::Button18Click},
});
// clang-format on

// Where the row of ButtonN stands in Handlers; Handlers.size() when it has none.
constexpr std::size_t HandlerIndexOf(int button)
{
    std::size_t i = 0;
    while (i < Handlers.size() && Handlers[i].button != button) {
        ++i;
    }
    return i;
}

static_assert(std::all_of(Controls.begin(), Controls.end(),
                          [](const TControl& control) {
                              return control.kind != TControlKind::Button ||
                                     HandlerIndexOf(control.number) < Handlers.size();
                          }),
              "Handlers: a click handler for every button of the window");

TForm1::THandler HandlerOf(int button) { return Handlers.at(HandlerIndexOf(button)).handler; }

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QSize OuterSize() { return {WindowWidth, WindowHeight}; }

QStringList WindowFontFamilies()
{
    const QString design = QStringLiteral("MS Sans Serif");
    const QString standIn = QStringLiteral("DejaVu Sans Condensed");
    if (QFontDatabase::families().contains(design, Qt::CaseInsensitive)) {
        return {design, standIn};
    }
    return {standIn};
}

template <typename TWidget>
TWidget* CreateControl(const QString& caption, QWidget* parent)
{
    if constexpr (std::is_same_v<TWidget, TEditField>) {
        return new TEditField(parent);  // fields start empty
    } else if constexpr (std::is_same_v<TWidget, TAutoSizeLabel>) {
        return new TAutoSizeLabel(parent);  // captioned once placed, to size itself
    } else {
        return new TWidget(caption, parent);
    }
}

}  // namespace

// What the commands may do to the window, by control number.
class TForm1::TPort final : public TWindowPort {
public:
    explicit TPort(TForm1& form) noexcept : form_(form) {}

    std::string EditText(int edit) const override { return Edit(edit)->text().toStdString(); }

    void SetEditText(int edit, std::string_view text) override { Edit(edit)->setText(Utf8(text)); }

    bool IsChecked(int checkBox) const override { return Numbered(form_.checkBoxes_, checkBox)->isChecked(); }

    void SetChecked(int checkBox, bool checked) override { Numbered(form_.checkBoxes_, checkBox)->setChecked(checked); }

    void SetResultCaption(std::string_view text) override { form_.SetResultCaption(Utf8(text)); }

private:
    TEditField* Edit(int edit) const { return Numbered(form_.edits_, edit); }

    // A number without a control is a fault of the caller: at() throws.
    template <typename TControl, std::size_t size>
    static TControl* Numbered(const std::array<TControl*, size>& controls, int number)
    {
        TControl* const control = controls.at(static_cast<std::size_t>(number));
        if (control == nullptr) {
            throw std::out_of_range("no control numbered " + std::to_string(number));
        }
        return control;
    }

    TForm1& form_;
};

QIcon ProgramIcon()
{
    // Read as the PNG it is: a reader left to guess the format would first
    // load every image format plugin to ask each whether it knows the file.
    QImageReader reader(QStringLiteral(":/fizika.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), port_(std::make_unique<TPort>(*this))
{
    ReadDecimalMark();

    setWindowTitle(Utf8(WindowCaption));
    setWindowIcon(ProgramIcon());

    // Where the classic bitmap font is missing, a condensed face keeps the
    // captions about as wide as the control sizes expect. Asking for a family
    // that is not installed costs a fallback search per script at start, so
    // the design font is asked for only where it is there.
    QFont windowFont;
    windowFont.setFamilies(WindowFontFamilies());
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
    resize(OuterSize());

    Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls()
{
    std::array<QWidget*, TabStopCount> tabStops{};

    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const TControl& row = Controls[i];
        const QString caption = Utf8(row.caption);
        QWidget* const control = std::visit(
            [&](auto member) -> QWidget* {
                using TWidget = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                TWidget* const created = CreateControl<TWidget>(caption, client_);
                this->*member = created;
                if constexpr (std::is_same_v<TWidget, TEditField>) {
                    edits_.at(static_cast<std::size_t>(row.number)) = created;
                } else if constexpr (std::is_same_v<TWidget, QCheckBox>) {
                    checkBoxes_.at(static_cast<std::size_t>(row.number)) = created;
                }
                return created;
            },
            ControlMembers[i]);

        control->setObjectName(Utf8(row.name));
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
        if (row.kind == TControlKind::Button) {
            auto* const button = static_cast<QAbstractButton*>(control);
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler = HandlerOf(row.number), button] { RunClickHandler(handler, button); });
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
    for (const TMarkerPair& pair : MarkerPairs) {
        const std::string_view caption = RowCaptionOf(pair.quantity);
        edits_.at(static_cast<std::size_t>(pair.edit))->setAccessibleName(Utf8(caption));
        QCheckBox* const marker = checkBoxes_.at(static_cast<std::size_t>(pair.checkBox));
        marker->setAccessibleName(Utf8(MarkerName(caption)));
        marker->setAccessibleDescription(Utf8(MarkerDescription(caption)));
    }
    Label1->setAccessibleName(Utf8(ResultLineName));
}

void TForm1::CreateResultActions()
{
    // Window-wide, so they work wherever the focus is. Neither key means
    // anything to a field: Ctrl+C, Ctrl+V and Ctrl+A stay the field's own.
    // Ctrl+Shift+C copies "the other thing" as in a terminal; F1 asks for
    // help: how the answer was found once there is one, the guide before.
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
    copyAction_ = create(Utf8(CopyResultText), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TForm1::CopyResult);
    copyAction_->setObjectName(QStringLiteral("CopyResultAction"));
    stepsAction_ = create(Utf8(StepsTitle), QKeySequence(Qt::Key_F1), &TForm1::ShowSteps);
    stepsAction_->setObjectName(QStringLiteral("ShowStepsAction"));
    auto* const separator = new QAction(this);
    separator->setSeparator(true);
    Label1->addAction(separator);
    // A new problem, as Ctrl+N starts a new document elsewhere.
    create(Utf8(ProblemMenuText), QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::ShowProblem)
        ->setObjectName(QStringLiteral("ShowProblemAction"));
    // F1 belongs to it only until "Как найдено" has something to show: a
    // disabled action's key is free, so the two never compete for it.
    helpAction_ = create(Utf8(HelpTitle), QKeySequence(Qt::Key_F1), &TForm1::ShowHelp);
    helpAction_->setObjectName(QStringLiteral("ShowHelpAction"));

    Label1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The tool tip is worked out when asked for, so a click pays nothing.
    Label1->installEventFilter(this);

    copyAction_->setEnabled(false);
    stepsAction_->setEnabled(false);
}

void TForm1::KeepResult(const TShownResult& shown)
{
    shownResult_ = shown.inputs;
    resultFound_ = !IsUnknown(shown.value);
    copyAction_->setEnabled(true);
    stepsAction_->setEnabled(true);
    helpAction_->setShortcut(QKeySequence());
    MarkResult();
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
        connect(stepsWindow_, &TStepsWindow::HelpWanted, this,
                [this] { RunClickHandler(&TForm1::ShowHelp, stepsWindow_); });
    }
    stepsWindow_->SetLines(StepLines());
    stepsWindow_->Present();
}

void TForm1::ShowHelp(QObject*)
{
    if (helpWindow_ == nullptr) {
        helpWindow_ = new THelpWindow(this);
    }
    helpWindow_->SetHtml(Utf8(GuideHtml(decimalMark_)));
    helpWindow_->Present();
}

void TForm1::ShowProblem(QObject*) { ShowProblemWindow(); }

void TForm1::ShowProblemWindow(const QString& file)
{
    if (problemWindow_ == nullptr) {
        problemWindow_ = new TProblemWindow(*this);
    }
    problemWindow_->Present();
    if (!file.isEmpty()) {
        problemWindow_->OpenFile(file);
    }
}

void TForm1::RefreshOpenSteps()
{
    if (shownResult_ && stepsWindow_ != nullptr && stepsWindow_->isVisible()) {
        stepsWindow_->SetLines(StepLines());
    }
}

void TForm1::RefreshOpenHelp()
{
    if (helpWindow_ != nullptr && helpWindow_->isVisible()) {
        helpWindow_->SetHtml(Utf8(GuideHtml(decimalMark_)));
    }
}

void TForm1::MarkResult()
{
    if (!shownResult_) {
        return;
    }
    if (resultFound_) {
        // Back to the window's own colours, whatever they are by then.
        Label1->setPalette(QPalette());
        Label1->setAccessibleDescription(QString());
        return;
    }
    QPalette marked;
    marked.setColor(QPalette::WindowText, NotFoundColour(palette()));
    Label1->setPalette(marked);
    Label1->setAccessibleDescription(ResultInShort());
}

QStringList TForm1::StepLines() const
{
    QStringList lines;
    for (const std::string& line : ExplanationLines(Explain(*shownResult_), decimalMark_)) {
        lines.push_back(Utf8(line));
    }
    return lines;
}

QString TForm1::ResultInShort() const
{
    QStringList lines;
    for (const std::string& line : ExplanationInShort(Explain(*shownResult_), decimalMark_)) {
        lines.push_back(Utf8(line));
    }
    return lines.join(u'\n');
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::ToolTip) {
        const auto* const help = static_cast<QHelpEvent*>(event);
        if (!shownResult_) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(help->globalPos(), ResultInShort(), Label1);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

template <typename TClick>
void TForm1::RunClick(TClick click) noexcept
{
    try {
        click();
        return;
    } catch (...) {
        const std::string text = ErrorBoxText(std::current_exception());
        // A fault may leave the unit's state behind; the box must not compute
        // in it. Should the unit refuse, nothing it computes could be
        // trusted, and terminating is the honest outcome.
        ResetArithmeticMode();
        ShowErrorBox(Utf8(text));
    }
}

void TForm1::RunClickHandler(THandler handler, QObject* sender) noexcept
{
    RunClick([this, handler, sender] { (this->*handler)(sender); });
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
    if (size() + frame != OuterSize()) {
        resize(OuterSize() - frame);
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
        RefreshOpenHelp();
        if (problemWindow_ != nullptr) {
            problemWindow_->Rework();
        }
        MarkResult();
        break;
    case QEvent::PaletteChange:
        MarkResult();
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

void TForm1::RunButton(int button)
{
    if (const std::optional<TShownResult> shown = RunButtonCommand(button, *port_, decimalMark_)) {
        KeepResult(*shown);
    }
}

void TForm1::PutProblemIntoWindow(const TProblem& problem)
{
    RunClick([this, &problem] {
        if (const std::optional<TShownResult> shown = PutIntoWindow(problem, *port_, decimalMark_)) {
            KeepResult(*shown);
        }
    });
}

void TForm1::Button1Click(QObject*) { RunButton(1); }
void TForm1::Button6Click(QObject*) { RunButton(6); }
void TForm1::Button2Click(QObject*) { RunButton(2); }
void TForm1::Button4Click(QObject*) { RunButton(4); }
void TForm1::Button8Click(QObject*) { RunButton(8); }
void TForm1::Button7Click(QObject*) { RunButton(7); }
void TForm1::Button9Click(QObject*) { RunButton(9); }
void TForm1::Button10Click(QObject*) { RunButton(10); }
void TForm1::Button11Click(QObject*) { RunButton(11); }
void TForm1::Button5Click(QObject*) { RunButton(5); }
void TForm1::Button3Click(QObject*) { RunButton(3); }
void TForm1::Button12Click(QObject*) { RunButton(12); }
void TForm1::Button13Click(QObject*) { RunButton(13); }
void TForm1::Button14Click(QObject*) { RunButton(14); }
void TForm1::Button15Click(QObject*) { RunButton(15); }
void TForm1::Button17Click(QObject*) { RunButton(17); }
void TForm1::Button16Click(QObject*) { RunButton(16); }
void TForm1::Button18Click(QObject*) { RunButton(18); }
