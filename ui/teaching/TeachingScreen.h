#pragma once

// The teaching page and the viewer page: wires the main form's widgets to TeachingLogic and
// applies its outcomes. Everything runs on the main thread.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "motion/JogPanel.h"
#include "ui/teaching/TeachingLogic.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace pendant {

class HistoryScreen;
class MainWindow;

class TeachingScreen : public QObject, public TeachingView {
    Q_OBJECT
  public:
    TeachingScreen(MainWindow& window, TeachingIo io);
    ~TeachingScreen() override;

    TeachingLogic& logic() { return logic_; }
    QMessageBox* MsgBoxFile = nullptr;

    // Hooks for the screens that share the teaching page; unset, they do nothing.
    // The jog screen's part of Teach_coordinate_changed (mode 0 radio, 1 tab) with the kind
    // found, and of Teach_coordinate_changed_2: the step button, the Linear/PTP choice, the
    // motion mode and the slider.
    std::function<void(int mode, CoordKind kind)> coordinateChanged;
    std::function<void(CoordKind kind)> coordinateChanged2;
    // Teach_add_target: the add-target dialog (position list showing) and the target list
    // entry from the target fields (a chosen position showing).
    std::function<void()> openAddTarget;
    std::function<void()> addTargetFromFields;
    // Loads and selects tool n on the controller (the tool offset dialog's
    // Teach_Tool_Set_Load; tool 0 selects no tool), `inForce` being the tool the field
    // shows; false when the controller refused and keeps `inForce`.
    std::function<bool(int n, int inForce)> toolLoad;

    // Display name of the last clicked position (the add-target dialog shows it).
    QString FILE_NAME;
    int count = 0;  // programs listed
    int row = -1, col = -1;
    int Crow = -1, Ccolumn = -1;

    void Teaching_init();
    void Teach_file_select();
    void tchAdvanceMode();
    void tchNormalMode();
    void DispTchFileTblWgt_whitescreen();
    void Teach_FileNameSel();
    void Teach_FileNameSel_2();
    void Teach_FileNameClicked();
    void Teach_FileNameClicked_2();
    void Teach_position_select();
    void DispTchFileTblWgt();
    void Teach_FileShowOpt_changed();
    void Teach_PositionNameClicked();
    void Teach_PositionNameDoubleClicked();
    void Teach_Set_TargetPosition();
    void updateTeachTargetWidget();
    void rollbackTeachTargetWidget();
    void Teach_change_title();
    void Replace_select();
    void Teach_coordinate_changed(int mode);
    void Teach_coordinate_changed_2(int mode);
    void PosTarget_to_Aux();
    void Aux_to_PosTarget();
    void Teach_add_target();
    void PosList();
    void ViewerCellClicked(int currentRow, int currentColumn);
    void ViewerEditBtnClicked();
    void ViewerCellSaved(int row, int column);

    // The program's history on the controller (tchHistoryBtn), with the record chosen in the
    // teaching table for "history of this point".
    void openHistory();
    HistoryScreen* historyScreen() const { return history_; }

    // The working-set row number behind a teaching table row ("i" column); -1 if none.
    int sourceRow(int tableRow) const;

    // TeachingView
    void showLoading() override;
    void message(const QString& title, const QString& text) override;
    void fileMessage(const QString& text) override;
    void errorBox(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;
    bool askChanges(const QString& title, const QString& text,
                    const std::vector<ChangeRow>& changes) override;
    bool storeFailed(const QString& file, const QString& error) override;
    void history(const QString& entry, const QString& time) override;

  private:
    struct Widgets;
    enum class Kind { XY, Joint, Aux, Other };
    void applyOpen(const OpenOutcome& outcome);
    void showKind(Kind kind, bool checkRadios);
    void fillTargets(bool positions, bool joints);
    void changeDisplayOrder();
    void selectTool(int toolNo);

    void historyReplacedFile();
    void historyChangedRecord();

    MainWindow& w_;
    TeachingLogic logic_;
    HistoryScreen* history_ = nullptr;
    std::unique_ptr<Widgets> u_;
    int tchFileTblWgt_OriginalIndex = -1;
};

}  // namespace pendant
