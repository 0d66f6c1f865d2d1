/*
 * Connects the output panel's logic to the I/O page, the teaching tiles and the Press menu entry.
 * Presses and clicks come in through wire or the touch hooks and go to panel_, by way of hold_
 * when an output is to last just as long as the finger is down. The panel answers through the set
 * methods, which draw the state it knows. Reports from another thread enter through watcherView,
 * which queues them for the screen's thread. The constructor finds the widgets, and IO_init must
 * follow it to connect them.
 */
#include "ui/io/IoScreen.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include "base/History.h"
#include "base/Log.h"
#include "device/Devices.h"
#include "io/IoState.h"
#include "motion/MotionState.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/MainForm.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/PostToScreen.h"
#include "ui/kit/Services.h"
#include "ui/kit/Shown.h"
#include "ui/kit/TouchRouter.h"

namespace pendant {

namespace {

// Builds the style sheet from picture names: a tile with Look::On shows ../image/IO/IO_tch_On.png,
// and IO_tch_On_Pressed.png while the finger is down. The two preview looks use the pressed
// picture for both states, so the button looks pressed without being touched.
QString styleFor(Place place, Look look) {
    const QString prefix = place == Place::Tile ? QStringLiteral("../image/IO/IO_tch_")
                                                : QStringLiteral("../image/IO/IO_Toggle_");
    QString normal, pressed;
    switch (look) {
        case Look::On:
            normal = QStringLiteral("On");
            pressed = QStringLiteral("On_Pressed");
            break;
        case Look::Off:
            normal = QStringLiteral("Off");
            pressed = QStringLiteral("Off_Pressed");
            break;
        case Look::PreviewOff:
            normal = pressed = QStringLiteral("Off_Pressed");
            break;
        case Look::PreviewOn:
            normal = pressed = QStringLiteral("On_Pressed");
            break;
        case Look::Held:
            normal = QStringLiteral("On");
            break;
        case Look::Released:
            normal = QStringLiteral("Off");
            break;
    }
    // A released tile is the one case drawn without the white background.
    const bool white = !(look == Look::Released && place == Place::Tile);
    QString s =
        QStringLiteral("QPushButton { border-image: url(%1%2.png);%3 border: none; }")
            .arg(prefix, normal, white ? QStringLiteral(" background: #FFFFFF;") : QString());
    // Held and Released leave the pressed name empty. Without a pressed rule the picture stays the
    // same under the finger, so it shows the output's state and not the touch.
    if (!pressed.isEmpty())
        s += QStringLiteral(" QPushButton:pressed { border-image: url(%1%2.png); }")
                 .arg(prefix, pressed);
    return s;
}

const char* lookName(Look look) {
    switch (look) {
        case Look::On:
            return "on";
        case Look::Off:
            return "off";
        case Look::PreviewOff:
            return "previewOff";
        case Look::PreviewOn:
            return "previewOn";
        case Look::Held:
            return "held";
        case Look::Released:
            return "released";
    }
    return "";
}

// Posts each report to the panel on the main thread. The receiver outlives the screen, so
// a report raised after the screen is gone finds no panel and is dropped.
class PostingIoView : public IoView {
  public:
    // The receiver has no parent and is moved to the screen's thread, so queued calls run there
    // whichever thread raised the report.
    explicit PostingIoView(IoScreen* screen) : screen_(screen), receiver_(new QObject) {
        receiver_->moveToThread(screen->thread());
    }
    // The last owner may let go of the view on another thread; deleteLater leaves the deletion to
    // the receiver's own thread.
    ~PostingIoView() override { receiver_->deleteLater(); }

    void inputChanged(int n, bool on) override {
        post([n, on](OutputPanel& p) { p.inputChanged(n, on); });
    }
    void armInputChanged(int n, bool on) override {
        post([n, on](OutputPanel& p) { p.armInputChanged(n, on); });
    }
    void update_DO(const std::string& text) override {
        // The text is captured by value, since the caller's string may be gone by the time the
        // queued call runs.
        post([text](OutputPanel& p) { p.update_DO_triggered(text); });
    }
    void update_AO(const std::string& text) override {
        post([text](OutputPanel& p) { p.update_AO_triggered(text); });
    }
    void assignedOutputs(const std::array<long long, 8>& addresses) override {
        post([addresses](OutputPanel& p) { p.assignedOutputs(addresses); });
    }
    void statesCurrent(bool current) override {
        post([current](OutputPanel& p) { p.statesCurrent(current); });
    }

  private:
    template <class F>
    void post(F f) {
        // The lambda takes its own copy of the guarded pointer and not this, so a queued report
        // does not depend on the view object still existing. The pointer is tested when the call
        // runs, not when it is posted.
        QPointer<IoScreen> screen = screen_;
        QMetaObject::invokeMethod(
            receiver_,
            [screen, f] {
                if (screen)
                    f(screen->panel());
            },
            Qt::QueuedConnection);
    }

    QPointer<IoScreen> screen_;
    QObject* receiver_;
};

}  // namespace

// The panel gets this object as its view while the screen is still being built, before the widget
// pointers below are filled. Press mode is handed over as a function, so the panel reads the
// current IOstate_mode each time it asks and needs no notice of a change.
IoScreen::IoScreen(std::shared_ptr<const Services> services, IoChannel channel)
    : QObject(services->root),
      services_(std::move(services)),
      io_(std::move(channel)),
      panel_(
          io_, *this, [this] { return IOstate_mode == QLatin1String("Press"); }, {},
          OutputHoldOptions{[] { return motionState().rb(); },
                            [this](std::function<void()> f) { postToScreen(this, std::move(f)); },
                            true}),
      hold_(services_->holdToRun) {
    using forms::child;
    QWidget* window = services_->root;
    // Widgets are numbered from 1 and stored from 0, so DO17Btn sits at index 16. The methods
    // below rely on the same shift.
    for (int n = 1; n <= 32; ++n) {
        const QString k = QString::number(n);
        tchOutBtn[n - 1] = child<QPushButton>(window, "tchOutBtn_" + k);
        tchOutLbl[n - 1] = child<QLabel>(window, "tchOutLbl_" + k);
        tchOutFrame[n - 1] = child<QWidget>(window, "tchOutFrame_" + k);
        DOBtn[n - 1] = child<QPushButton>(window, "DO" + k + "Btn");
    }
    for (int n = 1; n <= 4; ++n) {
        tchAOutBtn[n - 1] = child<QPushButton>(window, "tchAOutBtn_" + QString::number(n));
        AOBtn[n - 1] = child<QPushButton>(window, "AO" + QString::number(n) + "Btn");
    }
    for (int n = 1; n <= 16; ++n)
        DIBtn[n - 1] = child<QPushButton>(window, "DI" + QString::number(n) + "Btn");
    for (int n = 1; n <= 8; ++n)
        AIBtn[n - 1] = child<QPushButton>(window, "AI" + QString::number(n) + "Btn");
    DOTable_1 = child<QTableWidget>(window, QStringLiteral("DOTable_1"));
    DOTable_2 = child<QTableWidget>(window, QStringLiteral("DOTable_2"));
    DOStackedWidget = child<QStackedWidget>(window, QStringLiteral("DOStackedWidget"));
    DO1to16Widget = child<QWidget>(window, QStringLiteral("DO1to16Widget"));
    DO17to32Widget = child<QWidget>(window, QStringLiteral("DO17to32Widget"));
    DOExtendOutputPushBtn = child<QPushButton>(window, QStringLiteral("DOExtendOutputPushBtn"));
    Tch_IO_Control = child<QStackedWidget>(window, QStringLiteral("Tch_IO_Control"));
    const char* pages[] = {"tchDOPage1", "tchDOPage2", "tchDOPage3", "tchDOPage4", "tchAOPage1"};
    for (int i = 0; i < 5; ++i)
        tchPages[i] = child<QWidget>(window, pages[i]);
    tchGrprOutBtn_Up = child<QPushButton>(window, QStringLiteral("tchGrprOutBtn_Up"));
    tchGrprOutBtn_Down = child<QPushButton>(window, QStringLiteral("tchGrprOutBtn_Down"));
    // The containers that setStatesCurrent greys as a whole, so single buttons need no look of
    // their own for outdated values.
    staleAreas = {child<QWidget>(window, QStringLiteral("DITable")), DOStackedWidget,
                  child<QWidget>(window, QStringLiteral("AIOTable")), Tch_IO_Control};
    // Repeats releases that are still pending every 100 ms and stops itself once none is left. The
    // release and lost callbacks of heldOutput start it.
    retry_.setInterval(100);
    connect(&retry_, &QTimer::timeout, this, [this] {
        panel_.retryReleases();
        if (!panel_.releasePending())
            retry_.stop();
    });
}

IoScreen::~IoScreen() {
    // An output held while the screen goes is written "0" here.
    panel_.pressLost(PressEnd::WindowClosed);
}

std::shared_ptr<IoView> IoScreen::watcherView() {
    if (!watcherView_)
        watcherView_ = std::make_shared<PostingIoView>(this);
    return watcherView_;
}

// Asked anew at each press, so a mode change counts from the next press on. Both conditions are
// needed: in Press mode an output that is not a press output still takes the plain path.
bool IoScreen::held(OutputId o) const {
    return pressOutput(o) && IOstate_mode == QLatin1String("Press");
}

// Packs one output's press, release, confirm and loss into the callbacks that hold-to-run calls.
// The place and output are captured by value, so the engine stays tied to the control that was
// touched.
HoldEngine IoScreen::heldOutput(Place place, OutputId o) {
    // The panel lives with the screen: once the screen is gone there is nothing to tell.
    QPointer<IoScreen> self(this);
    HoldEngine e;
    e.press = [self, place, o] {
        if (self)
            self->panel_.pressed(place, o);
    };
    e.release = [self, place, o] {
        if (!self)
            return;
        // A release can remain pending after this call; the timer then keeps trying without
        // another touch from the user.
        self->panel_.released(place, o);
        if (self->panel_.releasePending())
            self->retry_.start();
    };
    e.confirm = [self] {
        if (self)
            self->panel_.confirmPress();
    };
    // Covers a hold that ends without a normal release. The reason is passed on to the panel, and
    // a pending release is retried just as after lifting the finger.
    e.lost = [self](PressEnd why) {
        if (!self)
            return;
        self->panel_.pressLost(why);
        if (self->panel_.releasePending())
            self->retry_.start();
    };
    return e;
}

// Connects one button to the panel. A press output passes through hold_ in Press mode; everything
// else, or a screen without hold_, reports the press straight to the panel. The release flag
// decides whether lifting the finger is followed at all.
void IoScreen::wire(QPushButton* button, Place place, OutputId o, bool release) {
    // A checkable control's own toggle would claim a state the controller has not reported:
    // its checked flag follows the output's status instead.
    connect(button, &QPushButton::clicked, this, [this, button, place, o] {
        panel_.clicked(place, o);
        // Runs after the panel has handled the click, so the button's own toggle is overwritten
        // with the known status: 1 shows as checked, any other value as unchecked.
        button->setChecked(panel_.outputStatus(o) == 1);
    });
    if (pressOutput(o))
        HoldToRun::adopt(button);
    connect(button, &QPushButton::pressed, this, [this, button, place, o] {
        if (held(o) && hold_)
            hold_->press(button, heldOutput(place, o));
        else
            panel_.pressed(place, o);
    });
    if (release)
        connect(button, &QPushButton::released, this, [this, button] {
            // The mode is not asked again here, so an output pressed in Press mode still gets its
            // release if the mode changed while the finger was down.
            if (hold_)
                hold_->release(button);
        });
}

// Meant to run once, after construction: a second call would connect the handlers again, and one
// click would then act twice.
void IoScreen::IO_init() {
    // 1. Input indicators only show.
    for (QPushButton* b : DIBtn) {
        // Qt ignores setChecked on a button that is not checkable, so setInput depends on this
        // line. Disabling the button keeps a touch from toggling the indicator.
        b->setCheckable(true);
        b->setChecked(false);
        b->setEnabled(false);
    }
    for (QPushButton* b : AIBtn) {
        b->setCheckable(true);
        b->setChecked(false);
        b->setEnabled(false);
    }
    // 2. I/O page buttons and the teaching tiles.
    for (int n = 1; n <= 32; ++n) {
        const OutputId o{false, n};
        wire(DOBtn[n - 1], Place::Button, o, pressOutput(o));
        tchOutBtn[n - 1]->setCheckable(true);
        wire(tchOutBtn[n - 1], Place::Tile, o, pressOutput(o));
    }
    // Arm outputs pass false for release, so lifting the finger is not connected for them; their
    // press and click still reach the panel.
    for (int n = 1; n <= 4; ++n) {
        const OutputId o{true, n};
        AOBtn[n - 1]->setCheckable(true);
        wire(AOBtn[n - 1], Place::Button, o, false);
        tchAOutBtn[n - 1]->setCheckable(true);
        wire(tchAOutBtn[n - 1], Place::Tile, o, false);
    }
    // 4. Page switching.
    connect(DOExtendOutputPushBtn, &QPushButton::clicked, this,
            &IoScreen::DOExtendOutputPushBtn_clicked);
    DOStackedWidget->setCurrentWidget(DO1to16Widget);
    connect(tchGrprOutBtn_Up, &QPushButton::clicked, this, &IoScreen::IObtn_Up_select);
    connect(tchGrprOutBtn_Down, &QPushButton::clicked, this, &IoScreen::IObtn_Down_select);
    connect(services_->form->actionIOPress, &QAction::triggered, this, &IoScreen::Action_IOPress);
    // The tiles' frames and labels reach the same handlers through the touch routing.
    if (TouchRouter* touch = services_->touch) {
        // The frame stands in for the button as the key of the hold, so the press and both ways of
        // ending it have to name the same tchOutFrame entry. The number comes from the routing and
        // must be 1 to 32.
        touch->hooks.outputPressed = [this](int n) {
            const OutputId o{false, n};
            if (held(o) && hold_)
                hold_->press(tchOutFrame[n - 1], heldOutput(Place::Tile, o));
            else
                panel_.pressed(Place::Tile, o);
        };
        touch->hooks.outputReleased = [this](int n) {
            if (hold_)
                hold_->release(tchOutFrame[n - 1]);
        };
        touch->hooks.outputClicked = [this](int n) {
            // The routing tells release from click by the model; a held output ends either way.
            if (hold_)
                hold_->release(tchOutFrame[n - 1]);
            panel_.clicked(Place::Tile, OutputId{false, n});
            // The touch landed on the frame or label and not on the button, so the button's
            // checked state is set here by hand.
            tchOutBtn[n - 1]->setChecked(panel_.outputStatus(OutputId{false, n}) == 1);
        };
        touch->hooks.armOutputPressed = [this](int n) {
            panel_.pressed(Place::Tile, OutputId{true, n});
        };
        touch->hooks.armOutputClicked = [this](int n) {
            panel_.clicked(Place::Tile, OutputId{true, n});
            tchAOutBtn[n - 1]->setChecked(panel_.outputStatus(OutputId{true, n}) == 1);
        };
    }

    // Nothing read yet.
    setStatesCurrent(false);
}

// Maps a place and an output to its button. The number is used as an index directly, so it must be
// 1 to 32, or 1 to 4 for an arm output.
QPushButton* IoScreen::control(Place place, OutputId o) const {
    const auto i = static_cast<std::size_t>(o.n - 1);
    if (o.arm)
        return place == Place::Tile ? tchAOutBtn[i] : AOBtn[i];
    return place == Place::Tile ? tchOutBtn[i] : DOBtn[i];
}

void IoScreen::setLook(Place place, OutputId output, Look look) {
    QPushButton* b = control(place, output);
    b->setStyleSheet(styleFor(place, look));
    // The checked flag follows the reported status and not the look, so a preview can show a state
    // the output does not have yet.
    b->setChecked(panel_.outputStatus(output) == 1);
    b->setProperty("look", QString::fromLatin1(lookName(look)));
}

void IoScreen::setInput(int n, bool on) {
    // Numbers outside 1 to 16 are dropped; setArmInput does the same outside 1 to 8.
    if (n >= 1 && n <= 16)
        DIBtn[n - 1]->setChecked(on);
}

void IoScreen::setArmInput(int n, bool on) {
    if (n >= 1 && n <= 8)
        AIBtn[n - 1]->setChecked(on);
}

// Switches the tile and the I/O page button together, so an output cannot be locked in one place
// and usable in the other.
void IoScreen::setOutputEnabled(int n, bool enabled) {
    tchOutBtn[n - 1]->setEnabled(enabled);
    DOBtn[n - 1]->setEnabled(enabled);
}

// Writes the name into the table and onto the tile. Each table holds 16 outputs in two rows of
// eight, at rows 0 and 3. Output 21 gives i = 4 and lands in DOTable_2 at row 0, column 4; output
// 28 gives i = 11 and lands at row 3, column 3.
void IoScreen::setOutputLabel(int n, const std::string& text) {
    const QString t = QString::fromStdString(text);
    QTableWidget* table = n <= 16 ? DOTable_1 : DOTable_2;
    const int i = (n - 1) % 16;
    const int row = i < 8 ? 0 : 3;
    const int column = i % 8;
    // A cell that was never filled has no item and gets a new one, which the table then owns.
    if (QTableWidgetItem* item = table->item(row, column))
        item->setText(t);
    else
        table->setItem(row, column, new QTableWidgetItem(t));
    tchOutLbl[n - 1]->setText(t);
}

void IoScreen::setStatus(const std::string& text) {
    services_->status.show(QString::fromStdString(text));
}

void IoScreen::setStatesCurrent(bool current) {
    for (QWidget* area : staleAreas) {
        area->setProperty("statesCurrent", current);
        if (current) {
            // The widget owns its effect, so setting null also deletes the grey one.
            area->setGraphicsEffect(nullptr);
        } else if (!area->graphicsEffect()) {
            // Added just when the area has no effect yet, so repeated reports of outdated states
            // do not build a new one each time.
            auto* grey = new QGraphicsOpacityEffect(area);
            grey->setOpacity(0.4);
            area->setGraphicsEffect(grey);
        }
    }
}

void IoScreen::addHistory(const std::string& entry) {
    services_->history.add(QString::fromStdString(entry));
}

bool IoScreen::ask(const std::string& title, const std::string& text) {
    return services_->messages.ask(QString::fromStdString(title), QString::fromStdString(text));
}

void IoScreen::message(const std::string& title, const std::string& text) {
    services_->messages.ok(QString::fromStdString(title), QString::fromStdString(text));
}

void IoScreen::setPressEntry(bool on) {
    QAction* a = services_->form->actionIOPress;
    // setChecked on an action emits toggled but not triggered, so showing the mode here does not
    // run Action_IOPress again.
    a->setChecked(on);
    a->setIcon(forms::icon(on ? QStringLiteral("../image/IO/IO_Toggle_On.png")
                              : QStringLiteral("../image/IO/IO_Toggle_Off.png")));
    a->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

void IoScreen::Action_IOPress() {
    panel_.Action_IOPress(check_pendant_connection);
}

void IoScreen::setModel(const QString& code) {
    // The model has to be stored first, because match_IOType takes no argument and works from what
    // io_ holds.
    io_.model = code.toStdString();
    io_.match_IOType();
}

void IoScreen::DOExtendOutputPushBtn_clicked() {
    // The button flips between two pages, and its text names the page now shown. Any page other
    // than the first leads back to outputs 1 to 16.
    if (DOStackedWidget->currentWidget() == DO1to16Widget) {
        DOStackedWidget->setCurrentWidget(DO17to32Widget);
        showText(DOExtendOutputPushBtn,
                 QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Extended Output 17~32")));
    } else {
        DOStackedWidget->setCurrentWidget(DO1to16Widget);
        showText(DOExtendOutputPushBtn,
                 QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Extended Output 1~16")));
    }
}

void IoScreen::showOutputPage() {
    // The page number indexes tchPages directly and must stay within 0 to 4: the first four are
    // digital output pages, the last is the arm output page.
    Tch_IO_Control->setCurrentWidget(tchPages[static_cast<std::size_t>(tchOutPage_CHECK)]);
}

void IoScreen::IObtn_Up_select() {
    // nextOutputPage decides the step from the current page, with false for up and true for down.
    // The model is looked at on each press, so a newly identified robot counts from the next step.
    tchOutPage_CHECK = nextOutputPage(tchOutPage_CHECK, isHuv(io_.model), false);
    showOutputPage();
}

void IoScreen::IObtn_Down_select() {
    tchOutPage_CHECK = nextOutputPage(tchOutPage_CHECK, isHuv(io_.model), true);
    showOutputPage();
}

}  // namespace pendant
