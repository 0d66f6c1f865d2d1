#pragma once

// The teaching page's move and target part: the move-to, move-back, home, encoder-reset and
// hand-alignment buttons, the path-check buttons, the target list `tchRecordTable` with its
// buttons and the add-target dialog. The decisions live in motion/MoveTo.h; this applies
// their MoveView calls on the main thread and ends a held move however its press ends
// (released, disabled, hidden, a box opening, focus or activation lost, touch cancelled,
// window closed), confirming the press to the logic while it lasts.

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "motion/MoveView.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace pendant {

class MainWindow;
class MotionTargets;
class MoveTo;
class PathCheck;
struct MoveLink;

class TargetScreen : public QObject, public MoveView {
    Q_OBJECT
  public:
    // `link`: the jog controller's shared fields; without one the screen keeps its own,
    // following the speed slider, the tabs and the Linear/PTP buttons.
    explicit TargetScreen(MainWindow* window, const MoveLink* link = nullptr, bool threads = true);
    ~TargetScreen() override;

    MotionTargets& targets() { return *targets_; }
    QAbstractButton* heldButton() const { return held_; }
    // Mirrors the target list into tchRecordTable.
    void refreshTable();

    // Teach_add_target_tchReplacePage and the add-target dialog (Teach_add_target).
    void Teach_add_target_tchReplacePage();
    void openAddTarget();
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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void wire();
    void hold(QAbstractButton* b, void (MoveTo::*press)(), void (MoveTo::*release)());
    void holdPath(QAbstractButton* b, void (PathCheck::*press)(), void (PathCheck::*release)());
    void pressed(QAbstractButton* b, const std::function<void()>& press, bool path);
    void released(QAbstractButton* b, const std::function<void()>& release);
    void lost(const char* why);
    void confirm();
    void followJogControls();
    bool aux() const;
    template <class F>
    void post(F&& f);

    QPointer<MainWindow> window_;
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
    QPointer<QAbstractButton> held_;
    bool heldIsPath_ = false;
    QTimer confirm_;
    bool ownFields_ = false;
    std::unique_ptr<MotionTargets> targets_;
};

}  // namespace pendant
