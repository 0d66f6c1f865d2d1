#pragma once

// The teaching page's move and target part: the move-to, move-back, home, encoder-reset and
// hand-alignment buttons, the path-check buttons, the target list `tchRecordTable` with its
// buttons and the add-target dialog. The decisions live in motion/MoveTo.h; this applies
// their MoveView calls on the main thread; the held-press helper (ui/HoldToRun) serves its
// hold-to-run buttons.

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <memory>

#include "motion/MoveView.h"
#include "motion/TargetList.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace pendant {

class HoldToRun;
struct Services;
class MoveTo;
class PathCheck;
class jog;

class TargetScreen : public QObject, public MoveView {
    Q_OBJECT
  public:
    // Wires the main form to `core`'s moves, path check and target list and attaches itself
    // as their view.
    TargetScreen(std::shared_ptr<const Services> services, std::shared_ptr<jog> core);
    ~TargetScreen() override;

    // The jog controller that owns the moves, the path check and the target list.
    jog& targets() { return *core_; }
    // The move or path-check button being held, or null.
    QAbstractButton* heldButton() const;
    // Mirrors the target list into tchRecordTable.
    void refreshTable();

    // Teach_add_target_tchReplacePage and the add-target dialog (Teach_add_target).
    void Teach_add_target_tchReplacePage();
    void openAddTarget();
    // A row of the add-target dialog, appended to the list.
    void addTarget(const TargetRow& row);
    void Teach_up_target();
    void Teach_down_target();
    void Teach_remove_target();
    void Teach_target_list_clear();

    // MoveView
    void status(const std::string& text) override;
    void alarm() override;
    void history(const std::string& entry) override;
    void armed(TwoStage button, bool armed) override;
    void selectRow(int r) override;
    void notice(const std::string& title, const std::string& text) override;
    TargetFields targetFields() override;
    void errorBox(const std::string& text) override;
    void showOk(const std::string& title, const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    void showJoints(const std::array<double, 8>& j, int count) override;
    void showPose(const std::array<double, 6>& pose, int posture, int flag, long long counter,
                  const std::array<double, 4>& aux, bool aux8) override;
    void rollback() override;
    void pathPage() override;
    int currentRow() override;

  signals:
    // The teaching screen's part: the add-target dialog for its current point (`aux`: with
    // the auxiliary axes), and the rollback of its target fields after a refused target.
    void addTargetDialogWanted(bool aux);
    void teachingRollbackWanted();

  private:
    void wire();
    void hold(QAbstractButton* b, void (MoveTo::*press)(), void (MoveTo::*release)());
    void holdPath(QAbstractButton* b, void (PathCheck::*press)(), void (PathCheck::*release)());
    bool aux() const;
    template <class F>
    void post(F&& f);

    std::shared_ptr<const Services> services_;
    QTableWidget* table_ = nullptr;
    QStackedWidget* posBox_ = nullptr;
    QLineEdit* posName_ = nullptr;
    QLineEdit* pose_[6] = {};
    QLineEdit* posture_ = nullptr;
    QLineEdit* counter_ = nullptr;
    QLineEdit* rbcoord_ = nullptr;
    QLineEdit* aux_[4] = {};
    QLineEdit* joints_[8] = {};
    QLabel* curAux_[4] = {};
    QCheckBox* useCC_ = nullptr;
    QRadioButton* lnr_[2] = {};
    QAbstractButton* twoStage_[5] = {};
    QAbstractButton* moveButtons_[2] = {};
    QPointer<HoldToRun> hold_;
    std::shared_ptr<jog> core_;
};

}  // namespace pendant
