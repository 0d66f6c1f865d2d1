/*
 * Moves the robot while a jog button is held, or by one fixed step, and stops it however the press
 * ends. Teach_jog_ready reads the start position and begins a press; the motion thread in run()
 * then takes the motion permission and feeds segments through rbmotion and sendSegment, or watches
 * a step in stepPass. Ending a press runs stopPress, which sends the abort; for a jog, finishJog
 * aborts again and gives the permission back. send_ guards the current jog and orders its segments
 * against the abort, so press.end() must not be called with it held.
 */
#include "motion/Jog.h"

#include <QtGlobal>
#include <cmath>
#include <cstdio>

#include "base/Log.h"
#include "base/Worker.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"

namespace pendant {

namespace {

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The step label as the form shows it: "0.01", "0.1", "1.0", "10.0".
std::string stepText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    std::string t = buf;
    // "%g" drops trailing zeros: 0.01 prints complete, while 10 prints as "10" and becomes "10.0"
    // here.
    if (t.find('.') == std::string::npos)
        t += ".0";
    return t;
}

// The error table's message; the client's own failure (no reply, connection lost) has none.
std::string refusalText(const Results& r) {
    if (r.isClientFailure() || r.isBareFalse())
        return QT_TRANSLATE_NOOP("pendant", "No reply from the controller\n(jog stopped)");
    return commandErrorText(r);
}

// Item 0 of the reply is skipped; the pose is in items 1 to 6, the posture in 7 and the flag in 8.
// The _mt replies have three more items before the auxiliary axes, so those are read from 12 to 15
// there and from 9 to 12 otherwise. Fields not read here, such as the joints, keep what s brought
// in.
JogStart poseFrom(const Results& r, bool mt, JogStart s) {
    for (size_t i = 0; i < 6; ++i)
        s.pose[i] = r.real(1 + i);
    s.posture = static_cast<int>(r.integer(7));
    s.flag = static_cast<int>(r.integer(8, 1));
    const size_t auxAt = mt ? 12 : 9;
    for (size_t i = 0; i < 4; ++i)
        s.aux[i] = r.real(auxAt + i);
    return s;
}

// The status label's text when a jog ends by something other than its button.
const char* jogStopText(PressEnd why) {
    // Null means that this ending has no text of its own: stopPress then leaves the label alone,
    // which keeps the refusal text that stopFromThread or sendSegment wrote just before ending the
    // press.
    switch (why) {
        case PressEnd::ScreenSilent:
            return "JOG STOP";
        case PressEnd::ConnectionCut:
            return QT_TRANSLATE_NOOP("pendant", "Command connection lost\n(jog stopped)");
        case PressEnd::ControllerStall:
            return QT_TRANSLATE_NOOP("pendant", "No reply from the controller\n(jog stopped)");
        case PressEnd::LinkLost:
            return QT_TRANSLATE_NOOP("pendant", "No command channel");
        default:
            return nullptr;
    }
}

// The stop's abortm: answered quickly or the connection is dropped (which a controller
// takes as an abort of its own).
constexpr double kAbortReplySeconds = 0.5;

}  // namespace

// ---- permission -------------------------------------------------------------------------

std::optional<unsigned> Permission::take(Robot& rb, std::optional<unsigned> only) {
    // Held across the command as well, so a give() on another thread cannot release the permission
    // between this thread's count and its acquisition.
    std::lock_guard<std::mutex> g(m_);
    // A caller bound to one connection gets nothing once the channel has moved on to another
    // session.
    if (only && rb.session() != *only)
        return std::nullopt;
    // Already held on this open connection: one more holder is counted and no command goes out.
    // Each successful take therefore needs one give with the session it returned.
    if (holders_ > 0 && session_ && *session_ == rb.session() && rb.isOpen()) {
        ++holders_;
        return session_;
    }
    unsigned on = 0;
    Robot::Call call;
    // The connection may be replaced between the checks above and the command, so the session is
    // taken from the call that really ran, not from rb.session().
    call.ranOn = &on;
    call.session = only;
    Results r;
    try {
        r = rb.run("acq_permission", {}, call);
    } catch (const RobotError& e) {
        LOG_WARNING("acq_permission: {}", e.what());
        return std::nullopt;
    }
    if (!r.ok()) {
        LOG_WARNING("acq_permission refused: {}", r.json().dump());
        return std::nullopt;
    }
    // Holders of an earlier session went with it. With two holders on session 4 and a new take on
    // session 5 the count restarts and ends at 1; the late give() calls for session 4 then change
    // nothing.
    if (!session_ || *session_ != on)
        holders_ = 0;
    session_ = on;
    ++holders_;
    return on;
}

// Gives back one take. With a jog and a speed change both holding, the first give lowers the count
// from 2 to 1 and sends nothing; the second reaches 0 and sends rel_permission, bound to the
// session it was acquired on.
void Permission::give(Robot& rb, unsigned session) {
    std::lock_guard<std::mutex> g(m_);
    if (!session_ || *session_ != session || holders_ == 0)
        return;  // it went with its connection
    if (--holders_ > 0)
        return;
    Robot::Call call;
    call.session = session;
    try {
        rb.run("rel_permission", {}, call);
    } catch (const RobotError&) {
        // The connection is gone and the permission with it.
    }
}

// After a lost connection this can still count its holders, until the next successful take on a
// new session resets them.
int Permission::holders() const {
    std::lock_guard<std::mutex> g(m_);
    return holders_;
}

// ---- the ports --------------------------------------------------------------------------

void jog::JogPort::set(JogPanel* p) {
    // Waits for a call that holds the lock, such as a status from the motion thread, to leave the
    // old panel. With a null panel the port's calls do nothing.
    std::lock_guard<std::mutex> g(m_);
    p_ = p;
}
void jog::JogPort::status(const std::string& text) {
    std::lock_guard<std::mutex> g(m_);
    if (JogPanel* p = p_)
        p->status(text);
}
void jog::JogPort::covers(bool shown) {
    std::lock_guard<std::mutex> g(m_);
    if (JogPanel* p = p_)
        p->covers(shown);
}
void jog::JogPort::alarm() {
    JogPanel* p = nullptr;
    {
        // The lock covers only the copy of the pointer; held during the buzzer, it would block a
        // status text or a cover change for that long.
        std::lock_guard<std::mutex> g(m_);
        p = p_;
    }
    // The buzzer takes a while and touches no widget.
    if (p)
        p->alarm();
}
void jog::JogPort::history(const std::string& entry) {
    std::lock_guard<std::mutex> g(m_);
    if (JogPanel* p = p_)
        p->history(entry);
}
void jog::JogPort::errorBox(const std::string& text) {
    // No lock around the box: a status from the motion thread would otherwise wait on m_ until the
    // box returns. The other calls below that skip the lock follow the same pattern.
    if (JogPanel* p = p_)
        p->errorBox(text);
}
void jog::JogPort::slider(int minimum, int maximum, int pageStep, int value) {
    if (JogPanel* p = p_)
        p->slider(minimum, maximum, pageStep, value);
}
void jog::JogPort::pchValue(const std::string& text) {
    if (JogPanel* p = p_)
        p->pchValue(text);
}
void jog::JogPort::stepLook(bool step) {
    if (JogPanel* p = p_)
        p->stepLook(step);
}
void jog::JogPort::stepButtonEnabled(bool enabled) {
    if (JogPanel* p = p_)
        p->stepButtonEnabled(enabled);
}
void jog::JogPort::linearChecked(bool linear) {
    if (JogPanel* p = p_)
        p->linearChecked(linear);
}
void jog::JogPort::linearEnabled(bool enabled) {
    if (JogPanel* p = p_)
        p->linearEnabled(enabled);
}
void jog::JogPort::auxMoveState(const std::string& text) {
    if (JogPanel* p = p_)
        p->auxMoveState(text);
}
bool jog::JogPort::askYesNo(const std::string& title, const std::string& text) {
    JogPanel* p = p_;
    // Without a panel the answer is no, so a question that cannot be shown does not count as
    // agreed.
    return p && p->askYesNo(title, text);
}
void jog::JogPort::showOk(const std::string& title, const std::string& text) {
    if (JogPanel* p = p_)
        p->showOk(title, text);
}

void jog::MovePort::set(MoveView* v) {
    // The same scheme as in JogPort: calls that take the lock are finished with the old view
    // before it is replaced.
    std::lock_guard<std::mutex> g(m_);
    v_ = v;
}
void jog::MovePort::status(const std::string& text) {
    std::lock_guard<std::mutex> g(m_);
    if (MoveView* v = v_)
        v->status(text);
}
void jog::MovePort::alarm() {
    MoveView* v = nullptr;
    {
        std::lock_guard<std::mutex> g(m_);
        v = v_;
    }
    if (v)
        v->alarm();
}
void jog::MovePort::history(const std::string& entry) {
    std::lock_guard<std::mutex> g(m_);
    if (MoveView* v = v_)
        v->history(entry);
}
void jog::MovePort::armed(TwoStage button, bool armed) {
    std::lock_guard<std::mutex> g(m_);
    if (MoveView* v = v_)
        v->armed(button, armed);
}
void jog::MovePort::selectRow(int r) {
    std::lock_guard<std::mutex> g(m_);
    if (MoveView* v = v_)
        v->selectRow(r);
}
void jog::MovePort::notice(const std::string& title, const std::string& text) {
    std::lock_guard<std::mutex> g(m_);
    if (MoveView* v = v_)
        v->notice(title, text);
}
TargetFields jog::MovePort::targetFields() {
    MoveView* v = v_;
    // Without a view the caller gets default-constructed fields, not an error.
    return v ? v->targetFields() : TargetFields{};
}
void jog::MovePort::errorBox(const std::string& text) {
    if (MoveView* v = v_)
        v->errorBox(text);
}
void jog::MovePort::showOk(const std::string& title, const std::string& text) {
    if (MoveView* v = v_)
        v->showOk(title, text);
}
bool jog::MovePort::askYesNo(const std::string& title, const std::string& text) {
    MoveView* v = v_;
    return v && v->askYesNo(title, text);
}
void jog::MovePort::showJoints(const std::array<double, 8>& j, int count) {
    if (MoveView* v = v_)
        v->showJoints(j, count);
}
void jog::MovePort::showPose(const std::array<double, 6>& pose, int posture, int flag,
                             long long counter, const std::array<double, 4>& aux, bool aux8) {
    if (MoveView* v = v_)
        v->showPose(pose, posture, flag, counter, aux, aux8);
}
void jog::MovePort::rollback() {
    if (MoveView* v = v_)
        v->rollback();
}
void jog::MovePort::pathPage() {
    if (MoveView* v = v_)
        v->pathPage();
}
int jog::MovePort::currentRow() {
    MoveView* v = v_;
    // -1 stands for no row when there is no view.
    return v ? v->currentRow() : -1;
}

// ---- construction -----------------------------------------------------------------------

void jogSetUp(Robot& rb, double speed, const std::function<void()>& permissionPause) {
    // A thrown error counts as a refusal here, so the loop below handles both by trying again.
    auto acquire = [&rb] {
        try {
            return rb.acq_permission().ok();
        } catch (const RobotError& e) {
            LOG_WARNING("acq_permission: {}", e.what());
            return false;
        }
    };
    bool got = acquire();
    // Blocks until the controller grants the permission; there is no limit on the tries. The first
    // retry comes at once, and the pause follows each retry, also the one that succeeds.
    while (!got) {
        LOG_WARNING("Fail to acquire permission!");
        got = acquire();
        if (permissionPause)
            permissionPause();
        else
            sleepMs(1000);
    }
    LOG_INFO("Success Acquire Permission");
    try {
        rb.asyncm(1);
        rb.passm(1);
        rb.changetool(0);
        rb.slspeed(speed);
        rb.rel_permission();
        // Recorded last: if one of the commands above throws, the session stays unmarked and the
        // jog constructor runs the set-up again on that connection.
        motionState().jog_set_up_session = rb.session();
    } catch (const RobotError& e) {
        LOG_WARNING("jog set-up: {}", e.what());
    }
}

jog::jog(JogOptions options)
    : options_(std::move(options)),
      buttons(*this, movePort_),
      moves(*this, movePort_, buttons),
      path(*this, movePort_, buttons, list),
      press([this](PressEnd why, unsigned long long n) { stopPress(why, n); },
            [this] { return channel(); }, options_.threads) {
    // The default must be in place before the set-up and the thread below; until then channel()
    // falls back to motionState().rb() by itself.
    if (!options_.channel)
        options_.channel = [] { return motionState().rb(); };
    if (!options_.permissionPause)
        options_.permissionPause = [] { sleepMs(1000); };
    for (auto& c : buttons.button_cnt)
        c = 0;
    // A two-stage button that disarms takes the interlock back to Motion::None, whichever button
    // it was.
    buttons.onDisarm = [this](TwoStage b) {
        thread_flag.disarmed();
        (void)b;
    };
    if (auto rb = channel()) {
        // Start-up may have done it already on this connection, off the screen's thread.
        if (motionState().jog_set_up_session.load() != rb->session())
            jogSetUp(*rb, move_pose_spd.load(), options_.permissionPause);
    }
    // Started last, because its first pass already uses the ports, the buttons, the press and the
    // channel.
    if (options_.threads)
        thread_ = OwnedWorker("motion", [this] { run(); });
}

jog::~jog() {
    // The order matters: the press ends first, so that its stop goes out while the channel is
    // open; then the motion thread is told to quit and joined; the connection closes after that,
    // when no pass can still be sending on it.
    press.end(PressEnd::WindowClosed);
    {
        std::lock_guard<std::mutex> g(wakeMutex_);
        quit_ = true;
    }
    wakeCv_.notify_all();
    thread_.join();
    if (auto rb = channel())
        rb->close();
}

void jog::attach(JogPanel* panel) {
    jogPort_.set(panel);
}

void jog::attach(MoveView* view) {
    movePort_.set(view);
}

std::shared_ptr<Robot> jog::channel() const {
    return options_.channel ? options_.channel() : motionState().rb();
}

// The steady clock does not follow changes of the wall clock, so the disarm ticks keep their
// spacing when the time is set.
long long jog::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void jog::wake() {
    {
        // The flag is kept under the mutex, so a wake that arrives during a pass is not lost:
        // run() sees woken_ before it waits and goes straight into another pass.
        std::lock_guard<std::mutex> g(wakeMutex_);
        woken_ = true;
    }
    wakeCv_.notify_all();
}

void jog::run() {
    // Each round makes one pass and then sleeps for the time the pass asked for, or without limit
    // when it asked for none; a wake or quit_ ends the sleep early.
    for (;;) {
        std::optional<std::chrono::milliseconds> next;
        try {
            next = motionPass();
        } catch (const std::exception& e) {
            LOG_WARNING("motion thread: {}", e.what());
            // An exception must not end the thread, which still owes aborts and permissions; the
            // pass is tried again after 10 ms.
            next = std::chrono::milliseconds(10);
        }
        std::unique_lock<std::mutex> g(wakeMutex_);
        if (quit_)
            return;
        if (!woken_) {
            if (next)
                wakeCv_.wait_for(g, *next, [this] { return quit_ || woken_; });
            else
                wakeCv_.wait(g, [this] { return quit_ || woken_; });
        }
        woken_ = false;
        if (quit_)
            return;
    }
}

// One round of work for whatever the interlock names. Returns the longest wait until the next
// pass, or nothing when only a wake() can bring more work.
std::optional<std::chrono::milliseconds> jog::motionPass() {
    using std::chrono::milliseconds;
    ++passes_;
    std::optional<milliseconds> next;
    // Keeps the shortest wait asked for: a tick due in 400 ms and a step poll in 10 ms give 10 ms.
    auto sooner = [&next](milliseconds m) {
        if (!next || m < *next)
            next = m;
    };
    // The disarm clock, on whole seconds while a button waits for its hold.
    if (buttons.ticking()) {
        const long long now = nowMs();
        if (nextTick_ == 0)
            nextTick_ = now + 1000;
        if (now >= nextTick_) {
            buttons.tick();
            // The next tick is counted from the planned time, not from now, so small delays do not
            // add up: due at 6000 and run at 6010, the next is due at 7000. After a longer gap,
            // such as a pass at 8500, the missed seconds are dropped and the next is due at 9500.
            nextTick_ += 1000;
            if (nextTick_ <= now)
                nextTick_ = now + 1000;
        }
        sooner(milliseconds(std::max<long long>(1, nextTick_ - now)));
    } else {
        nextTick_ = 0;
    }
    switch (thread_flag.current()) {
        case Motion::Jog:
            rbmotion();
            // Asked again after rbmotion, which may itself have ended the press; polling then
            // stops.
            if (jogRunning())
                sooner(milliseconds(kJogPassMs));
            break;
        case Motion::Step:
            stepPass();
            if (press.live())
                sooner(milliseconds(10));
            break;
        case Motion::Cycle:
        case Motion::PathStep:
            path.pass();
            if (press.live())
                sooner(milliseconds(50));
            break;
        default:
            break;
    }
    {
        // jog_ and the press are compared under send_, since Teach_jog_ready begins a press and
        // fills jog_ under the same lock. An ended jog gets another pass at once, after finishJog
        // has closed it below.
        std::lock_guard<std::mutex> g(send_);
        if (!jog_.stopped && !press.liveAs(jog_.number))
            sooner(milliseconds(0));
    }
    // A jog whose press ended owes its abort and its permission.
    finishJog();
    return next;
}

// ---- speeds, steps, modes ----------------------------------------------------------------

bool jog::jogTabShown() const {
    // One load for the three comparisons, so that a tab change in between cannot mix two tabs.
    const JogTab t = tab_.load();
    return t == JogTab::XY || t == JogTab::Joint || t == JogTab::Aux;
}

// The slider has two meanings. In speed mode p is a percentage that scales the speed constants: 30
// gives 30 % of each. In step mode it is an exponent: p = 2 gives a joint or auxiliary step of
// 0.001 * 100 = 0.1, and p = 3 a Cartesian step of 0.01 * 1000 = 10.
void jog::Change_Jog_Speed(int p) {
    slider_ = p;
    if (!pitch_mode) {
        percent_ = p;
        jog_cp_spd = JOG_CP_SPD * p / 100.0;
        jog_cp_spd_rot = JOG_CP_SPD_ROT * p / 100.0;
        move_cp_spd = MOVE_CP_SPD * p / 100.0;
        move_pose_spd = MOVE_POSE_SPD * p / 100.0;
        jnt_spd = JNT_SPD * p / 100.0;
        if (auto rb = channel()) {
            // Without the permission the new speeds stay in the fields but are not sent to the
            // controller. While a jog holds the permission on this session, this take adds a
            // holder, so the give below does not release it under the jog.
            if (const auto s = permission.take(*rb)) {
                Robot::Call call;
                call.session = *s;
                try {
                    // Models picked by jogHalfSpeedModel are sent a quarter of move_pose_spd; the
                    // field itself keeps the unreduced value.
                    rb->run("slspeed",
                            {jogHalfSpeedModel(motionState().modelname()) ? move_pose_spd * 0.25
                                                                          : move_pose_spd.load()},
                            call);
                } catch (const RobotError& e) {
                    LOG_WARNING("slspeed: {}", e.what());
                }
                permission.give(*rb, *s);
            }
        }
        jogPort_.pchValue(std::to_string(p));
        return;
    }
    const double v = std::pow(10.0, p);
    double step = 0;
    if (mode == MODE_JNTMOVE)
        step = steps.pitch_jnt = 0.001 * v;
    else if (tab_ == JogTab::Aux)
        step = steps.pitch_aux = 0.001 * v;
    else
        step = steps.pitch_cp = 0.01 * v;
    jogPort_.pchValue(stepText(step));
}

void jog::Teach_spdradiobutton_clicked(bool stepChecked) {
    if (stepChecked) {
        // The choice is remembered on the jog tabs alone. The move-to and path-check tabs force
        // speed mode through this method, and without this test that would erase the step mode to
        // return to.
        if (jogTabShown())
            last_pitch_mode = true;
        pitch_mode = true;
        jogPort_.stepLook(true);
        int maximum = 4;
        double step = steps.pitch_jnt;
        double base = 0.001;
        if (mode != MODE_JNTMOVE && tab_ == JogTab::Aux) {
            step = steps.pitch_aux;
        } else if (mode != MODE_JNTMOVE) {
            maximum = 3;
            step = steps.pitch_cp;
            base = 0.01;
        }
        // The inverse of the exponent in Change_Jog_Speed: a joint step of 0.1 over the base 0.001
        // is 100, so the slider goes to 2. Rounding removes the floating point remainder of log10,
        // and the clamp keeps a step outside the slider's range at its nearest end.
        const double at = std::round(std::log10(step / base) * 1000.0) / 1000.0;
        const int value = std::max(1, std::min(maximum, static_cast<int>(std::lround(at))));
        slider_ = value;
        jogPort_.slider(1, maximum, 1, value);
        jogPort_.pchValue(stepText(step));
        return;
    }
    if (jogTabShown())
        last_pitch_mode = false;
    // Cleared before Change_Jog_Speed below, which would otherwise take the percentage for an
    // exponent of ten.
    pitch_mode = false;
    jogPort_.stepLook(false);
    jogPort_.slider(1, 100, 10, percent_);
    Change_Jog_Speed(percent_);
}

void jog::Teach_coordinate_changed(int /*mode*/, CoordKind kind, JogTab shown) {
    // Set before everything else, because jogTabShown() and the choice of the step field read the
    // new tab.
    tab_ = shown;
    try {
        activateAsyncm();
    } catch (const std::exception& e) {
        LOG_WARNING("activateAsyncm: {}", e.what());
    }
    auto stepButton = [this] {
        // The step button belongs to the jog tabs; the move-to and path-check tabs run in
        // speed mode only, also when a coordinate radio is clicked there.
        if (!jogTabShown())
            return;
        jogPort_.stepButtonEnabled(true);
        // Entering step mode again, even when it is already on, gives the slider the range and the
        // step of the new kind of coordinate.
        if (last_pitch_mode || pitch_mode)
            Teach_spdradiobutton_clicked(true);
    };
    switch (kind) {
        case CoordKind::XY:
        case CoordKind::Aux:
            mode = MODE_CPMOVE;
            Teach_Activate_Moveto_RadioBtn();
            stepButton();
            break;
        case CoordKind::Joint:
            mode = MODE_JNTMOVE;
            // The argument is read before the call sets moveto_mode to PTP, so the choice in force
            // is the one remembered.
            Teach_Deactivate_RadioBtn(moveto_mode == MOVETO_LIN);
            stepButton();
            break;
        case CoordKind::MoveOrPath:
            jogPort_.stepButtonEnabled(false);
            Teach_spdradiobutton_clicked(false);
            break;
        case CoordKind::Other:
            LOG_INFO("Not Defined Option");
            break;
    }
    // Linear is settled by now, so this only brings the radio button and the auxiliary text into
    // line with moveto_mode.
    Teach_dialradiobutton_clicked(moveto_mode == MOVETO_LIN);
}

void jog::setTab(JogTab t) {
    const CoordKind k = t == JogTab::XY      ? CoordKind::XY
                        : t == JogTab::Joint ? CoordKind::Joint
                        : t == JogTab::Aux   ? CoordKind::Aux
                                             : CoordKind::MoveOrPath;
    Teach_coordinate_changed(1, k, t);
}

// The variant that changes only the motion mode and the Linear choice; the tab, the slider and the
// step button stay as they are.
void jog::Teach_coordinate_changed_2(CoordKind kind) {
    if (kind == CoordKind::Joint) {
        Teach_Deactivate_RadioBtn(moveto_mode == MOVETO_LIN);
        mode = MODE_JNTMOVE;
    } else if (kind == CoordKind::XY || kind == CoordKind::Aux) {
        Teach_Activate_Moveto_RadioBtn();
        mode = MODE_CPMOVE;
    }
    Teach_dialradiobutton_clicked_2(moveto_mode == MOVETO_LIN);
}

void jog::Teach_Activate_Moveto_RadioBtn() {
    // The memory restores the choice the joint kind took away; a choice still in force
    // (Linear allowed all along) stays.
    const bool linear = linearAllowed_ ? moveto_mode == MOVETO_LIN : last_radiobtn == 0;
    linearAllowed_ = true;
    jogPort_.linearEnabled(true);
    moveto_mode = linear ? MOVETO_LIN : MOVETO_PTP;
    jogPort_.linearChecked(linear);
}

void jog::Teach_Deactivate_RadioBtn(bool pairLinear) {
    // Only a pair that could show Linear has a choice to remember.
    if (linearAllowed_)
        last_radiobtn = pairLinear ? 0 : 1;
    linearAllowed_ = false;
    moveto_mode = MOVETO_PTP;
    jogPort_.linearChecked(false);
    jogPort_.linearEnabled(false);
}

void jog::Teach_dialradiobutton_clicked_check() {
    if (!linearAllowed_) {
        // A disabled button cannot be clicked; a stray call changes nothing.
        Teach_dialradiobutton_clicked(false);
        return;
    }
    // The question arises only with auxiliary axes. A no, which is also what a missing panel
    // answers, selects the move without them, and the choice stays in linear_move_without_aux for
    // later Linear selections.
    if (motionState().use_aux) {
        if (!jogPort_.askYesNo(
                QT_TRANSLATE_NOOP("pendant", "Linear choice first"),
                QT_TRANSLATE_NOOP("pendant", "Are you sure? (Robot + Auxiliary Axes)"))) {
            jogPort_.showOk(QT_TRANSLATE_NOOP("pendant", "Linear choice second"),
                            QT_TRANSLATE_NOOP("pendant", "Are you sure? (Robot Only)"));
            linear_move_without_aux = true;
            jogPort_.auxMoveState("Robot Only");
        } else {
            linear_move_without_aux = false;
            jogPort_.auxMoveState("Robot + Auxiliary Axes");
        }
    } else {
        jogPort_.auxMoveState("");
    }
    moveto_mode = MOVETO_LIN;
    jogPort_.linearChecked(true);
}

void jog::Teach_dialradiobutton_clicked(bool linear) {
    // Linear cannot be forced while the joint kind has it disabled; such a call ends as PTP. No
    // question is asked here: the text shows the answer given last.
    linear = linear && linearAllowed_;
    moveto_mode = linear ? MOVETO_LIN : MOVETO_PTP;
    jogPort_.linearChecked(linear);
    if (linear) {
        if (motionState().use_aux)
            jogPort_.auxMoveState(linear_move_without_aux ? "Robot Only"
                                                          : "Robot + Auxiliary Axes");
        return;
    }
    jogPort_.auxMoveState("");
}

// Takes the permission for this single command; with no channel or no permission the controller's
// setting is left alone.
void jog::activateAsyncm() {
    auto rb = channel();
    if (!rb)
        return;
    const auto s = permission.take(*rb);
    if (!s)
        return;
    Robot::Call call;
    call.session = *s;
    try {
        rb->run("asyncm", {1}, call);
    } catch (const RobotError& e) {
        LOG_WARNING("asyncm: {}", e.what());
    }
    permission.give(*rb, *s);
}

// ---- position and history ----------------------------------------------------------------

bool jog::get_position() {
    auto rb = channel();
    if (!rb)
        return false;
    const bool aux = motionState().use_aux;
    // The _mt reading is tried first and the plain one serves as the fallback; mt then tells
    // poseFrom which layout it gets.
    Results pose = aux ? rb->markx_mt() : rb->mark_mt();
    bool mt = true;
    if (!pose.ok()) {
        pose = aux ? rb->markx() : rb->mark();
        mt = false;
    }
    const Results joints = aux ? rb->jmarkx() : rb->jmark();
    if (!pose.ok() || !joints.ok())
        return false;
    JogStart s = poseFrom(pose, mt, JogStart{});
    for (size_t i = 0; i < 8; ++i)
        s.joints[i] = joints.real(1 + i);
    // The reading is done before locking, since it waits for replies and the abort needs send_.
    // The new start is stored whole, and after a failed reading the old one stays.
    std::lock_guard<std::mutex> lock(send_);
    start = s;
    return true;
}

void jog::set_jog_History(const std::string& a, const std::string& b, const std::string& c) {
    jogPort_.history(a + " " + b + " " + c);
}

// ---- presses ------------------------------------------------------------------------------

bool jog::pressOver(const Interlock::Ticket& t) const {
    // The first test tells a press that is over from one still to begin. With press.number() at 7
    // and a ticket for 8, press 8 is not live yet, but not over either; once the number reaches 8,
    // not being live means it has ended.
    return press.number() >= t.press && !press.liveAs(t.press);
}

unsigned long long jog::beginPress(Motion m, std::atomic<unsigned long long>* number) {
    // One press at a time: a new one ends the one live, as the screen would, and begins
    // after its stop.
    press.end(PressEnd::AnotherPress);
    press.settle();
    // The state carries the number the press is about to get: a pass that runs before
    // begin() finds that press not yet begun and leaves the state alone.
    const unsigned long long next = press.number() + 1;
    switch (m) {
        case Motion::Jog:
            thread_flag.jogPressed(next);
            break;
        case Motion::Step:
            thread_flag.stepPressed(next);
            break;
        case Motion::Move:
            thread_flag.movePressed(next);
            break;
        case Motion::Cycle:
            thread_flag.cycleHeld(next);
            break;
        case Motion::PathStep:
            thread_flag.pathStepHeld(next);
            break;
        case Motion::None:
            break;
    }
    // The kind first: a stop that comes at once must find it.
    setKind(press.number() + 1, m);
    // Stored before begin() for the same reason: the caller's record must already match when the
    // first pass or a stop looks at it.
    if (number)
        *number = press.number() + 1;
    const unsigned long long n = press.begin();
    wake();
    return n;
}

// A small ring indexed by press number: an entry holds until as many later presses as the ring has
// slots have begun, which lets a late stop still find the kind of its own press.
void jog::setKind(unsigned long long number, Motion m) {
    kinds_[number % kinds_.size()] = m;
}

Motion jog::kindOf(unsigned long long number) const {
    return kinds_[number % kinds_.size()].load();
}

// The stop of press `number`, called by Hold when it ends. It acts on the recorded kind and not on
// the interlock, which may have been cleared or set for the next press by then.
void jog::stopPress(PressEnd why, unsigned long long number) {
    switch (kindOf(number)) {
        case Motion::Jog: {
            if (const char* text = jogStopText(why)) {
                motionState().flag_stsmsg = true;
                jogPort_.status(text);
            }
            auto rb = channel();
            // Waits for a segment being sent to get its reply. Later segments find the press no
            // longer live under the same lock, so none of this jog follows the abort.
            std::lock_guard<std::mutex> lock(send_);
            if (rb) {
                try {
                    // Not bound to a session and sent without taking the permission first, so that
                    // nothing delays it. A failure is only logged; finishJog aborts a second time.
                    rb->run("abortm", {}, Robot::Call{std::nullopt, kAbortReplySeconds, nullptr});
                } catch (const std::exception& e) {
                    LOG_WARNING("jog abortm: {}", e.what());
                }
            }
            break;
        }
        case Motion::Step:
            if (auto rb = channel()) {
                try {
                    rb->run("abortm", {}, Robot::Call{std::nullopt, kAbortReplySeconds, nullptr});
                } catch (const std::exception& e) {
                    LOG_WARNING("step abortm: {}", e.what());
                }
            }
            break;
        case Motion::Move:
            moves.stop(why);
            thread_flag.finished(Motion::Move);
            break;
        case Motion::Cycle:
        case Motion::PathStep:
            path.stop(why);
            break;
        case Motion::None:
            break;
    }
    // The motion thread may be in a long wait; it has to finish the jog or clear the interlock
    // state now.
    wake();
}

void jog::abortWithPermission(const char* what) {
    auto rb = channel();
    if (!rb)
        return;
    try {
        // The abort goes out even when the permission is refused; what was taken is given back
        // afterwards.
        const auto s = permission.take(*rb);
        rb->run("abortm", {}, Robot::Call{std::nullopt, kAbortReplySeconds, nullptr});
        if (s)
            permission.give(*rb, *s);
    } catch (const std::exception& e) {
        LOG_WARNING("{} abortm: {}", what, e.what());
    }
}

// As abortWithPermission, but the permission is taken only on the session the press was pinned to.
// After a reconnect the abort is still sent, without acquiring anything on the new connection.
void jog::abortForPress(const char* what) {
    const auto pinned = press.session();
    if (!pinned) {
        abortWithPermission(what);
        return;
    }
    auto rb = channel();
    if (!rb)
        return;
    try {
        const auto s = permission.take(*rb, *pinned);
        rb->run("abortm", {}, Robot::Call{std::nullopt, kAbortReplySeconds, nullptr});
        if (s)
            permission.give(*rb, *s);
    } catch (const std::exception& e) {
        LOG_WARNING("{} abortm: {}", what, e.what());
    }
}

void jog::confirmPress() {
    press.confirm();
}

// The interlock alone is not enough: its state outlives the press until a motion pass or the stop
// clears it.
bool jog::jogRunning() const {
    const Motion m = thread_flag.current();
    return (m == Motion::Jog || m == Motion::Step) && press.live();
}

void jog::jogPressed(const std::string& kind, int sign, const std::string& axis, bool tool) {
    MotionState& ms = motionState();
    const std::string model = ms.modelname();
    // Unless tp_jog_setting is set, the increments follow the robot model at every press; a model
    // that modelIncrements does not know leaves the current values.
    if (!ms.tp_jog_setting)
        if (auto inc = modelIncrements(model)) {
            ms.xyz_val = inc->xyz;
            ms.rot_val = inc->rot;
            ms.jnt_val = inc->jnt;
        }
    const JogIncrements inc{ms.xyz_val, ms.rot_val, ms.jnt_val};
    const auto d = make_jog_value(model, kind, sign, axis, inc);
    Teach_jog_ready(d, kind == "joint" ? MODE_JNTMOVE : MODE_CPMOVE, tool);
    set_jog_History("jog", (sign > 0 ? "+" : "-") + axis, "Button Pressed");
}

void jog::Teach_jog_ready(const std::vector<double>& d, int motionMode, bool tool) {
    // A second button while one is held: the first jog ends before the second begins, and
    // its stop is done before anything of the second goes out.
    press.end(PressEnd::AnotherPress);
    press.settle();
    finishJog();
    // Saved so that the release can restore it; the press sets the mode of its button, which need
    // not be that of the tab.
    last_mode = mode.load();
    mode = motionMode;
    if (!get_position()) {
        motionState().flag_stsmsg = true;
        jogPort_.status(QT_TRANSLATE_NOOP("pendant", "Position reading failed"));
        return;
    }
    Change_Jog_Speed();
    MotionState& ms = motionState();
    const bool aux = ms.use_aux;
    JogCase c{ms.modelname(), aux, tool, motionMode};
    if (pitch_mode) {
        stepMove(d, c);
        return;
    }
    std::vector<double> used = d;
    // Without auxiliary axes the command takes six values, so the vector is brought to that
    // length.
    if (!aux)
        used.resize(6);
    {
        std::lock_guard<std::mutex> lock(send_);
        if (motionMode == MODE_JNTMOVE)
            (aux ? jogjntx : jogjnt) = used;
        else
            (aux ? jogposx : jogpos) = used;
        jog_mode = MODE_JOG;
        flag_jog = JOG_MID;
        jog_cnt = 0;
    }
    // The state goes first with the coming number, as in beginPress. That method cannot be used
    // here, since begin() has to run under send_ and its press.end() may lead to stopPress, which
    // locks send_ itself.
    thread_flag.jogPressed(press.number() + 1);
    // Held from begin() until jog_ is complete: a motion pass or a stop arriving in between waits,
    // so it cannot meet the live press with the previous jog's data.
    std::lock_guard<std::mutex> lock(send_);
    setKind(press.number() + 1, Motion::Jog);
    const unsigned long long n = press.begin();
    // The start position is copied into the press, so a later get_position() does not shift the
    // base of this jog's segments.
    jog_ = JogPress{c, used, start, n};
    jog_.stopped = false;
    wake();
}

void jog::Teach_jog_released() {
    // The abort goes first: speeds can wait, the robot cannot.
    const bool continuous = thread_flag.current() == Motion::Jog;
    press.end(PressEnd::Released);
    // Done after the end, when no further segment can count up jog_cnt. A step without a
    // continuous jog skips this and keeps the mode its press set.
    if (continuous || !pitch_mode) {
        mode = last_mode.load();
        jog_cnt = 0;
        flag_jog = JOG_FIRST;
    }
    try {
        Change_Jog_Speed();
    } catch (const RobotError& e) {
        LOG_WARNING("jog release: {}", e.what());
    }
    motionState().flag_stsmsg = false;
    set_jog_History("jog", "Button", "Released");
}

// The release for a press that ended without its button: the same clean-up, but no speed command
// and no history line.
void jog::releaseLost(PressEnd why) {
    const bool continuous = thread_flag.current() == Motion::Jog;
    press.end(why);
    if (continuous || !pitch_mode) {
        mode = last_mode.load();
        jog_cnt = 0;
        flag_jog = JOG_FIRST;
    }
    motionState().flag_stsmsg = false;
}

void jog::stepMove(const std::vector<double>& d, const JogCase& c) {
    auto rb = channel();
    if (!rb)
        return;
    MotionState& ms = motionState();
    const auto s = stepVector(c, d, steps);
    JogStart at;
    {
        std::lock_guard<std::mutex> lock(send_);
        at = start;
    }
    const JogCommand cmd = stepCommand(c, s, at, steps, ms.near_singular);
    // Taken before the press begins, so a refusal leaves no press to stop. It is needed just until
    // the step command has been answered.
    const auto session = permission.take(*rb);
    if (!session) {
        ms.flag_stsmsg = true;
        jogPort_.status(QT_TRANSLATE_NOOP("pendant", "Motion permission refused"));
        return;
    }
    // The step is a press too: its release before the step ends stops it.
    const unsigned long long n = beginPress(Motion::Step);
    // From here stepPass has a session to query; until the pin it returns without asking.
    press.pin(*session);
    Results r;
    Robot::Call call;
    call.session = *session;
    try {
        r = rb->run(cmd.name, cmd.args, call);
    } catch (const ConnectionGone&) {
        permission.give(*rb, *session);
        press.end(PressEnd::ConnectionCut);
        return;
    }
    permission.give(*rb, *session);
    ms.flag_stsmsg = true;
    const bool joint = c.mode == MODE_JNTMOVE;
    if (r.ok()) {
        // A false ret_ flag reports its limit. The command was accepted in these cases too, so the
        // press stays live and stepPass goes on watching it.
        if (!ms.ret_singular)
            jogPort_.status(joint ? "Singular Point"
                                  : QT_TRANSLATE_NOOP("pendant", "Close to Singular Point"));
        else if (!ms.ret_anglimit)
            jogPort_.status(QT_TRANSLATE_NOOP("pendant", "Angle Limit"));
        else if (!ms.ret_spdlimit)
            jogPort_.status(QT_TRANSLATE_NOOP("pendant", "Speed Limit"));
        else {
            ms.ret_moving = true;
            if (joint)
                ms.ret_jnt_moving = true;
            jogPort_.status("MOVE");
        }
        // The step may be over before this line is reached. Covers shown then might find no later
        // pass to remove them, so the press is asked again first.
        if (press.liveAs(n) && jogTabShown()) {
            jogPort_.covers(true);
            ms.pitch_disabled = true;
        }
    } else {
        press.end(PressEnd::Refused);
        jogPort_.errorBox(commandErrorText(r));
    }
}

// ---- the motion thread's passes -----------------------------------------------------------

void jog::stepPass() {
    MotionState& ms = motionState();
    // The ticket is read before the press is checked, so the finished() call below clears the
    // state of that press alone and leaves one set meanwhile.
    const Interlock::Ticket ticket = thread_flag.ticket();
    if (!press.live()) {
        if (!pressOver(ticket))
            return;  // not begun yet
        if (ms.pitch_disabled) {
            jogPort_.covers(false);
            ms.pitch_disabled = false;
        }
        thread_flag.finished(ticket);
        return;
    }
    auto rb = channel();
    const auto s = press.session();
    if (!rb || !s)
        return;
    Robot::Call call;
    call.session = *s;
    Results q;
    try {
        q = rb->run("syssts", {5}, call);
    } catch (const ConnectionGone&) {
        press.end(PressEnd::ConnectionCut);
        return;
    }
    // A failed or malformed reply does not count as complete; the press stays live and the query
    // is repeated on the next pass, 10 ms later.
    if (q.ok() && q.size() >= 2 && q[1].is_number() && q.integer(1) == 0) {
        // The step is complete: its release has nothing to stop.
        press.end(PressEnd::Done);
        if (ms.pitch_disabled) {
            jogPort_.covers(false);
            ms.pitch_disabled = false;
        }
    }
}

void jog::stopFromThread(const std::string& status, PressEnd why) {
    motionState().flag_stsmsg = true;
    // Written before the press ends, so that a text from jogStopText, where the reason has one,
    // comes last and stays.
    jogPort_.status(status);
    press.end(why);
}

void jog::finishJog() {
    // Whoever finishes it, the next press begins after its abort and its permission.
    std::lock_guard<std::mutex> finishing(finish_);
    JogPress p;
    {
        std::lock_guard<std::mutex> lock(send_);
        // Marking the jog stopped under send_ makes the rest run once per jog, whether the motion
        // thread or the next press gets here first.
        if (jog_.stopped || press.liveAs(jog_.number))
            return;
        jog_.stopped = true;
        p = jog_;
    }
    thread_flag.finished(Motion::Jog);
    queueFailures_ = 0;
    // A press that ended before its first pass took no permission, so there is nothing to give
    // back or abort again.
    if (!p.started)
        return;
    auto rb = channel();
    permission_flag = 1;
    if (!rb)
        return;
    // The stopping pass: abort again (a segment under way may have followed the first),
    // give the permission back.
    try {
        rb->run("abortm", {}, Robot::Call{std::nullopt, kAbortReplySeconds, nullptr});
    } catch (const std::exception& e) {
        LOG_WARNING("jog abortm: {}", e.what());
    }
    permission.give(*rb, p.session);
}

void jog::rbmotion() {
    JogPress p;
    {
        std::lock_guard<std::mutex> lock(send_);
        // A copy, so that the commands below run without the lock, and a release can send its
        // abort while a query waits for its reply.
        p = jog_;
    }
    if (p.stopped || !press.liveAs(p.number))
        return;
    auto rb = channel();
    if (!rb) {
        stopFromThread(QT_TRANSLATE_NOOP("pendant", "No command channel"), PressEnd::LinkLost);
        return;
    }
    if (!p.started) {
        // Every press takes the permission before its first motion command; a reconnect
        // later never takes it again for this press.
        const auto s = permission.take(*rb);
        if (!s) {
            stopFromThread(QT_TRANSLATE_NOOP("pendant", "Motion permission refused\n(jog stopped)"),
                           PressEnd::Refused);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(send_);
            // The press may have ended while the permission was being acquired. finishJog reads
            // `started` under the same lock: either it sees true and gives the permission back, or
            // it is given back here, but not both.
            if (!press.liveAs(p.number)) {
                permission.give(*rb, *s);
                return;
            }
            jog_.started = true;
            jog_.session = *s;
        }
        press.pin(*s);
        permission_flag = 0;
        Robot::Call call;
        call.session = *s;
        try {
            rb->run("asyncm", {1}, call);
            rb->run("passm", {1}, call);
        } catch (const ConnectionGone&) {
            press.end(PressEnd::ConnectionCut);
            return;
        }
        p.started = true;
        p.session = *s;
    }
    Robot::Call call;
    call.session = p.session;
    Results q;
    try {
        q = rb->run("syssts", {5}, call);
    } catch (const ConnectionGone&) {
        press.end(PressEnd::ConnectionCut);
        return;
    }
    if (!q.ok() || q.size() < 2 || !q[1].is_number()) {
        LOG_WARNING("jog: motion queue query failed: {}", q.json().dump());
        // Only failures in a row count, since a good reply resets the counter; a single lost query
        // lets the jog go on without sending a segment in that pass.
        if (++queueFailures_ >= kQueueFailuresToStop) {
            queueFailures_ = 0;
            stopFromThread(
                QT_TRANSLATE_NOOP("pendant", "Motion queue query failed\n") + refusalText(q),
                PressEnd::Failed);
        }
        return;
    }
    queueFailures_ = 0;
    // A full queue needs nothing now; the next pass asks again. Sending only below the limit keeps
    // few segments waiting when the button is released.
    if (q.integer(1) >= kJogQueueLimit)
        return;
    sendSegment(*rb, p);
}

void jog::sendSegment(Robot& rb, const JogPress& p) {
    MotionState& ms = motionState();
    bool refused = false;
    std::string status;
    {
        // Held from the check through the reply, so the abort in stopPress goes either before the
        // check, which then fails, or after this segment. The port's own lock is taken inside this
        // one, so send_ must not be requested while holding the port's.
        std::lock_guard<std::mutex> lock(send_);
        if (!press.liveAs(p.number))
            return;
        // The segment's number within this press, starting at 1; it goes to jogSegment with the
        // start position, so a number that was not sent is taken back below.
        const int k = ++jog_cnt;
        // One false ret_ flag is enough to have this segment built for low speed.
        const bool low = !ms.ret_singular || !ms.ret_anglimit || !ms.ret_spdlimit;
        const JogSpeeds v{jog_cp_spd, jog_cp_spd_rot, jnt_spd};
        const JogCommand cmd = jogSegment(p.c, p.d, k, p.s, v, low);
        Robot::Call call;
        call.session = p.session;
        Results r;
        try {
            r = rb.run(cmd.name, cmd.args, call);
        } catch (const ConnectionGone&) {
            --jog_cnt;
            // Only noted here: ending the press now would run stopPress, which needs send_, on
            // this same thread.
            status = "gone";
        }
        if (status.empty()) {
            ms.flag_stsmsg = true;
            if (r.ok()) {
                if (!ms.ret_singular)
                    jogPort_.status(
                        QT_TRANSLATE_NOOP("pendant", "Close to Singular Point\n(low speed mode)"));
                else if (!ms.ret_anglimit)
                    jogPort_.status(
                        QT_TRANSLATE_NOOP("pendant", "Close to Angle Limit\n(low speed mode)"));
                else if (!ms.ret_spdlimit)
                    jogPort_.status(QT_TRANSLATE_NOOP("pendant", "Speed Limit\n(low speed mode)"));
                else {
                    ms.ret_moving = true;
                    if (p.c.mode == MODE_JNTMOVE)
                        ms.ret_jnt_moving = true;
                    jogPort_.status("JOG MOVE");
                }
                return;
            }
            status = refusalText(r);
            // Refused means that the controller answered with an error; no reply or a bare false
            // ends the press as Failed, without the buzzer.
            refused = !r.isClientFailure() && !r.isBareFalse();
        }
    }
    if (status == "gone") {
        press.end(PressEnd::ConnectionCut);
        return;
    }
    jogPort_.status(status);
    press.end(refused ? PressEnd::Refused : PressEnd::Failed);
    // The buzzer takes a while; the abort has gone out already.
    if (refused)
        jogPort_.alarm();
}

}  // namespace pendant
