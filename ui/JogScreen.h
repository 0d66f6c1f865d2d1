#pragma once

// The teaching page's jog part: wires the 40 jog buttons, the speed slider, the step/speed
// switch and the Linear/PTP pairs to the jog controller, applies its view calls on the main
// thread, and ends a held jog however its press ends (released, disabled, hidden, a box
// opening, focus, activation, tab or page lost, touch cancelled, window closed), confirming
// the press to the jog thread while it lasts.

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

#include "motion/Jog.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace pendant {

class MainWindow;

class JogScreen : public QObject, public JogPanel {
    Q_OBJECT
  public:
    // Builds the jog controller (`options` go to it) and wires the main form.
    JogScreen(MainWindow* window, JogOptions options = {});
    ~JogScreen() override;

    jog& controller() { return *jog_; }
    // The jog button being held, or null.
    QAbstractButton* heldButton() const { return held_; }

    // JogPanel
    void status(const std::string& text) override;
    void covers(bool shown) override;
    void alarm() override;
    void history(const std::string& entry) override;
    void errorBox(const std::string& text) override;
    void slider(int minimum, int maximum, int pageStep, int value) override;
    void pchValue(const std::string& text) override;
    void stepLook(bool step) override;
    void linearChecked(bool linear) override;
    void auxMoveState(const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    void showOk(const std::string& title, const std::string& text) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void JOG_init();
    void pressed(QAbstractButton* button, const QString& kind, int sign, const QString& axis);
    void released(QAbstractButton* button);
    // The held press ended some other way.
    void lost(const char* why);
    void confirm();
    JogTab currentTab() const;
    template <class F>
    void post(F&& f);

    QPointer<MainWindow> window_;
    QTabWidget* tabs_ = nullptr;
    QWidget* xyTab_ = nullptr;
    QWidget* jntTab_ = nullptr;
    QWidget* auxTab_ = nullptr;
    QWidget* moveToTab_ = nullptr;
    QWidget* pathCheckTab_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QSlider* speed_ = nullptr;
    QLabel* pchValue_ = nullptr;
    QLabel* pchUnit_ = nullptr;
    QRadioButton* pchBtn_ = nullptr;
    QRadioButton* spdBtn_ = nullptr;
    QRadioButton* lnr_[2] = {};
    QRadioButton* ptp_[2] = {};
    QLabel* auxState_[2] = {};
    QLineEdit* tool_ = nullptr;

    QPointer<QAbstractButton> held_;
    QTimer confirm_;
    std::unique_ptr<jog> jog_;
};

}  // namespace pendant
