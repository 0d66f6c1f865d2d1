/*
 * Turns presses on the form's jog buttons into calls on the jog controller and applies the
 * controller's view calls to the form's widgets. A press enters through pressed(), which records
 * the button in held_, installs an application-wide event filter and starts a timer whose ticks
 * pass through confirm(). It ends through released() for a normal release or lost() for anything
 * else. Both clear held_ first, so whichever comes first wins and the other does nothing. The
 * constructor needs the widgets looked up before the controller is built, and the controller built
 * before JOG_init() wires the signals.
 */
#include "ui/JogScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <stdexcept>

#include "base/History.h"
#include "base/Log.h"
#include "device/Devices.h"
#include "ui/MainWindow.h"
#include "ui/MsgBox.h"
#include "ui/forms/FormLoader.h"

namespace pendant {

namespace {

// Confirms a held press to the jog thread well inside its 100 ms dead-man time.
constexpr int kConfirmMs = 20;

// One row ties a button's object name in the form to the arguments its press sends: kind and axis
// go to the controller as text, and sign gives the direction.
struct JogButton {
    const char* name;
    const char* kind;
    int sign;
    const char* axis;
};

// High buttons carry +1 and Low buttons -1. The Aux axes are sent with kind "linear" like X to Rx;
// just the J axes use "joint". Each name must match an object in the form, since it is the lookup
// key.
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

// Runs f at once when already on this object's thread, otherwise queues it to that thread's event
// loop. A queued f runs after the caller has moved on, so callers must capture their data by
// value.
template <class F>
void JogScreen::post(F&& f) {
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
}

JogScreen::JogScreen(MainWindow* window, JogOptions options) : QObject(window), window_(window) {
    QWidget* form = window->ui.tchTabWidget->window();
    using forms::child;
    tabs_ = window->ui.tchTabWidget;
    xyTab_ = child<QWidget>(form, "tchXYTab");
    jntTab_ = child<QWidget>(form, "tchJntTab");
    auxTab_ = child<QWidget>(form, "tchAuxTab");
    moveToTab_ = child<QWidget>(form, "tchMoveToTab");
    pathCheckTab_ = child<QWidget>(form, "tchPathCheckTab");
    pages_ = window->ui.pageList;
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
    for (const auto& b : kButtons)
        child<QAbstractButton>(form, b.name);

    // The controller receives this object as its panel, so the widget pointers above must be set
    // before anything calls back through it.
    jog_ = std::make_unique<jog>(*this, std::move(options));
    confirm_.setInterval(kConfirmMs);
    connect(&confirm_, &QTimer::timeout, this, &JogScreen::confirm);
    JOG_init();
}

JogScreen::~JogScreen() {
    // A jog still held must end while jog_ exists; the members are destroyed only after this body
    // has run.
    if (held_)
        lost("jog screen closed");
    qApp->removeEventFilter(this);
}

void JogScreen::JOG_init() {
    QWidget* form = tabs_->window();
    // The range is set before valueChanged is connected, so a value clamped into 1..100 here does
    // not reach the controller as a speed change.
    speed_->setRange(1, 100);
    connect(speed_, &QSlider::valueChanged, this, [this](int p) {
        try {
            jog_->Change_Jog_Speed(p);
        } catch (const std::exception& e) {
            LOG_WARNING("Change_Jog_Speed: {}", e.what());
        }
    });
    // True selects step mode, false speed mode. Exceptions are caught here because they must not
    // travel out of a slot into Qt's event loop.
    auto modeSwitch = [this](bool step) {
        try {
            jog_->Teach_spdradiobutton_clicked(step);
        } catch (const std::exception& e) {
            LOG_WARNING("Teach_spdradiobutton_clicked: {}", e.what());
        }
    };
    // Signals report later changes only, so the tab and the mode the form starts with are handed
    // over once by hand.
    jog_->setTab(currentTab());
    modeSwitch(pchBtn_->isChecked());
    connect(pchBtn_, &QRadioButton::clicked, this,
            [this, modeSwitch] { modeSwitch(pchBtn_->isChecked()); });
    // Checking the speed button means "not step", hence the negation: checked gives
    // modeSwitch(false).
    connect(spdBtn_, &QRadioButton::clicked, this,
            [this, modeSwitch] { modeSwitch(!spdBtn_->isChecked()); });

    jog_->Teach_dialradiobutton_clicked(lnr_[0]->isChecked());
    connect(lnr_[0], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked_check(); });
    connect(lnr_[1], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked_2_check(); });
    // The PTP buttons report the state of the Linear button in their own pair, read at the moment
    // of the click. These connections use clicked, which setChecked() does not emit, so
    // linearChecked() can change the buttons without running them.
    connect(ptp_[0], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked(lnr_[0]->isChecked()); });
    connect(ptp_[1], &QRadioButton::clicked, this,
            [this] { jog_->Teach_dialradiobutton_clicked_2(lnr_[1]->isChecked()); });

    for (const auto& b : kButtons) {
        auto* button = forms::child<QAbstractButton>(form, b.name);
        const QString kind = QString::fromLatin1(b.kind);
        const QString axis = QString::fromLatin1(b.axis);
        const int sign = b.sign;
        // The lambdas own copies of the row's values. Pressing tchXLowBtn, for example, calls
        // pressed(button, "linear", -1, "X").
        connect(button, &QAbstractButton::pressed, this,
                [this, button, kind, sign, axis] { pressed(button, kind, sign, axis); });
        connect(button, &QAbstractButton::released, this, [this, button] { released(button); });
    }

    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        // The running jog is ended before setTab(), so the controller sees the release while it
        // still works with the old tab.
        lost("teaching tab changed");
        try {
            jog_->setTab(currentTab());
            // The move-to and path-check tabs run in speed mode only.
            pchBtn_->setEnabled(jog_->jogTabShown());
            jog_->activateAsyncm();
        } catch (const std::exception& e) {
            LOG_WARNING("jog tab change: {}", e.what());
        }
    });
    connect(pages_, &QStackedWidget::currentChanged, this, [this] { lost("page changed"); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null `now` means no widget of the application has the focus any more. Focus moving
        // between widgets of the button's own window does not end the press.
        if (held_ && (!now || now->window() != held_->window()))
            lost("focus left the window");
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            lost("application no longer active");
    });
}

// Maps the visible page to the controller's tab value by comparing pointers. A page that matches
// none of the four tested here, the XY page included, counts as XY.
JogTab JogScreen::currentTab() const {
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

void JogScreen::pressed(QAbstractButton* button, const QString& kind, int sign,
                        const QString& axis) {
    // A second button ends the first jog before its own starts, so two are not held at once. With
    // X+ held, pressing Y+ gives releaseLost() for X+ and then jogPressed() for Y+.
    if (held_ && held_ != button)
        lost("another jog button was pressed");
    // held_ must be set before jogPressed(), because a box opened inside that call is noticed by
    // the event filter, which ignores everything while held_ is null.
    held_ = button;
    // Every event of the application passes here while the press lasts: a window or box
    // that shows, a touch cancelled, the main window deactivated or closed.
    qApp->installEventFilter(this);
    confirm_.start();
    try {
        // The last argument is true when the tool field shows anything other than exactly "No
        // Tool".
        jog_->jogPressed(kind.toStdString(), sign, axis.toStdString(),
                         tool_->text() != QLatin1String("No Tool"));
    } catch (const std::exception& e) {
        LOG_WARNING("jog press: {}", e.what());
        status(e.what());
    }
    // The press itself may have opened a box ("ERR!") or been ended meanwhile.
    if (held_ == button)
        confirm();
}

// A release counts only for the button currently held. If a tab change has already ended the press
// through lost(), held_ is null when the finger lifts, and the late signal is dropped instead of
// reaching the controller as a second release.
void JogScreen::released(QAbstractButton* button) {
    if (held_ != button)
        return;
    // Cleared before the controller is called, so events raised during that call find no press and
    // cannot end it again.
    held_ = nullptr;
    confirm_.stop();
    qApp->removeEventFilter(this);
    try {
        jog_->Teach_jog_released();
    } catch (const std::exception& e) {
        LOG_WARNING("jog release: {}", e.what());
    }
}

// Safe to call repeatedly or with nothing held: the first call clears held_ and later ones return.
// `why` is passed on to the controller as the reason.
void JogScreen::lost(const char* why) {
    if (!held_)
        return;
    held_ = nullptr;
    confirm_.stop();
    qApp->removeEventFilter(this);
    try {
        jog_->releaseLost(why);
    } catch (const std::exception& e) {
        LOG_WARNING("jog release: {}", e.what());
    }
}

// Runs at each timer tick and once straight after the press. It checks the button's state afresh,
// so a press whose ending raised no signal or event is still caught here, and confirmPress() is
// reached only if every check passes. If the button was destroyed, held_ reads null and no
// confirmation is sent.
void JogScreen::confirm() {
    QAbstractButton* b = held_;
    if (!b)
        return;
    if (!b->isDown())
        return lost("button no longer down");
    if (!b->isEnabled())
        return lost("button disabled");
    if (!b->isVisible())
        return lost("button hidden");
    // Neither a modal dialog nor a popup need change the button's own state, so both are asked for
    // separately.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return lost("a box or dialog opened");
    jog_->confirmPress();
}

// Watches the whole application while a press lasts and returns false throughout, so events still
// reach their receivers. lost() clears held_, which is why each case breaks right after calling
// it.
bool JogScreen::eventFilter(QObject* watched, QEvent* event) {
    if (!held_)
        return false;
    switch (event->type()) {
        case QEvent::TouchCancel:
            lost("touch cancelled");
            break;
        case QEvent::EnabledChange:
        case QEvent::Hide:
            // EnabledChange is also sent when a widget becomes enabled, so the button's actual
            // state is tested. For a parent of the button, either event ends the press without a
            // further test.
            if (watched == held_ && (!held_->isEnabled() || !held_->isVisible()))
                lost(event->type() == QEvent::Hide ? "button hidden" : "button disabled");
            else if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(held_))
                lost("button hidden or disabled");
            break;
        case QEvent::Show:
            // Only another top-level window counts; child widgets appearing inside a page leave
            // the press alone.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                watched != held_->window())
                lost("a box or dialog opened");
            break;
        case QEvent::WindowDeactivate:
            // Qt sends this event to child widgets as well, so only the one addressed to the
            // button's window is taken.
            if (watched == held_->window())
                lost("window deactivated");
            break;
        case QEvent::Close:
            if (watched == held_->window() || watched == window_.data())
                lost("window closed");
            break;
        default:
            break;
    }
    return false;
}

// ---- JogPanel ------------------------------------------------------------------------------

void JogScreen::status(const std::string& text) {
    // The text is copied into the lambda because the reference may be dead when a queued call
    // runs. The window is checked inside for the same reason: it may have gone meanwhile.
    post([this, t = QString::fromStdString(text)] {
        if (window_ && window_->statusLbl)
            window_->statusLbl->setText(t);
    });
}

void JogScreen::covers(bool shown) {
    if (!window_)
        return;
    if (shown)
        window_->disable_pitch.run();
    else
        window_->enable_pitch.run();
}

void JogScreen::alarm() {
    Device_Toggle();
}

void JogScreen::history(const std::string& entry) {
    post([this, e = QString::fromStdString(entry)] {
        if (!window_ || !window_->history)
            return;
        // The time is read once, when the posted call runs, so both history calls receive the same
        // value.
        const QString time = QString::fromStdString(RTC1307_TimeRead());
        window_->history->set_historyFile(e, time);
        window_->history->save_historyFile(e, time);
    });
}

void JogScreen::errorBox(const std::string& text) {
    if (window_ && window_->MsgBox)
        window_->MsgBox->Popup_MsgBox(QStringLiteral("ERR!"), QString::fromStdString(text));
}

void JogScreen::slider(int minimum, int maximum, int pageStep, int value) {
    // setRange() and setValue() would emit valueChanged and send the controller's own value back
    // to it through Change_Jog_Speed(). The former blocking state is restored, not simply switched
    // off, so nested blocking survives.
    const bool blocked = speed_->blockSignals(true);
    // The range comes before the value because the slider clamps: with a range of 1..100 still
    // set, a value of 250 would become 100.
    speed_->setRange(minimum, maximum);
    speed_->setSingleStep(1);
    speed_->setPageStep(pageStep);
    speed_->setValue(value);
    speed_->blockSignals(blocked);
}

void JogScreen::pchValue(const std::string& text) {
    pchValue_->setText(QString::fromStdString(text));
}

void JogScreen::stepLook(bool step) {
    // Teach_Activate_Pch_RadioBtn and Teach_Activate_Spd_RadioBtn.
    if (step) {
        LOG_INFO("pch clicked");
        pchUnit_->clear();
    }
    pchValue_->setStyleSheet(kValueLook);
    const bool blocked = pchBtn_->blockSignals(true);
    // In an exclusive pair Qt refuses to uncheck the checked button directly. With step false it
    // is therefore the next line, checking spdBtn_, that switches pchBtn_ off.
    pchBtn_->setChecked(step);
    spdBtn_->setChecked(!step);
    pchBtn_->blockSignals(blocked);
}

void JogScreen::linearChecked(bool linear) {
    // Both Linear/PTP pairs are set alike, so they show the same choice.
    for (int i = 0; i < 2; ++i)
        (linear ? lnr_[i] : ptp_[i])->setChecked(true);
}

void JogScreen::auxMoveState(const std::string& text) {
    for (QLabel* l : auxState_)
        l->setText(QString::fromStdString(text));
}

bool JogScreen::askYesNo(const std::string& title, const std::string& text) {
    // Without a message box nobody can be asked, and the answer counts as No.
    if (!window_ || !window_->MsgBox)
        return false;
    return window_->MsgBox->Popup_MsgBox_Choice(QString::fromStdString(title),
                                                QString::fromStdString(text)) == QMessageBox::Yes;
}

void JogScreen::showOk(const std::string& title, const std::string& text) {
    if (window_ && window_->MsgBox)
        window_->MsgBox->Popup_MsgBox(QString::fromStdString(title), QString::fromStdString(text));
}

}  // namespace pendant
