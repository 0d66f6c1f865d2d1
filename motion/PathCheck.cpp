/*
 * While a Cycle or Step button is held, replays the target list on the robot one row at a time.
 * The press handlers on the main thread pick the start row, copy the speeds and begin a press; the
 * motion thread then calls pass(), which polls the controller's motion queue and sends the next
 * row each time the queue is empty. The path indexes and flags are atomics shared by both threads,
 * while the lock send_ keeps a row from going out after the abort that ends its press. On release,
 * the robot's position is compared with the target stored when the row was sent.
 */
#include <QtGlobal>
#include <chrono>
#include <cmath>

#include "base/Log.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"
#include "motion/Jog.h"
#include "motion/MotionState.h"
#include "motion/MoveTo.h"

namespace pendant {

namespace {

// Cell names for error texts, in column order: index i names column RECORD_X_J1_IDX + i, which is
// why Rz comes before Ry and Rx.
const char* kPoseCells[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
const char* kJointCells[] = {"J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8"};
const char* kAuxCells[] = {"Aux1", "Aux2", "Aux3", "Aux4"};

}  // namespace

PathCheck::PathCheck(jog& core, MoveView& view, TwoStageButtons& buttons, TargetList& list)
    : core_(core), view_(view), buttons_(buttons), list_(list) {}

// Builds the command and the arrival target from the same parsed numbers, so that what is sent and
// what is later compared agree. It uses only its arguments and reads no shared state. The first
// bad cell ends it with none and a text such as "Row 3, cell Rz: not a number", where r was 2.
std::optional<PathCheck::RowMove> PathCheck::rowMove(
    const TargetRow& row, int r, const std::string& model, bool aux, bool robotOnly,
    const std::array<double, 4>& curAux, double move_cp_spd, double jnt_spd, std::string* error) {
    const std::string at = "Row " + std::to_string(r + 1) + ", cell ";
    auto fail = [&](const std::string& cell, const char* why) -> std::optional<RowMove> {
        if (error)
            *error = at + cell + ": " + why;
        return std::nullopt;
    };
    // Rounds to three decimals and writes the output only when the text parses, so a failed cell
    // leaves the target's zero in place.
    auto num = [&](int col, double& out) {
        const auto v = fieldNumber(row[col]);
        if (v)
            out = roundTo(*v, 3);
        return v.has_value();
    };
    const std::string& type = row[RECORD_TYPE_IDX];
    const double ramp = rampFor(model);
    RowMove m;
    if (type == "Joint") {
        m.target.joint = true;
        const int n = aux ? 8 : 6;
        // With aux axes this runs on into columns 9 and 10, which hold J7 and J8 in a joint row
        // but Aux1 and Aux2 in a position row.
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
    // Stays 1 without aux axes; the row's coordinate cell is then not read, so bad text in it does
    // not stop the check.
    long long flag = 1;
    if (aux) {
        for (int i = 0; i < 4; ++i) {
            // The aux axes are commanded to the values read at the press instead of the row's. The
            // row's aux cells are not parsed in this case, so they cannot fail the row.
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
    // Parsed only after the Linear branch has returned: a linear row may have an unusable counter,
    // a PTP row may not.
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

// A row that was never sent gives a default target, a pose of all zeros, and not an error. Returns
// a copy because the motion thread may resize the vector.
PathCheck::Sent PathCheck::sentTarget(size_t row) const {
    std::lock_guard<std::mutex> l(sentMutex_);
    return row < sent_.size() ? sent_[row] : Sent{};
}

void PathCheck::setIndexes(int index) {
    path_index = index;
    last_path_index = index;
}

// With both set to -1, the next Step press cannot match its current row to an old highlight, so it
// starts from the row the operator has selected.
void PathCheck::listChanged(int index) {
    setIndexes(index);
    highlighted_ = -1;
    nextRow_ = -1;
}

// Needs both the flag and the press number: a flag set for one press does not keep the check alive
// under another press of the jog controller.
bool PathCheck::held() const {
    return path_flag && core_.press.liveAs(pressNumber_);
}

// The lock covers only the copy of session_, which the press handlers reset from the main thread.
// The query runs outside it, so a slow reply does not hold up stop(). Before the first row of a
// press, session_ is empty and the query names no session. A reply with fewer than two values, or
// a second one that is not a number, counts as failed.
std::optional<long long> PathCheck::queue(Robot& rb) {
    Robot::Call call;
    {
        std::lock_guard<std::mutex> l(send_);
        call.session = session_;
    }
    const Results q = rb.run("syssts", {5}, call);
    if (!q.ok() || q.size() < 2 || !q[1].is_number()) {
        LOG_WARNING("path check: motion queue query failed: {}", q.dump());
        return std::nullopt;
    }
    return q.integer(1);
}

// The flags must be cleared before the lock is taken. Either sendRow() already holds send_ and the
// abort follows its move, or it gets the lock later, finds held() false and sends nothing.
// Aborting first would let a move slip out after the abort.
void PathCheck::stop(PressEnd why) {
    (void)why;
    path_flag = false;
    step_flag = false;
    std::lock_guard<std::mutex> l(send_);
    core_.abortForPress("path check");
}

void PathCheck::endRun(const std::string& status, PressEnd why) {
    // Read before disarmed() below, because it decides which of the two buttons is disarmed.
    const Motion m = core_.thread_flag.current();
    path_flag = false;
    core_.press.end(why);
    core_.thread_flag.disarmed();
    buttons_.disarm(m == Motion::PathStep ? TwoStage::Step : TwoStage::Cycle);
    motionState().flag_stsmsg = true;
    view_.status(status);
}

// The ticket is taken once at the top, so the whole pass works for one motion and one press even
// if the operator presses again meanwhile.
void PathCheck::pass() {
    const Interlock::Ticket ticket = core_.thread_flag.ticket();
    const Motion m = ticket.motion;
    if (m != Motion::Cycle && m != Motion::PathStep)
        return;
    if (!held()) {
        // The press is over: nothing acts until the next one, whose state stays.
        if (core_.pressOver(ticket))
            core_.thread_flag.finished(ticket);
        return;
    }
    std::optional<bool> r;
    try {
        r = poll(ticket);
    } catch (const ConnectionGone&) {
        core_.press.end(PressEnd::ConnectionCut);
        return;
    }
    // Published for the release handler: none becomes -1, false 0 and true 1. A 0 makes released()
    // skip the arrival check.
    ret_path_check = r ? (*r ? 1 : 0) : -1;
}

std::optional<bool> PathCheck::Teach_path_check_motion_cycle() {
    return poll({Motion::Cycle, core_.press.number()});
}

std::optional<bool> PathCheck::Teach_path_check_motion_step() {
    return poll({Motion::PathStep, core_.press.number()});
}

// None means the run goes on or has paused, false that a row could not be sent, true that the list
// is done.
std::optional<bool> PathCheck::poll(const Interlock::Ticket& ticket) {
    const bool step = ticket.motion == Motion::PathStep;
    auto rb = core_.channel();
    if (!rb) {
        core_.press.end(PressEnd::LinkLost);
        return std::nullopt;
    }
    const auto q = queue(*rb);
    if (!q) {
        // Only failures in a row count: with a limit of 3, two failed queries followed by a good
        // one start again from zero.
        if (++queueFailures_ >= kPathQueueFailures) {
            queueFailures_ = 0;
            endRun(QT_TRANSLATE_NOOP("pendant", "Motion queue query failed\n(path check stopped)"),
                   PressEnd::Failed);
        }
        return std::nullopt;
    }
    queueFailures_ = 0;
    if (*q != 0)
        return std::nullopt;  // on its way
    // Arming sets this to -1, so the first empty queue makes it 0 and sends the first row, and the
    // next one makes it 1. The release handler checks arrival only above 0, that is, once the
    // queue has run empty again after a send.
    ++start_cnt;
    const int n = static_cast<int>(list_.size());
    const int r = path_index;
    if (r < n) {
        // step_flag allows one send per press. With path_index 2, the first empty queue clears the
        // flag and sends row 2, which moves path_index to 3; the next empty queue finds the flag
        // clear, notes row 3 for the next press and ends this one.
        if (step && !step_flag.exchange(false)) {
            // This press's step has arrived; the next row waits for the next press, and the
            // highlight stays on the target reached.
            nextRow_ = r;
            core_.press.end(PressEnd::Done);
            return std::nullopt;
        }
        // The highlight follows the target being moved to; a press that ends before it is
        // there sends it again.
        highlighted_ = r;
        nextRow_ = r;
        view_.selectRow(r);
        return sendRow(*rb, r) ? std::nullopt : std::optional<bool>(false);
    }
    // The list is done: the button stays armed for the next hold, which starts again at the
    // first row; the highlight stays on the last target, where the robot is.
    path_flag = false;
    core_.press.end(PressEnd::Done);
    core_.thread_flag.finished(ticket);
    buttons_.arm(step ? TwoStage::Step : TwoStage::Cycle);
    buttons_.wait_flag = step ? 4 : 3;
    // Index 0 also tells check_arrived_path() that the list was completed, so a finished Step run
    // is compared with the last row.
    setIndexes(0);
    nextRow_ = 0;
    return true;
}

// True means nothing went wrong, which includes nothing sent: the row has gone from the list or
// the press has ended. False means the row failed.
bool PathCheck::sendRow(Robot& rb, int r) {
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
        endRun("Path check stopped\n" + error, PressEnd::Failed);
        return false;
    }
    {
        // Stored before the command goes out, so a release during the move finds this row's
        // target.
        std::lock_guard<std::mutex> l(sentMutex_);
        if (sent_.size() <= static_cast<size_t>(r))
            sent_.resize(r + 1);
        sent_[r] = m->target;
    }
    bool unreachable = false;
    bool cut = false;
    {
        // The lock is held from the check of the press to the end of the command, so stop() cannot
        // abort between the two and then be followed by a move.
        std::lock_guard<std::mutex> l(send_);
        if (!held())
            return true;
        // The press's permission: taken once, on the connection it stays on.
        const auto s = core_.permission.take(rb, session_);
        if (!s) {
            // A refusal when the press already had a session is treated as a lost connection.
            // Without one it is a plain refusal: the status says so and errcheck makes the release
            // disarm the button.
            cut = session_.has_value();
            if (!cut) {
                view_.status(QT_TRANSLATE_NOOP("pendant",
                                               "Motion permission refused\n(path check stopped)"));
                errcheck = true;
            }
        } else {
            session_ = *s;
            core_.press.pin(*s);
            Robot::Call call;
            call.session = *s;
            Results res;
            try {
                rb.run("asyncm", {1}, call);
                res = rb.run(m->command.name, m->command.args, call);
            } catch (const ConnectionGone&) {
                cut = true;
            }
            core_.permission.give(rb, *s);
            if (!cut) {
                ms.flag_stsmsg = true;
                if (res.ok()) {
                    // These flags are false when their condition applies. The first false one
                    // chooses the status text, and ret_moving is set only when all three are true.
                    // The row counts as sent in each case.
                    if (!ms.ret_singular)
                        view_.status("Close to Singular Point");
                    else if (!ms.ret_anglimit)
                        view_.status("Angle Limit");
                    else if (!ms.ret_spdlimit)
                        view_.status("Speed Limit");
                    else {
                        ms.ret_moving = true;
                        view_.status(core_.linear_move_without_aux ? "MOVE Only Robot Arm"
                                                                   : "MOVE");
                    }
                    // The two indexes differ by one while the robot is under way: after row 2 is
                    // sent they are 2 and 3. A Cycle hold starts from last_path_index, so a
                    // release in mid-move sends row 2 again.
                    last_path_index = r;
                    path_index = r + 1;
                    return true;
                }
                unreachable = res.category() == 3 && res.code() == 12;
                view_.status(commandErrorText(res));
                rb.run("abortm", {});
                errcheck = true;
            }
        }
    }
    // Done after send_ is released, since stop() takes the same non-recursive lock.
    if (cut) {
        core_.press.end(PressEnd::ConnectionCut);
        return false;
    }
    if (unreachable)
        view_.alarm();
    return false;
}

// True only for a press that is to move the robot. A press on an unarmed button just asks and
// arms, and its own release is then ignored.
bool PathCheck::pressed(TwoStage b, const char* title, const char* question, const char* word) {
    if (!buttons_.isArmed(b)) {
        start_cnt = -1;
        core_.thread_flag.pathArmed();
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
    buttons_.wait_flag = 0;
    if (list_.size() == 0) {
        view_.showOk(title, QT_TRANSLATE_NOOP("pendant", "No Target"));
        buttons_.disarm(b);
        return false;
    }
    const TargetFields f = view_.targetFields();
    {
        // The screen fields may be read only on the main thread, so the motion thread gets these
        // copies. They hold for the whole press: a change on the screen takes effect at the next
        // one.
        std::lock_guard<std::mutex> l(pressMutex_);
        robotOnly_ = f.linear && core_.linear_move_without_aux;
        for (int i = 0; i < 4; ++i)
            curAux_[i] = fieldNumber(f.curAux[i]).value_or(0.0);
    }
    moveSpd_ = core_.move_cp_spd.load();
    jntSpd_ = core_.jnt_spd.load();
    held_ = b;
    return true;
}

void PathCheck::Teach_run_target_Cycle_pressed() {
    if (!pressed(TwoStage::Cycle, QT_TRANSLATE_NOOP("pendant", "Path Check (Cycle)"),
                 QT_TRANSLATE_NOOP("pendant", "Are you sure to check Path 1 Cycle?"),
                 "cycle path check"))
        return;
    {
        // The run's state is complete before beginPress() makes the press live, so the motion
        // thread does not start on an old row. The empty session_ makes the first row take
        // permission afresh.
        std::lock_guard<std::mutex> l(send_);
        step_flag = false;
        path_index = last_path_index.load();
        path_flag = true;
        session_.reset();
        queueFailures_ = 0;
    }
    core_.beginPress(Motion::Cycle, &pressNumber_);
}

void PathCheck::Teach_run_target_Step_pressed() {
    if (!pressed(TwoStage::Step, QT_TRANSLATE_NOOP("pendant", "Path Check (Step)"),
                 QT_TRANSLATE_NOOP("pendant", "Are you sure to check Path 1 Step?"),
                 "step path check"))
        return;
    // The next row, unless the operator chose another than the one the check highlighted.
    const int cur = view_.currentRow();
    {
        std::lock_guard<std::mutex> l(send_);
        // Example with the highlight on row 2 and nextRow_ 3: if row 2 is still current, row 3 is
        // sent; if the operator selected row 5, row 5 is sent. With no current row, the row sent
        // last is used again.
        if (cur >= 0 && cur != highlighted_)
            path_index = cur;
        else if (cur >= 0 && nextRow_ >= 0)
            path_index = nextRow_.load();
        else
            path_index = last_path_index.load();
        path_flag = true;
        step_flag = true;
        session_.reset();
        queueFailures_ = 0;
    }
    core_.beginPress(Motion::PathStep, &pressNumber_);
}

void PathCheck::released(TwoStage b, const char* word, int kind) {
    // The order matters: on an unarmed button the arming mark is left alone, and on an armed one
    // it is used up here, so that just the one release is ignored.
    if (!buttons_.isArmed(b) || buttons_.takeArmingRelease(b))
        return;
    held_.reset();
    view_.history(std::string(word) + " Button Released");
    buttons_.restart(b);
    if (list_.size() > 0) {
        path_flag = false;
        step_flag = false;
        core_.press.end(PressEnd::Released);
        motionState().flag_stsmsg = false;
        // The arrival check talks to the robot and may throw. Catching it here lets the errcheck
        // step below still run.
        try {
            if (ret_path_check != 0 && start_cnt > 0)
                check_arrived_path(kind);
        } catch (const std::exception& e) {
            LOG_WARNING("path check arrival: {}", e.what());
        }
    }
    // After a failed send the button loses its armed state, so the next press asks the question
    // again.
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

// Unlike a release, this makes no arrival check and shows no box. The button stays armed with its
// clock restarted, and clearing held_ keeps a second call from restarting it again.
void PathCheck::pressLost(PressEnd why) {
    path_flag = false;
    step_flag = false;
    core_.press.end(why);
    if (held_) {
        buttons_.restart(*held_);
        held_.reset();
    }
}

bool PathCheck::check_arrived_path(int kind) {
    const int n = static_cast<int>(list_.size());
    if (n == 0)
        return false;
    auto rb = core_.channel();
    if (!rb)
        return false;
    const bool aux = motionState().use_aux;
    const auto rd = readPosition(*rb, aux);
    if (!rd)
        return false;
    const int pi = path_index;
    // Cycle is compared with the last row. Step is compared with the row before path_index: with
    // three rows, index 2 means row 1, and index 0, set when the list is done, means row 2.
    const int row = kind == 1 ? n - 1 : (pi == 0 ? n - 1 : pi - 1);
    const Sent s = sentTarget(static_cast<size_t>(row));
    bool ok = true;
    if (s.joint) {
        for (int i = 0; i < (aux ? 8 : 6); ++i)
            ok = ok && jointMatch(rd->joints[i], s.joints[i]);
    } else {
        // Lengths and angles have separate match rules, and the aux axes use the one for angles.
        // Posture and crossover counter are not compared.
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
        view_.showOk(QT_TRANSLATE_NOOP("pendant", "Path Check (Cycle)"), "Target Arrived");
    } else {
        // Step is disarmed only at the end of the list; after an earlier row it stays armed, so
        // the next hold goes on without asking.
        if (pi == 0)
            buttons_.disarm(TwoStage::Step);
        view_.showOk(QT_TRANSLATE_NOOP("pendant", "Path Check (Step)"), "Target Arrived");
    }
    return true;
}

}  // namespace pendant
