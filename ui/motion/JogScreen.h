#pragma once

// The teaching page's jog part: wires the 40 jog buttons (through the held-press helper), the
// speed slider, the step/speed switch, the Linear/PTP pairs and the jog's part of the
// coordinate switch to the jog controller, and applies its view calls on the main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "motion/Jog.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTabWidget;
class QWidget;

namespace pendant {

class HoldToRun;
struct Services;

class JogScreen : public QObject, public JogPanel {
    Q_OBJECT
  public:
    // Wires the main form to `core` and attaches itself as its panel.
    JogScreen(std::shared_ptr<const Services> services, std::shared_ptr<jog> core);
    ~JogScreen() override;

    jog& controller() { return *jog_; }
    // The jog button being held, or null.
    QAbstractButton* heldButton() const;

    // JogPanel
    void status(const std::string& text) override;
    void covers(bool shown) override;
    void alarm() override;
    void history(const std::string& entry) override;
    void errorBox(const std::string& text) override;
    void slider(int minimum, int maximum, int pageStep, int value) override;
    void pchValue(const std::string& text) override;
    void stepLook(bool step) override;
    void stepButtonEnabled(bool enabled) override;
    void linearChecked(bool linear) override;
    void linearEnabled(bool enabled) override;
    void auxMoveState(const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    void showOk(const std::string& title, const std::string& text) override;

    // The jog's part of the teaching screen's coordinate switch (Teach_coordinate_changed,
    // mode 0 radio, 1 tab, and Teach_coordinate_changed_2).
    void coordinateChanged(int mode, CoordKind kind);
    void coordinateChanged2(CoordKind kind);
    // Without a teaching screen to report them, the tab changes are followed here.
    void followTabs();

  signals:
    // The jog areas covered during a step move, or uncovered; from any thread.
    void coversWanted(bool shown);

  private:
    void JOG_init();
    JogTab currentTab() const;
    template <class F>
    void post(F&& f);

    std::shared_ptr<const Services> services_;
    QPointer<HoldToRun> hold_;
    QTabWidget* tabs_ = nullptr;
    QWidget* xyTab_ = nullptr;
    QWidget* jntTab_ = nullptr;
    QWidget* auxTab_ = nullptr;
    QWidget* moveToTab_ = nullptr;
    QWidget* pathCheckTab_ = nullptr;
    QSlider* speed_ = nullptr;
    QLabel* pchValue_ = nullptr;
    QLabel* pchUnit_ = nullptr;
    QRadioButton* pchBtn_ = nullptr;
    QRadioButton* spdBtn_ = nullptr;
    QRadioButton* lnr_[2] = {};
    QRadioButton* ptp_[2] = {};
    QLabel* auxState_[2] = {};
    QLineEdit* tool_ = nullptr;
    QAbstractButton* buttons_[36] = {};

    std::shared_ptr<jog> jog_;
};

}  // namespace pendant
