#pragma once

// The posture, coordinate-system, tool and crossover-counter dialogs and the tool offset
// dialog: wires their buttons to SelectionLogic and writes the choices into the target
// field or the viewer cell that opened them. Everything runs on the main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

#include "ui/kit/TouchRouter.h"
#include "ui/motion/SelectionLogic.h"

class QAbstractButton;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace pendant {

struct Services;

class SelectionScreen : public QObject, public ToolView {
    Q_OBJECT
  public:
    // Connects the four selection dialogs the window loaded (the touch routing's dialogs),
    // loads the tool offset dialog and hooks itself into the touch routing. `file` reaches the
    // open teach file (working set and store); its robot is the command channel.
    SelectionScreen(std::shared_ptr<const Services> services, ToolIo file);
    ~SelectionScreen() override;

    ToolLogic& tool() { return tool_; }
    // The tool offsets in force: the jog controller's tool_offset once it is given.
    void useOffsets(ToolOffsets& offsets) { tool_.setOffsets(offsets); }
    // The tool offset dialog (Tool_Setting_Box.ui).
    QDialog* toolw = nullptr;

    void Sel_Posture_clicked(int n);
    void Sel_Rbcoord_clicked(int n);
    void Sel_Tool_clicked(int n);
    void Show_CC();
    void CC_Btn_clicked(const QString& name);
    void Apply_CC();
    void Teach_UseCC_changed(bool checked);
    void Teach_Tool_Set_Open(int n);
    void TchToolSetOK_clicked();
    void TchToolSetCancel_clicked();
    bool Teach_Tool_Set_Load(int n, int inForce);
    // The teaching screen's toolLoad: tool n's offsets (0: tool 0 sent as it is in force).
    bool toolLoad(int n, int inForce);

    // ToolView
    void errorBox(const QString& title, const QString& text) override;
    void history(const QString& a, const QString& b, const QString& c) override;

  private:
    // The viewer cell opened the dialog: obj_target is the viewer with a selection.
    bool cellTarget() const;
    // The selection dialogs the window loaded.
    const TouchRouter::Dialogs& dialogs() const;
    void write(const SelectionWrite& w, QLineEdit* field, QDialog* dialog);
    int toolInForce() const;
    void showChoice();

    std::shared_ptr<const Services> services_;
    ToolOffsets own_{};
    ToolLogic tool_;
    QTableWidget* viewer_ = nullptr;
    QLineEdit* posture_ = nullptr;
    QLineEdit* rbcoord_ = nullptr;
    QLineEdit* counter_ = nullptr;
    QLineEdit* toolField_ = nullptr;
    QCheckBox* useCC_ = nullptr;                               // the main form's
    QCheckBox* ccUseCC_ = nullptr;                             // the counter dialog's
    std::array<std::array<QAbstractButton*, 3>, 6> joints_{};  // J1..J6 x F, 0, 1
    QLabel* toolNoLbl_ = nullptr;
    std::array<QLineEdit*, 6> offsetFields_{};
    CounterChoice choice_{};
    QString shown_;  // the counter text the dialog opened with
};

}  // namespace pendant
