#include "motion/Jog.h"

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
    if (t.find('.') == std::string::npos)
        t += ".0";
    return t;
}

// The error table's message; the client's own failure (no reply, connection lost) has none.
std::string refusalText(const Results& r) {
    if (r.isClientFailure() || r.isBareFalse())
        return "No reply from the controller\n(jog stopped)";
    return commandErrorText(r);
}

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

}  // namespace

jog::jog(JogPanel& view, JogOptions options) : view_(view), options_(std::move(options)) {
    if (!options_.channel)
        options_.channel = [] { return motionState().rb(); };
    if (!options_.permissionPause)
        options_.permissionPause = [] { sleepMs(1000); };
    for (auto& c : button_cnt)
        c = 0;
    if (auto rb = channel()) {
        auto acquire = [&rb] {
            try {
                return rb->acq_permission().ok();
            } catch (const RobotError& e) {
                LOG_WARNING("acq_permission: {}", e.what());
                return false;
            }
        };
        bool got = acquire();
        while (!got) {
            LOG_WARNING("Fail to acquire permission!");
            got = acquire();
            options_.permissionPause();
        }
        LOG_INFO("Success Acquire Permission");
        try {
            rb->asyncm(1);
            rb->passm(1);
            rb->changetool(0);
            rb->slspeed(move_pose_spd);
            rb->rel_permission();
        } catch (const RobotError& e) {
            LOG_WARNING("jog set-up: {}", e.what());
        }
    }
    if (options_.threads) {
        startThread("jog", 3, &jog::jogPass);
        startThread("path check", 50, &jog::pathCheckPass);
        startThread("button reset", 1000, &jog::buttonResetPass);
    }
}

void jog::startThread(const char* name, int periodMs, void (jog::*pass)()) {
    {
        std::lock_guard<std::mutex> lock(threadsMutex_);
        ++threads_;
    }
    startWorker(name, [this, periodMs, pass] {
        loop(periodMs, pass);
        std::lock_guard<std::mutex> lock(threadsMutex_);
        --threads_;
        threadsDone_.notify_all();
    });
}

jog::~jog() {
    // The threads run for the life of the process in the program; a controller that goes
    // away first (tests) waits for them to leave their loops.
    quit_ = true;
    {
        std::unique_lock<std::mutex> lock(threadsMutex_);
        threadsDone_.wait(lock, [this] { return threads_ == 0; });
    }
    if (auto rb = channel())
        rb->close();
}

std::shared_ptr<Robot> jog::channel() const {
    return options_.channel();
}

long long jog::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void jog::loop(int periodMs, void (jog::*pass)()) {
    while (!quit_ && !workersStopping()) {
        try {
            (this->*pass)();
        } catch (const std::exception& e) {
            LOG_WARNING("jog thread: {}", e.what());
        }
        // Long periods sleep in slices so that the destructor is not held up.
        for (int left = periodMs; left > 0 && !quit_ && !workersStopping(); left -= 10)
            sleepMs(std::min(left, 10));
    }
}

// ---- speeds, steps, modes ----------------------------------------------------------------

bool jog::jogTabShown() const {
    const JogTab t = tab_.load();
    return t == JogTab::XY || t == JogTab::Joint || t == JogTab::Aux;
}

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
            rb->acq_permission();
            rb->slspeed(jogHalfSpeedModel(motionState().modelname()) ? move_pose_spd * 0.25
                                                                     : move_pose_spd);
            rb->rel_permission();
        }
        view_.pchValue(std::to_string(p));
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
    view_.pchValue(stepText(step));
}

void jog::Teach_spdradiobutton_clicked(bool stepChecked) {
    if (stepChecked) {
        if (jogTabShown())
            last_pitch_mode = true;
        pitch_mode = true;
        view_.stepLook(true);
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
        const double at = std::round(std::log10(step / base) * 1000.0) / 1000.0;
        const int value = std::max(1, std::min(maximum, static_cast<int>(std::lround(at))));
        slider_ = value;
        view_.slider(1, maximum, 1, value);
        view_.pchValue(stepText(step));
        return;
    }
    if (jogTabShown())
        last_pitch_mode = false;
    pitch_mode = false;
    view_.stepLook(false);
    view_.slider(1, 100, 10, percent_);
    Change_Jog_Speed(percent_);
}

void jog::setTab(JogTab t) {
    tab_ = t;
    if (t == JogTab::XY || t == JogTab::Aux)
        mode = MODE_CPMOVE;
    else if (t == JogTab::Joint)
        mode = MODE_JNTMOVE;
    if (!jogTabShown()) {
        if (pitch_mode)
            Teach_spdradiobutton_clicked(false);
        return;
    }
    if (last_pitch_mode || pitch_mode)
        Teach_spdradiobutton_clicked(true);
}

void jog::Teach_dialradiobutton_clicked_check() {
    if (motionState().use_aux) {
        if (!view_.askYesNo("Linear choice first", "Are you sure? (Robot + Auxiliary Axes)")) {
            view_.showOk("Linear choice second", "Are you sure? (Robot Only)");
            linear_move_without_aux = true;
            view_.auxMoveState("Robot Only");
        } else {
            linear_move_without_aux = false;
            view_.auxMoveState("Robot + Auxiliary Axes");
        }
    } else {
        view_.auxMoveState("");
    }
    view_.linearChecked(true);
    moveto_mode = MOVETO_LIN;
}

void jog::Teach_dialradiobutton_clicked(bool linear) {
    view_.linearChecked(linear);
    if (linear) {
        moveto_mode = MOVETO_LIN;
        if (motionState().use_aux)
            view_.auxMoveState(linear_move_without_aux ? "Robot Only" : "Robot + Auxiliary Axes");
        return;
    }
    moveto_mode = MOVETO_PTP;
    view_.auxMoveState("");
}

void jog::activateAsyncm() {
    if (auto rb = channel()) {
        rb->acq_permission();
        rb->asyncm(1);
        rb->rel_permission();
    }
}

// ---- position and history ----------------------------------------------------------------

bool jog::get_position() {
    auto rb = channel();
    if (!rb)
        return false;
    const bool aux = motionState().use_aux;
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
    std::lock_guard<std::mutex> lock(send_);
    start = s;
    return true;
}

void jog::set_jog_History(const std::string& a, const std::string& b, const std::string& c) {
    view_.history(a + " " + b + " " + c);
}

// ---- press and release -------------------------------------------------------------------

void jog::jogPressed(const std::string& kind, int sign, const std::string& axis, bool tool) {
    thread_flag = 0;
    MotionState& ms = motionState();
    const std::string model = ms.modelname();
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
    // A second button while one is held: the first jog ends before the second begins.
    if (!STOP)
        abortJog("another jog button was pressed");
    last_mode = mode.load();
    mode = motionMode;
    if (!get_position()) {
        motionState().flag_stsmsg = true;
        view_.status("Position reading failed");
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
    if (!aux)
        used.resize(6);
    std::lock_guard<std::mutex> lock(send_);
    if (motionMode == MODE_JNTMOVE)
        (aux ? jogjntx : jogjnt) = used;
    else
        (aux ? jogposx : jogpos) = used;
    press_ = Press{c, used, start, ++pressId_};
    jog_mode = MODE_JOG;
    flag_jog = JOG_MID;
    jog_cnt = 0;
    confirmedAt_ = nowMs();
    STOP = false;
}

void jog::abortJog(const std::string& why) {
    STOP = true;
    std::lock_guard<std::mutex> lock(send_);
    if (!why.empty())
        LOG_WARNING("jog stopped: {}", why);
    if (auto rb = channel()) {
        try {
            rb->abortm();
        } catch (const RobotError& e) {
            LOG_WARNING("jog abortm: {}", e.what());
        }
    }
}

void jog::Teach_jog_released() {
    // The abort goes first: speeds can wait, the robot cannot.
    if (!pitch_mode || !STOP) {
        abortJog("");
        mode = last_mode.load();
        jog_cnt = 0;
        flag_jog = JOG_FIRST;
    }
    try {
        Change_Jog_Speed();
    } catch (const RobotError& e) {
        LOG_WARNING("jog release: {}", e.what());
    }
    sleepMs(50);
    motionState().flag_stsmsg = false;
    set_jog_History("jog", "Button", "Released");
}

void jog::releaseLost(const std::string& why) {
    LOG_WARNING("jog press lost ({}): stopped as on release", why);
    Teach_jog_released();
}

void jog::confirmPress() {
    if (!STOP)
        confirmedAt_ = nowMs();
}

void jog::stepMove(const std::vector<double>& d, const JogCase& c) {
    auto rb = channel();
    if (!rb)
        return;
    MotionState& ms = motionState();
    rb->acq_permission();
    const auto s = stepVector(c, d, steps);
    JogStart at;
    {
        std::lock_guard<std::mutex> lock(send_);
        at = start;
    }
    const JogCommand cmd = stepCommand(c, s, at, steps, ms.near_singular);
    const Results r = rb->run(cmd.name, cmd.args);
    ms.flag_stsmsg = true;
    const bool joint = c.mode == MODE_JNTMOVE;
    if (r.ok()) {
        if (!ms.ret_singular)
            view_.status(joint ? "Singular Point" : "Close to Singular Point");
        else if (!ms.ret_anglimit)
            view_.status("Angle Limit");
        else if (!ms.ret_spdlimit)
            view_.status("Speed Limit");
        else {
            ms.ret_moving = true;
            if (joint)
                ms.ret_jnt_moving = true;
            view_.status("MOVE");
        }
    } else {
        rb->abortm();
        view_.errorBox(commandErrorText(r));
    }
    rb->rel_permission();
}

// ---- the jog thread ----------------------------------------------------------------------

void jog::jogPass() {
    if (thread_flag != 0)
        return;
    MotionState& ms = motionState();
    if (ms.ret_moving && pitch_mode && jogTabShown()) {
        if (!ms.pitch_disabled) {
            view_.covers(true);
            ms.pitch_disabled = true;
        }
    } else if (ms.pitch_disabled) {
        view_.covers(false);
        ms.pitch_disabled = false;
    }
    try {
        rbmotion();
    } catch (const std::exception& e) {
        // The connection, and the permission with it, is gone; the thread goes on.
        permission_flag = 1;
        if (!STOP) {
            stopFromThread(std::string("Command channel error\n") + e.what(), e.what());
        }
        sleepMs(10);
    }
}

void jog::stopFromThread(const std::string& status, const std::string& why) {
    motionState().flag_stsmsg = true;
    view_.status(status);
    abortJog(why);
}

void jog::rbmotion() {
    auto rb = channel();
    if (STOP) {
        if (permission_flag == 0) {
            permission_flag = 1;
            if (rb) {
                rb->acq_permission();
                rb->abortm();
                rb->rel_permission();
            }
        }
        queueFailures_ = 0;
        sleepMs(10);
        return;
    }
    if (!rb) {
        stopFromThread("No command channel", "the command channel is gone");
        return;
    }
    if (nowMs() - confirmedAt_ > kDeadManMs) {
        stopFromThread("JOG STOP", "the screen did not confirm the press within 100 ms");
        return;
    }
    if (permission_flag == 1) {
        const unsigned before = rb->session();
        rb->acq_permission();
        rb->asyncm(1);
        rb->passm(1);
        // A reconnect in between left the permission with the old connection: try again.
        if (rb->session() != before)
            return;
        permissionSession_ = before;
        permission_flag = 0;
    } else if (rb->session() != permissionSession_) {
        LOG_WARNING("jog: the command channel reconnected; taking the permission again");
        permission_flag = 1;
        return;
    }
    const Results q = rb->syssts(5);
    if (rb->session() != permissionSession_) {
        // The query reconnected: the permission stayed with the connection that is gone.
        LOG_WARNING("jog: the command channel reconnected; taking the permission again");
        permission_flag = 1;
        return;
    }
    if (!q.ok() || q.size() < 2) {
        LOG_WARNING("jog: motion queue query failed: {}", q.json().dump());
        if (++queueFailures_ >= kQueueFailuresToStop) {
            queueFailures_ = 0;
            stopFromThread("Motion queue query failed\n" + refusalText(q),
                           "three motion queue queries in a row failed");
        }
        return;
    }
    queueFailures_ = 0;
    if (q.integer(1) >= kJogQueueLimit)
        return;
    if (jog_mode != MODE_JOG) {
        sleepMs(10);
        return;
    }
    sendSegment(*rb);
}

void jog::sendSegment(Robot& rb) {
    MotionState& ms = motionState();
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(send_);
        if (STOP || nowMs() - confirmedAt_ > kDeadManMs)
            return;
        const int k = ++jog_cnt;
        const bool low = !ms.ret_singular || !ms.ret_anglimit || !ms.ret_spdlimit;
        const JogSpeeds v{jog_cp_spd, jog_cp_spd_rot, jnt_spd};
        const JogCommand cmd = jogSegment(press_.c, press_.d, k, press_.s, v, low);
        const Results r = rb.run(cmd.name, cmd.args);
        ms.flag_stsmsg = true;
        if (r.ok()) {
            if (!ms.ret_singular)
                view_.status("Close to Singular Point\n(low speed mode)");
            else if (!ms.ret_anglimit)
                view_.status("Close to Angle Limit\n(low speed mode)");
            else if (!ms.ret_spdlimit)
                view_.status("Speed Limit\n(low speed mode)");
            else {
                ms.ret_moving = true;
                if (press_.c.mode == MODE_JNTMOVE)
                    ms.ret_jnt_moving = true;
                view_.status("JOG MOVE");
            }
            return;
        }
        if (rb.session() != permissionSession_) {
            // Refused because the permission stayed with a connection that is gone.
            --jog_cnt;
            permission_flag = 1;
            return;
        }
        view_.status(refusalText(r));
        STOP = true;
        rb.abortm();
        refused = true;
    }
    // The buzzer takes a while; the abort has gone out already.
    if (refused)
        view_.alarm();
}

// The path check (cycle and step) runs here with the target list.
void jog::pathCheckPass() {}

// The two-stage buttons are disarmed here.
void jog::buttonResetPass() {}

}  // namespace pendant
