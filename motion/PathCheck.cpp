/*
 * Runs a path check by sending the target rows to the controller one at a time, a row going out
 * after the motion queue is found empty. A held press sets the start row, path_flag and
 * thread_flag (1 cycle, 2 step); the worker thread picks them up in pass, poll decides what is due
 * and sendRow sends it. The sent target is kept so that the release can compare it with the
 * position read back. The send_ lock orders sends against aborts and is not recursive, so endRun
 * must be called with it free. The owner at the end starts and joins the threads.
 */
#include <chrono>
#include <cmath>

#include "base/Log.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"
#include "motion/MotionState.h"
#include "motion/MoveTo.h"

namespace pendant {

namespace {

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A steady clock, because stamps are subtracted: a change of the system time must not make a held
// press look lapsed or fresh.
long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// These names go into the error texts and follow the table columns from RECORD_X_J1_IDX on, so
// index 3 is Rz, not Rx.
const char* kPoseCells[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
const char* kJointCells[] = {"J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8"};
const char* kAuxCells[] = {"Aux1", "Aux2", "Aux3", "Aux4"};

}  // namespace

PathCheck::PathCheck(MoveView& view, MoveLink& link, TwoStageButtons& buttons, TargetList& list)
    : view_(view), link_(link), buttons_(buttons), list_(list) {}

// Reads the cells in turn and stops at the first bad one. With r = 2 and an unreadable fourth pose
// cell the error is "Row 3, cell Rz: not a number", and no command is built from the rest.
std::optional<PathCheck::RowMove> PathCheck::rowMove(
    const TargetRow& row, int r, const std::string& model, bool aux, bool robotOnly,
    const std::array<double, 4>& curAux, double move_cp_spd, double jnt_spd, std::string* error) {
    const std::string at = "Row " + std::to_string(r + 1) + ", cell ";
    auto fail = [&](const std::string& cell, const char* why) -> std::optional<RowMove> {
        if (error)
            *error = at + cell + ": " + why;
        return std::nullopt;
    };
    auto num = [&](int col, double& out) {
        const auto v = fieldNumber(row[col]);
        // The rounded value goes into both the command and the kept target, so the arrival check
        // compares against exactly what was sent.
        if (v)
            out = roundTo(*v, 3);
        return v.has_value();
    };
    const std::string& type = row[RECORD_TYPE_IDX];
    const double ramp = rampFor(model);
    RowMove m;
    if (type == "Joint") {
        m.target.joint = true;
        // With auxiliary axes a joint row takes J7 and J8 from its own cells; robotOnly has no
        // effect here.
        const int n = aux ? 8 : 6;
        for (int i = 0; i < n; ++i)
            if (!num(RECORD_X_J1_IDX + i, m.target.joints[i]))
                return fail(kJointCells[i], "not a number");
        m.command.name = aux ? "jntmovex" : "jntmove";
        for (int i = 0; i < n; ++i)
            m.command.args.emplace_back(m.target.joints[i]);
        for (double v : {jnt_spd, ramp, ramp})
            m.command.args.emplace_back(v);
        return m;
    }
    if (type != "Position")
        return fail("Type", "neither Position nor Joint");
    const std::string& path = row[RECORD_PATH_IDX];
    if (path != "Linear" && path != "PTP")
        return fail("Path", "neither Linear nor PTP");
    auto& p = m.target.pose;
    for (int i = 0; i < 6; ++i)
        if (!num(RECORD_X_J1_IDX + i, p[i]))
            return fail(kPoseCells[i], "not a number");
    const auto posture = fieldInteger(row[RECORD_POSTURE_IDX]);
    if (!posture)
        return fail("Posture", "not a whole number");
    long long flag = 1;
    if (aux) {
        for (int i = 0; i < 4; ++i) {
            // Robot-only moves ignore the row's Aux cells and command the auxiliary positions read
            // at the press, so those axes are not sent to the taught values.
            if (robotOnly) {
                m.target.aux[i] = roundTo(curAux[i], 3);
            } else if (!num(RECORD_AUX1_J7_IDX + i, m.target.aux[i])) {
                return fail(kAuxCells[i], "not a number");
            }
        }
        const auto f = fieldInteger(row[RECORD_RBCOORD_IDX]);
        if (!f)
            return fail("Coordinate", "not a whole number");
        flag = *f;
    }
    const auto& a = m.target.aux;
    if (path == "Linear") {
        if (aux)
            m.command = {"cpmovex",
                         {p[0], p[1], p[2], p[3], p[4], p[5], *posture, flag, a[0], a[1], a[2],
                          a[3], move_cp_spd, ramp, ramp}};
        else
            m.command = {
                "cpmove",
                {p[0], p[1], p[2], p[3], p[4], p[5], *posture, 1, move_cp_spd, ramp, ramp}};
        return m;
    }
    // Linear rows have already returned, so an unreadable counter cell stops a PTP row only.
    const auto counter = counterValue(row[RECORD_CC_IDX]);
    if (!counter)
        return fail("Crossover Counter", "not a counter (0x and six hex digits)");
    if (aux)
        m.command = {"ptpmovex_mt",
                     {p[0], p[1], p[2], p[3], p[4], p[5], *posture, flag, *counter, kIkArm, a[0],
                      a[1], a[2], a[3], move_cp_spd, ramp, ramp}};
    else
        m.command = {"ptpmove_mt",
                     {p[0], p[1], p[2], p[3], p[4], p[5], *posture, 1, *counter, kIkArm, jnt_spd,
                      ramp, ramp}};
    return m;
}

// Returns a copy, because the worker may resize the vector at the next send. A row beyond the
// vector gives a default Sent: a pose of zeros, not joint.
PathCheck::Sent PathCheck::sentTarget(size_t row) const {
    std::lock_guard<std::mutex> l(sentMutex_);
    return row < sent_.size() ? sent_[row] : Sent{};
}

void PathCheck::setIndexes(int index) {
    path_index = index;
    last_path_index = index;
}

// A confirmation 100 ms old still counts and one 101 ms old does not. Both conditions are needed:
// path_flag alone would stay true if the screen froze.
bool PathCheck::held() const {
    return path_flag && nowMs() - confirmedAt_.load() <= kHoldConfirmMs;
}

void PathCheck::confirmPress() {
    confirmedAt_ = nowMs();
}

// The length is the second element of the reply. No value means unknown, and callers must not take
// it for an empty queue.
std::optional<long long> PathCheck::queue(Robot& rb) {
    const Results q = rb.syssts(5);
    if (!q.ok() || q.size() < 2 || !q[1].is_number()) {
        LOG_WARNING("path check: motion queue query failed: {}", q.dump());
        return std::nullopt;
    }
    return q.integer(1);
}

void PathCheck::abortQueued(Robot& rb) {
    rb.acq_permission();
    rb.abortm();
    rb.rel_permission();
}

// The mode is read first because thread_flag is reset below, and it decides which button to
// disarm. path_flag drops before the abort so that no further row can follow it.
void PathCheck::endRun(const std::string& status, const std::string& why) {
    LOG_WARNING("path check stopped: {}", why);
    const int tf = link_.thread_flag->load();
    path_flag = false;
    {
        std::lock_guard<std::mutex> l(send_);
        if (auto rb = link_.channel()) {
            try {
                abortQueued(*rb);
            } catch (const std::exception& e) {
                LOG_WARNING("path check abortm: {}", e.what());
            }
        }
    }
    *link_.thread_flag = -1;
    buttons_.disarm(tf == 2 ? TwoStage::Step : TwoStage::Cycle);
    motionState().flag_stsmsg = true;
    view_.status(status);
}

// While thread_flag is neither 1 nor 2 the last result is left alone, so the release can still
// read how a finished run ended.
void PathCheck::pass() {
    const int tf = link_.thread_flag->load();
    if (tf != 1 && tf != 2)
        return;
    const auto r = poll(tf == 2);
    ret_path_check = r ? (*r ? 1 : 0) : -1;
}

std::optional<bool> PathCheck::poll(bool step) {
    auto rb = link_.channel();
    if (!rb)
        return std::nullopt;
    // Comes before the queue query, so a lapsed press is aborted even while a move is still under
    // way.
    if (path_flag && !held()) {
        LOG_WARNING("path check press lost: the screen did not confirm it within {} ms",
                    kHoldConfirmMs);
        path_flag = false;
        std::lock_guard<std::mutex> l(send_);
        abortQueued(*rb);
    }
    // The release leaves thread_flag at 1 or 2, so the thread keeps coming here until the button
    // is disarmed. An unknown queue length is treated like a moving one and aborted.
    auto resetReleased = [&] {
        const auto again = queue(*rb);
        if (!again || *again != 0)
            abortQueued(*rb);
        {
            // A new press sets path_index and path_flag under the same lock; testing the flag here
            // keeps this reset from wiping its start row.
            std::lock_guard<std::mutex> l(send_);
            if (!path_flag)
                path_index = 0;
        }
        sleepMs(50);
    };
    const auto q = queue(*rb);
    if (!q) {
        // The first and second failure only skip this poll; the third in a row ends the run. One
        // good answer sets the count back to 0.
        if (++queueFailures_ >= kPathQueueFailures) {
            queueFailures_ = 0;
            endRun("Motion queue query failed\n(path check stopped)",
                   "three motion queue queries in a row failed");
        }
        return std::nullopt;
    }
    queueFailures_ = 0;
    if (*q != 0) {
        if (!path_flag)
            resetReleased();
        return std::nullopt;
    }
    // Arming sets this to -1, so the first empty queue makes it 0 and the second makes it 1. The
    // release checks arrival only above 0.
    ++start_cnt;
    const int n = static_cast<int>(list_.size());
    const int r = path_index;
    if (path_flag && r < n) {
        view_.selectRow(r);
        if (step) {
            rb->abortm();
            // The Step press sets step_flag, so one press lets one row through. Disarming sets it
            // too, but with thread_flag at -1, which the test after the loop uses to leave without
            // sending.
            while (!step_flag && !quit_ && link_.thread_flag->load() == 2)
                sleepMs(10);
            step_flag = false;
            if (link_.thread_flag->load() != 2 || quit_)
                return std::nullopt;
        }
        // path_index is read again instead of using r, since a press during the wait may have
        // chosen another row.
        return sendRow(*rb, path_index, step) ? std::nullopt : std::optional<bool>(false);
    }
    if (!path_flag) {
        resetReleased();
        return std::nullopt;
    }
    // The end of the list needs a second empty reading; a failed or non-zero one leaves the run
    // open for the next poll.
    const auto again = queue(*rb);
    if (again && *again == 0) {
        path_flag = false;
        // The button stays armed for another run. wait_flag counts the buttons from 1, so Cycle is
        // 3 and Step is 4.
        buttons_.arm(step ? TwoStage::Step : TwoStage::Cycle);
        *link_.wait_flag = step ? 4 : 3;
        setIndexes(0);
        // The Step press starts from the table's current row, so the selection has to go back
        // along with the indexes.
        view_.selectRow(0);
        *link_.thread_flag = -1;
        return true;
    }
    return std::nullopt;
}

bool PathCheck::sendRow(Robot& rb, int r, bool step) {
    // Works on a copy of the rows. The list may have shrunk since poll compared the index, and a
    // row that is gone is skipped without an error.
    const auto rows = list_.rows();
    if (r < 0 || r >= static_cast<int>(rows.size()))
        return true;
    MotionState& ms = motionState();
    bool robotOnly = false;
    std::array<double, 4> curAux{};
    {
        std::lock_guard<std::mutex> l(pressMutex_);
        robotOnly = robotOnly_;
        curAux = curAux_;
    }
    std::string error;
    const auto m = rowMove(rows[r], r, ms.modelname(), ms.use_aux, robotOnly, curAux,
                           moveSpd_.load(), jntSpd_.load(), &error);
    if (!m) {
        endRun("Path check stopped\n" + error, error);
        return false;
    }
    {
        // Stored before the send, so the target is already there when path_index moves past the
        // row.
        std::lock_guard<std::mutex> l(sentMutex_);
        if (sent_.size() <= static_cast<size_t>(r))
            sent_.resize(r + 1);
        sent_[r] = m->target;
    }
    bool unreachable = false;
    {
        std::lock_guard<std::mutex> l(send_);
        // The last test before sending. A press that ended meanwhile is no error: nothing is sent
        // and the indexes stay.
        if (!held())
            return true;
        rb.acq_permission();
        if (link_.beforeMove)
            link_.beforeMove(rb);
        const Results res = rb.run(m->command.name, m->command.args);
        rb.rel_permission();
        ms.flag_stsmsg = true;
        if (res.ok()) {
            // The three flags choose the status text, and ret_moving is set only if all are true.
            // The indexes advance in each case.
            if (!ms.ret_singular)
                view_.status("Close to Singular Point");
            else if (!ms.ret_anglimit)
                view_.status("Angle Limit");
            else if (!ms.ret_spdlimit)
                view_.status("Speed Limit");
            else {
                ms.ret_moving = true;
                view_.status(link_.linear_move_without_aux() ? "MOVE Only Robot Arm" : "MOVE");
            }
            // last_path_index stays on the row just sent, so a cycle released during row 4 begins
            // again with row 4 at the next press, not with row 5.
            last_path_index = r;
            path_index = r + 1;
            return true;
        }
        unreachable = res.category() == 3 && res.code() == 12;
        view_.status(commandErrorText(res));
        rb.abortm();
        // Remembered until the release, which then disarms the button; the false result also makes
        // it skip the arrival check.
        errcheck = true;
    }
    (void)step;
    if (unreachable)
        view_.alarm();
    return false;
}

// Returns true only for a press that is to start motion. The press on an idle button merely asks
// and arms, so a run needs a second press.
bool PathCheck::pressed(TwoStage b, const char* title, const char* question, const char* word) {
    if (!buttons_.isArmed(b)) {
        start_cnt = -1;
        *link_.thread_flag = -1;
        if (view_.askYesNo(title, question)) {
            buttons_.arm(b);
            buttons_.armingPress(b);
            view_.pathPage();
            if (b == TwoStage::Cycle) {
                view_.selectRow(0);
                last_path_index = 0;
            }
        }
        return false;
    }
    buttons_.takeArmingRelease(b);  // this press is a hold: its release must stop it
    view_.history(std::string(word) + " Button Pressed");
    *link_.wait_flag = 0;
    if (list_.size() == 0) {
        view_.showOk(title, "No Target");
        buttons_.disarm(b);
        return false;
    }
    const TargetFields f = view_.targetFields();
    {
        std::lock_guard<std::mutex> l(pressMutex_);
        robotOnly_ = f.linear && link_.linear_move_without_aux();
        for (int i = 0; i < 4; ++i)
            curAux_[i] = fieldNumber(f.curAux[i]).value_or(0.0);
    }
    // Speeds are fixed for the length of the press; a change made during the hold applies from the
    // next one.
    moveSpd_ = link_.move_cp_spd();
    jntSpd_ = link_.jnt_spd();
    // Must be stamped before the caller sets path_flag, or the thread would see an old stamp and
    // treat the new press as lost.
    confirmedAt_ = nowMs();
    return true;
}

void PathCheck::Teach_run_target_Cycle_pressed() {
    if (!pressed(TwoStage::Cycle, "Path Check (Cycle)", "Are you sure to check Path 1 Cycle?",
                 "cycle path check"))
        return;
    {
        // The index is set before the flag and both under the lock. thread_flag follows last, so
        // an idle thread wakes to a complete set of values.
        std::lock_guard<std::mutex> l(send_);
        step_flag = false;
        path_index = last_path_index.load();
        path_flag = true;
    }
    *link_.thread_flag = 1;
}

void PathCheck::Teach_run_target_Step_pressed() {
    if (!pressed(TwoStage::Step, "Path Check (Step)", "Are you sure to check Path 1 Step?",
                 "step path check"))
        return;
    const int cur = view_.currentRow();
    {
        std::lock_guard<std::mutex> l(send_);
        // poll selects the next row before it waits, so repeated presses walk down the table, and
        // selecting another row by hand moves the start there.
        path_index = cur >= 0 ? cur : last_path_index.load();
        path_flag = true;
        step_flag = true;
    }
    *link_.thread_flag = 2;
}

void PathCheck::released(TwoStage b, const char* word, int kind) {
    // Taking the mark uses it up: the release of the arming press ends here, and the next one
    // counts as the end of a hold.
    if (!buttons_.isArmed(b) || buttons_.takeArmingRelease(b))
        return;
    view_.history(std::string(word) + " Button Released");
    buttons_.restart(b);
    if (list_.size() > 0) {
        path_flag = false;
        step_flag = false;
        {
            // Waits for a send in progress, so the abort reaches the controller after that row and
            // not before it.
            std::lock_guard<std::mutex> l(send_);
            if (auto rb = link_.channel()) {
                try {
                    abortQueued(*rb);
                } catch (const std::exception& e) {
                    LOG_WARNING("path check abortm: {}", e.what());
                }
            }
        }
        *link_.thread_flag = kind;
        motionState().flag_stsmsg = false;
        try {
            if (ret_path_check != 0 && start_cnt > 0)
                check_arrived_path(kind);
        } catch (const std::exception& e) {
            LOG_WARNING("path check arrival: {}", e.what());
        }
    }
    if (errcheck) {
        buttons_.disarm(b);
        errcheck = false;
    }
}

void PathCheck::Teach_run_target_Cycle_released() {
    released(TwoStage::Cycle, "cycle path check", 1);
}

void PathCheck::Teach_run_target_Step_released() {
    released(TwoStage::Step, "step path check", 2);
}

// Unlike the release, this makes no arrival check and does not restart the button's clock. Without
// a running press it does nothing, so repeated calls are harmless.
void PathCheck::pressLost(const std::string& why) {
    if (!path_flag)
        return;
    LOG_WARNING("path check press lost ({}): stopped", why);
    path_flag = false;
    step_flag = false;
    std::lock_guard<std::mutex> l(send_);
    if (auto rb = link_.channel()) {
        try {
            abortQueued(*rb);
        } catch (const std::exception& e) {
            LOG_WARNING("path check abortm: {}", e.what());
        }
    }
}

// Compares coordinates only, since Sent keeps neither posture nor counter. A mismatch returns
// false without a message and leaves the button armed.
bool PathCheck::check_arrived_path(int kind) {
    const int n = static_cast<int>(list_.size());
    if (n == 0)
        return false;
    auto rb = link_.channel();
    if (!rb)
        return false;
    const bool aux = motionState().use_aux;
    const auto rd = readPosition(*rb, aux);
    if (!rd)
        return false;
    const int pi = path_index;
    // With three rows, a step release at path_index 1 compares row 0; at 0, where poll leaves it
    // after the last row, it compares row 2. A cycle is compared with its last row.
    const int row = kind == 1 ? n - 1 : (pi == 0 ? n - 1 : pi - 1);
    const Sent s = sentTarget(static_cast<size_t>(row));
    bool ok = true;
    if (s.joint) {
        for (int i = 0; i < (aux ? 8 : 6); ++i)
            ok = ok && jointMatch(rd->joints[i], s.joints[i]);
    } else {
        for (int i = 0; i < 3; ++i)
            ok = ok && positionMatch(rd->pose[i], s.pose[i]);
        for (int i = 3; i < 6; ++i)
            ok = ok && angleMatch(rd->pose[i], s.pose[i]);
        if (aux)
            for (int i = 0; i < 4; ++i)
                ok = ok && angleMatch(rd->aux[i], s.aux[i]);
    }
    if (!ok)
        return false;
    if (kind == 1) {
        buttons_.disarm(TwoStage::Cycle);
        view_.showOk("Path Check (Cycle)", "Target Arrived");
    } else {
        if (pi == 0)
            buttons_.disarm(TwoStage::Step);
        view_.showOk("Path Check (Step)", "Target Arrived");
    }
    return true;
}

// ---- the owner and its threads -------------------------------------------------------------

MotionTargets::MotionTargets(MoveView& view, MoveLink l, bool threads)
    : link(std::move(l)),
      buttons(view, link),
      moves(view, link, buttons),
      path(view, link, buttons, list) {
    // thread_flag drops before step_flag rises, so a poll waiting for a step wakes, sees that the
    // mode has ended and sends nothing.
    buttons.onDisarm = [this](TwoStage b) {
        *link.thread_flag = -1;
        if (b == TwoStage::Step)
            path.step_flag = true;
    };
    if (!threads)
        return;
    // Started only now, when the members and onDisarm are in place. Exceptions are caught inside
    // the loop because one leaving a thread function would terminate the program.
    threads_.emplace_back([this] {
        while (!quit_) {
            try {
                path.pass();
            } catch (const std::exception& e) {
                LOG_WARNING("path check thread: {}", e.what());
            }
            // The 50 ms pause is cut into five so that the destructor waits about 10 ms for it at
            // most.
            for (int i = 0; i < 5 && !quit_; ++i)
                sleepMs(10);
        }
    });
    threads_.emplace_back([this] {
        for (long long tick = 1; !quit_; ++tick) {
            try {
                moves.watchPass();
                // 50 passes of 20 ms make about one second; counting from 1 keeps the first button
                // tick from coming at once.
                if (tick % 50 == 0)
                    buttons.tick();
            } catch (const std::exception& e) {
                LOG_WARNING("button reset thread: {}", e.what());
            }
            sleepMs(20);
        }
    });
}

MotionTargets::~MotionTargets() {
    // Both flags are needed: the step wait inside poll tests the path check's own flag, and
    // without it the join could wait forever.
    quit_ = true;
    path.quit();
    for (auto& t : threads_)
        t.join();
}

}  // namespace pendant
