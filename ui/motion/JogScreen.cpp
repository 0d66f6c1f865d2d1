/*
 * Connects the jog controls of the teaching form to the shared jog object and shows what that
 * object reports back. The constructor collects the widgets by name, attaches this screen as the
 * panel and wires the signals in JOG_init. User actions then flow into jog_, and its answers
 * return through the panel methods at the end. Status and history texts are posted, while the
 * methods that set widgets act at once and so belong on the main thread. On destruction a held jog
 * is released before the panel is detached.
 */
#include "ui/motion/JogScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <iterator>
#include <stdexcept>

#include "base/History.h"
#include "base/Log.h"
#include "device/Devices.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/MainForm.h"
#include "ui/kit/HoldToRun.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/PostToScreen.h"
#include "ui/kit/Services.h"

namespace pendant {

namespace {

// One row per button: its object name in the form, then the motion kind, direction and axis name
// that a press hands to jogPressed.
struct JogButton {
    const char* name;
    const char* kind;
    int sign;
    const char* axis;
};

// The position of a row is also the button's index in `buttons_`, so that array needs room for all
// 36 rows. The auxiliary axes jog as "linear", whereas J7 and J8 jog as "joint".
const JogButton kButtons[] = {
    {"tchXHighBtn", "linear", 1, "X"},        {"tchXLowBtn", "linear", -1, "X"},
    {"tchYHighBtn", "linear", 1, "Y"},        {"tchYLowBtn", "linear", -1, "Y"},
    {"tchZHighBtn", "linear", 1, "Z"},        {"tchZLowBtn", "linear", -1, "Z"},
    {"tchRzHighBtn", "linear", 1, "Rz"},      {"tchRzLowBtn", "linear", -1, "Rz"},
    {"tchRyHighBtn", "linear", 1, "Ry"},      {"tchRyLowBtn", "linear", -1, "Ry"},
    {"tchRxHighBtn", "linear", 1, "Rx"},      {"tchRxLowBtn", "linear", -1, "Rx"},
    {"tchAuxHighBtn_1", "linear", 1, "Aux1"}, {"tchAuxLowBtn_1", "linear", -1, "Aux1"},
    {"tchAuxHighBtn_2", "linear", 1, "Aux2"}, {"tchAuxLowBtn_2", "linear", -1, "Aux2"},
    {"tchAuxHighBtn_3", "linear", 1, "Aux3"}, {"tchAuxLowBtn_3", "linear", -1, "Aux3"},
    {"tchAuxHighBtn_4", "linear", 1, "Aux4"}, {"tchAuxLowBtn_4", "linear", -1, "Aux4"},
    {"tchJ1HighBtn", "joint", 1, "J1"},       {"tchJ1LowBtn", "joint", -1, "J1"},
    {"tchJ2HighBtn", "joint", 1, "J2"},       {"tchJ2LowBtn", "joint", -1, "J2"},
    {"tchJ3HighBtn", "joint", 1, "J3"},       {"tchJ3LowBtn", "joint", -1, "J3"},
    {"tchJ4HighBtn", "joint", 1, "J4"},       {"tchJ4LowBtn", "joint", -1, "J4"},
    {"tchJ5HighBtn", "joint", 1, "J5"},       {"tchJ5LowBtn", "joint", -1, "J5"},
    {"tchJ6HighBtn", "joint", 1, "J6"},       {"tchJ6LowBtn", "joint", -1, "J6"},
    {"tchJ7HighBtn", "joint", 1, "J7"},       {"tchJ7LowBtn", "joint", -1, "J7"},
    {"tchJ8HighBtn", "joint", 1, "J8"},       {"tchJ8LowBtn", "joint", -1, "J8"},
};

const QString kValueLook = QStringLiteral(
    "QLabel { font: 14pt \"esamanru\"; font-weight: bold; background: transparent; }");

}  // namespace

template <class F>
void JogScreen::post(F&& f) {
    postToScreen(this, std::forward<F>(f));
}

// The base class is initialised first, so `services->root` is read before the parameter is moved
// from. `hold_` reads the member `services_`, which therefore has to be declared ahead of it in
// the class.
JogScreen::JogScreen(std::shared_ptr<const Services> services, std::shared_ptr<jog> core)
    : QObject(services->root),
      services_(std::move(services)),
      hold_(services_->holdToRun),
      jog_(std::move(core)) {
    // Names are looked up from the top-level window, so controls outside the tab widget are found
    // too.
    QWidget* form = services_->form->tchTabWidget->window();
    using forms::child;
    tabs_ = services_->form->tchTabWidget;
    xyTab_ = child<QWidget>(form, "tchXYTab");
    jntTab_ = child<QWidget>(form, "tchJntTab");
    auxTab_ = child<QWidget>(form, "tchAuxTab");
    moveToTab_ = child<QWidget>(form, "tchMoveToTab");
    pathCheckTab_ = child<QWidget>(form, "tchPathCheckTab");
    speed_ = child<QSlider>(form, "tchPosSpd");
    pchValue_ = child<QLabel>(form, "tchPchValue");
    pchUnit_ = child<QLabel>(form, "tchPchValueUnit");
    pchBtn_ = child<QRadioButton>(form, "tchPchBtn");
    spdBtn_ = child<QRadioButton>(form, "tchSpdBtn");
    lnr_[0] = child<QRadioButton>(form, "tchLnrBtn");
    lnr_[1] = child<QRadioButton>(form, "tchLnrBtn_2");
    ptp_[0] = child<QRadioButton>(form, "tchPTPBtn");
    ptp_[1] = child<QRadioButton>(form, "tchPTPBtn_2");
    auxState_[0] = child<QLabel>(form, "AuxMoveStateLbl");
    auxState_[1] = child<QLabel>(form, "AuxMoveStateLbl2");
    tool_ = child<QLineEdit>(form, "Tch_Select_Tool");
    int i = 0;
    for (const auto& b : kButtons)
        buttons_[i++] = child<QAbstractButton>(form, b.name);
    // JOG_init already calls into jog_, so the panel has to be in place to receive any answer.
    jog_->attach(static_cast<JogPanel*>(this));
    JOG_init();
}

JogScreen::~JogScreen() {
    // A jog held while the screen goes ends here, whatever else still runs.
    jog_->releaseLost(PressEnd::WindowClosed);
    // jog_ is shared and can outlive this screen, so it must not keep a pointer to it. Detaching
    // after the release leaves the panel available while the jog is being ended.
    jog_->attach(static_cast<JogPanel*>(nullptr));
}

QAbstractButton* JogScreen::heldButton() const {
    // Gives null without a hold service, and also when the held button is not one of this screen's
    // own.
    if (!hold_)
        return nullptr;
    for (QAbstractButton* b : buttons_)
        if (hold_->held() == b)
            return b;
    return nullptr;
}

void JogScreen::JOG_init() {
    // Set before the connection below, so a value moved into range here does not reach jog_ as a
    // speed change.
    speed_->setRange(1, 100);
    connect(speed_, &QSlider::valueChanged, this, [this](int p) {
        // An exception must not escape into Qt's event loop, which called this slot; a failed
        // change is logged and the screen keeps running.
        try {
            jog_->Change_Jog_Speed(p);
        } catch (const std::exception& e) {
            LOG_WARNING("Change_Jog_Speed: {}", e.what());
        }
    });
    auto modeSwitch = [this](bool step) {
        try {
            jog_->Teach_spdradiobutton_clicked(step);
        } catch (const std::exception& e) {
            LOG_WARNING("Teach_spdradiobutton_clicked: {}", e.what());
        }
    };
    // One of the two is always checked: a click on the checked one changes nothing.
    auto* modes = new QButtonGroup(this);
    modes->addButton(pchBtn_);
    modes->addButton(spdBtn_);
    // Tells jog_ which mode the form starts in, since no click has happened yet. The connections
    // below use `clicked`, which setChecked does not emit, so a change made by stepLook does not
    // come back as a new mode switch.
    modeSwitch(pchBtn_->isChecked());
    connect(pchBtn_, &QRadioButton::clicked, this, [modeSwitch] { modeSwitch(true); });
    connect(spdBtn_, &QRadioButton::clicked, this, [modeSwitch] { modeSwitch(false); });

    jog_->Teach_dialradiobutton_clicked(lnr_[0]->isChecked());
    connect(lnr_[0], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked_check(); });
    connect(lnr_[1], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked_2_check(); });
    connect(ptp_[0], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked(lnr_[0]->isChecked()); });
    connect(ptp_[1], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked_2(lnr_[1]->isChecked()); });
    // Whatever else checks a Linear/PTP button (the teaching screen's position switch), the
    // choice follows what the pair shows.
    for (int k = 0; k < 2; ++k)
        for (QRadioButton* r : {lnr_[k], ptp_[k]})
            connect(r, &QRadioButton::toggled, this, [this, k](bool on) {
                // A change of choice toggles two buttons, one on and one off. Acting only on the
                // one that went on handles it once.
                if (!on)
                    return;
                const bool linear = lnr_[k]->isChecked();
                // Skips the call when jog_ already has this mode. That also damps the echo from
                // linearChecked, which sets both pairs and so fires these handlers again.
                if (linear != (jog_->moveto_mode == MOVETO_LIN))
                    jog_->Teach_dialradiobutton_clicked(linear);
            });

    for (int n = 0; n < static_cast<int>(std::size(kButtons)); ++n) {
        QAbstractButton* button = buttons_[n];
        const JogButton& b = kButtons[n];
        const std::string kind = b.kind;
        const std::string axis = b.axis;
        const int sign = b.sign;
        // The callbacks hold their own share of jog_ and do not capture this screen, so a release
        // can still reach jog_ after the screen is gone. The tool field is held weakly and reads
        // as null once it is destroyed.
        std::shared_ptr<jog> j = jog_;
        QPointer<QLineEdit> tool = tool_;
        HoldEngine e;
        e.press = [j, tool, kind, sign, axis] {
            try {
                // The last argument is worked out at press time, so the current selection counts:
                // "No Tool" or a missing field gives false, another text gives true.
                j->jogPressed(kind, sign, axis, tool && tool->text() != QLatin1String("No Tool"));
            } catch (const std::exception& ex) {
                // A refused press is logged and also shown as status, so the user learns why the
                // axis did not move.
                LOG_WARNING("jog press: {}", ex.what());
                j->panel().status(ex.what());
            }
        };
        e.release = [j] { j->Teach_jog_released(); };
        e.confirm = [j] { j->confirmPress(); };
        e.lost = [j](PressEnd why) { j->releaseLost(why); };
        // Without a hold service the buttons stay unwired, and pressing them starts no jog from
        // here.
        if (hold_)
            hold_->wire(button, e);
    }
}

void JogScreen::coordinateChanged(int mode, CoordKind kind) {
    // The tab in front is read at the time of the call and sent along; coordinateChanged2 passes
    // the kind alone.
    jog_->Teach_coordinate_changed(mode, kind, currentTab());
}

void JogScreen::coordinateChanged2(CoordKind kind) {
    jog_->Teach_coordinate_changed_2(kind);
}

void JogScreen::followTabs() {
    // Until this has been called, tab changes do not reach jog_. It reports changes only, not the
    // tab already in front, and a second call would make each change arrive twice.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { jog_->setTab(currentTab()); });
}

JogTab JogScreen::currentTab() const {
    // Pages are compared by pointer, so the order of the tabs does not matter. A page that matches
    // none of the four tests counts as XY.
    QWidget* page = tabs_->currentWidget();
    if (page == jntTab_)
        return JogTab::Joint;
    if (page == auxTab_)
        return JogTab::Aux;
    if (page == moveToTab_)
        return JogTab::MoveTo;
    if (page == pathCheckTab_)
        return JogTab::PathCheck;
    return JogTab::XY;
}

// ---- JogPanel ------------------------------------------------------------------------------

void JogScreen::status(const std::string& text) {
    // The text is converted first, so the posted work owns its copy and does not depend on the
    // caller's string.
    post([this, t = QString::fromStdString(text)] { services_->status.show(t); });
}

void JogScreen::covers(bool shown) {
    emit coversWanted(shown);
}

void JogScreen::alarm() {
    Device_Toggle();
}

void JogScreen::history(const std::string& entry) {
    post([this, e = QString::fromStdString(entry)] { services_->history.add(e); });
}

void JogScreen::errorBox(const std::string& text) {
    services_->messages.ok(QStringLiteral("ERR!"), QString::fromStdString(text));
}

void JogScreen::slider(int minimum, int maximum, int pageStep, int value) {
    // Keeps the values set here from coming back through valueChanged as a speed request. The
    // range goes first because setValue clamps to it: with an old range of 1 to 100, a value of
    // 150 set too early would end at 100. The earlier blocking state is restored afterwards, in
    // case a caller had already blocked the slider.
    const bool blocked = speed_->blockSignals(true);
    speed_->setRange(minimum, maximum);
    speed_->setSingleStep(1);
    speed_->setPageStep(pageStep);
    speed_->setValue(value);
    speed_->blockSignals(blocked);
}

void JogScreen::pchValue(const std::string& text) {
    pchValue_->setText(QString::fromStdString(text));
}

void JogScreen::stepButtonEnabled(bool enabled) {
    pchBtn_->setEnabled(enabled);
}

void JogScreen::stepLook(bool step) {
    // Teach_Activate_Pch_RadioBtn and Teach_Activate_Spd_RadioBtn.
    if (step) {
        LOG_INFO("pch clicked");
        pchUnit_->clear();
    }
    pchValue_->setStyleSheet(kValueLook);
    const bool blocked = pchBtn_->blockSignals(true);
    pchBtn_->setChecked(step);
    // Qt does not let the checked button of an exclusive group be unchecked directly. When leaving
    // step mode the line above therefore has no effect, and checking this button is what clears
    // the other one, while its signals are still blocked.
    spdBtn_->setChecked(!step);
    pchBtn_->blockSignals(blocked);
}

void JogScreen::linearChecked(bool linear) {
    // Checks one button in each pair, so both places show the same choice. A linear button that is
    // not checkable ignores this, so linearEnabled(true) has to come before linearChecked(true).
    for (int i = 0; i < 2; ++i)
        (linear ? lnr_[i] : ptp_[i])->setChecked(true);
}

void JogScreen::linearEnabled(bool enabled) {
    for (QRadioButton* b : lnr_) {
        // Turning this off also drops an existing check. It does not select PTP in its place; that
        // takes linearChecked(false).
        b->setCheckable(enabled);
        b->setEnabled(enabled);
    }
}

void JogScreen::auxMoveState(const std::string& text) {
    for (QLabel* l : auxState_)
        l->setText(QString::fromStdString(text));
}

bool JogScreen::askYesNo(const std::string& title, const std::string& text) {
    // The caller needs the answer as a return value, so this call is made directly and not posted
    // like a status text.
    return services_->messages.ask(QString::fromStdString(title), QString::fromStdString(text));
}

void JogScreen::showOk(const std::string& title, const std::string& text) {
    services_->messages.ok(QString::fromStdString(title), QString::fromStdString(text));
}

}  // namespace pendant
