// The main window: 64 controls built from one table, 18 click handlers that
// each hand a command to the commands library, and the place where every
// error of a click is caught and shown. The result line offers to copy its
// sentence and to show how it was found.
#pragma once

#include "Controls.h"
#include "SolveCommands.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QScrollArea;
class TStepsWindow;
class TWindowPort;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Created by the constructor from the control table, owned by the window.
    TPushButton* Button1 = nullptr;
    TPushButton* Button2 = nullptr;
    TPushButton* Button3 = nullptr;
    TEditField* Edit1 = nullptr;
    TEditField* Edit2 = nullptr;
    TEditField* Edit3 = nullptr;
    TEditField* Edit4 = nullptr;
    TPushButton* Button6 = nullptr;
    TPushButton* Button4 = nullptr;
    TEditField* Edit5 = nullptr;
    TPushButton* Button5 = nullptr;
    TPushButton* Button7 = nullptr;
    TEditField* Edit6 = nullptr;
    TEditField* Edit7 = nullptr;
    TPushButton* Button8 = nullptr;
    TEditField* Edit8 = nullptr;
    TPushButton* Button9 = nullptr;
    TEditField* Edit9 = nullptr;
    TPushButton* Button10 = nullptr;
    TEditField* Edit10 = nullptr;
    TPushButton* Button11 = nullptr;
    TEditField* Edit11 = nullptr;
    TPushButton* Button12 = nullptr;
    TEditField* Edit12 = nullptr;
    TPushButton* Button13 = nullptr;
    TEditField* Edit13 = nullptr;
    TPushButton* Button14 = nullptr;
    TEditField* Edit14 = nullptr;
    TAutoSizeLabel* Label1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QCheckBox* CheckBox13 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    TPushButton* Button15 = nullptr;
    TPushButton* Button16 = nullptr;
    TPushButton* Button17 = nullptr;
    TEditField* Edit15 = nullptr;
    TEditField* Edit16 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QCheckBox* CheckBox16 = nullptr;
    QCheckBox* CheckBox17 = nullptr;
    QCheckBox* CheckBox18 = nullptr;
    TEditField* Edit17 = nullptr;
    TAutoSizeLabel* Label2 = nullptr;
    TEditField* Edit18 = nullptr;
    TAutoSizeLabel* Label3 = nullptr;
    QCheckBox* CheckBox19 = nullptr;
    QCheckBox* CheckBox20 = nullptr;
    TPushButton* Button18 = nullptr;
    TEditField* Edit19 = nullptr;
    QCheckBox* CheckBox21 = nullptr;
    TAutoSizeLabel* Label4 = nullptr;
    TEditField* Edit20 = nullptr;
    QCheckBox* CheckBox22 = nullptr;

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
    // The one place where an error escaping a click handler is caught.
    void RunClickHandler(THandler handler, QObject* sender) noexcept;
    void SetResultCaption(const QString& caption);
    void UpdateScrollRange();
    void FitOuterSize();

    // What the shown result was solved from; reached only once a command has
    // shown its sentence, so a failed one leaves the last result in place.
    void KeepResult(const TSolveInputs& inputs);
    // The result line's actions; they run like click handlers.
    void CopyResult(QObject* Sender);
    void ShowSteps(QObject* Sender);
    QStringList StepLines() const;
    void RefreshOpenSteps();

    QScrollArea* scrollArea_ = nullptr;
    QWidget* client_ = nullptr;
    std::unique_ptr<TPort> port_;
    char32_t decimalMark_ = U'.';
    bool shownBefore_ = false;

    std::optional<TSolveInputs> shownResult_;
    QAction* copyAction_ = nullptr;
    QAction* stepsAction_ = nullptr;
    QPointer<TStepsWindow> stepsWindow_;
};

// The program's one window, created by main.
extern TForm1* Form1;
