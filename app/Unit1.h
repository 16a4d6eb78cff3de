// The main window: its controls built from one table, a click handler for
// each button that hands a command to the commands library, and the place
// where every error of a click is caught and shown. The result line offers to copy its
// sentence, to show how it was found, the «Задача» window and the help, and
// marks a quantity that was not found.
#pragma once

#include "Controls.h"
#include "SolveCommands.h"
#include "Window.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QIcon;
class QScrollArea;
class THelpWindow;
class TProblemWindow;
class TStepsWindow;
class TWindowPort;
struct TProblem;

// The widget class that shows a kind of control.
template <TControlKind kind>
struct TControlClass;
template <>
struct TControlClass<TControlKind::Label> {
    using Type = TAutoSizeLabel;
};
template <>
struct TControlClass<TControlKind::Button> {
    using Type = TPushButton;
};
template <>
struct TControlClass<TControlKind::Edit> {
    using Type = TEditField;
};
template <>
struct TControlClass<TControlKind::CheckBox> {
    using Type = QCheckBox;
};
template <TControlKind kind>
using TControlOf = typename TControlClass<kind>::Type;

// The program's icon, for the window and for the application.
QIcon ProgramIcon();

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // One member per control of the window's description, created by the
    // constructor and owned by the window: Button1, Edit7, CheckBox18, ...
#define FIZIKA_CONTROL_MEMBER(name, kind, ...) TControlOf<TControlKind::kind>* name = nullptr;
    FIZIKA_WINDOW_CONTROLS(FIZIKA_CONTROL_MEMBER)
#undef FIZIKA_CONTROL_MEMBER

    // Click handlers; the clicked control is passed and not used. They throw
    // whatever the commands throw.
    void Button1Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button12Click(QObject* Sender);
    void Button13Click(QObject* Sender);
    void Button14Click(QObject* Sender);
    void Button15Click(QObject* Sender);
    void Button17Click(QObject* Sender);
    void Button16Click(QObject* Sender);
    void Button18Click(QObject* Sender);

    using THandler = void (TForm1::*)(QObject*);

    // The decimal mark of the user's locale as last read; the commands get it
    // with every click.
    char32_t DecimalMark() const noexcept { return decimalMark_; }

    // The «Задача» window beside this one; with a file, that file's problem
    // in it.
    void ShowProblemWindow(const QString& file = QString());
    // «В окно»: the problem into the fields and solved by its quantity's
    // button, as a click of this window, its result kept as a click's.
    void PutProblemIntoWindow(const TProblem& problem);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TPort;

    void BuildControls();
    void NameControlsForScreenReaders();
    void CreateResultActions();
    void ReadDecimalMark();
    // The one place where an error escaping a click is caught: a handler's,
    // or a problem's put into the window.
    template <typename TClick>
    void RunClick(TClick click) noexcept;
    void RunClickHandler(THandler handler, QObject* sender) noexcept;
    void SetResultCaption(const QString& caption);
    void UpdateScrollRange();
    void FitOuterSize();

    // What the shown result was solved from; reached only once a command has
    // shown its sentence, so a failed one leaves the last result in place.
    void KeepResult(const TShownResult& shown);
    // What every button's handler does: run the command of ButtonN.
    void RunButton(int button);
    // The result line's actions; they run like click handlers.
    void CopyResult(QObject* Sender);
    void ShowSteps(QObject* Sender);
    void ShowHelp(QObject* Sender);
    void ShowProblem(QObject* Sender);
    QStringList StepLines() const;
    QString ResultInShort() const;
    void RefreshOpenSteps();
    void RefreshOpenHelp();
    // A result not found is drawn in a colour of its own and described as
    // such to screen readers; a found one as any text.
    void MarkResult();

    // The fields and boxes by number, as the commands name them; [0] unused.
    std::array<TEditField*, EditCount + 1> edits_{};
    std::array<QCheckBox*, CheckBoxCount + 1> checkBoxes_{};

    QScrollArea* scrollArea_ = nullptr;
    QWidget* client_ = nullptr;
    std::unique_ptr<TPort> port_;
    char32_t decimalMark_ = U'.';
    bool shownBefore_ = false;

    std::optional<TSolveInputs> shownResult_;
    bool resultFound_ = true;
    QAction* copyAction_ = nullptr;
    QAction* stepsAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QPointer<TStepsWindow> stepsWindow_;
    QPointer<THelpWindow> helpWindow_;
    QPointer<TProblemWindow> problemWindow_;
};
