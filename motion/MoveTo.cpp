/*
 * Runs the hold-to-move buttons of the teaching screen: move to a target, move back, and the
 * two-stage home, encoder reset and hand alignment moves. A press reads the screen or the stored
 * joints, builds a MoveCommand and passes it to sendHeld, which takes the permission, begins the
 * press and sends the command; the release ends the press and then compares a fresh position
 * reading with the goal. Two-stage buttons need a first press to arm them, and a tick-driven clock
 * disarms them if the hold does not follow. Presses and releases share began_, held_, ret_moveto
 * and the target vectors, so a release acts on what its press left there.
 */
#include "motion/MoveTo.h"

#include <QtGlobal>
#include <chrono>
#include <cmath>

#include "base/Log.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"
#include "motion/Jog.h"
#include "motion/MotionState.h"

namespace pendant {

namespace {

// Blocks the calling thread, so the button handlers that use it return that much later.
void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// "[a, b, c]" of the reply's elements after the first.
std::string tailList(const Results& r) {
    // Elements are printed as JSON, so strings keep their quotes: [false, "bad reply"] gives ["bad
    // reply"], and [false, 3, 18] gives [3, 18]. A reply with one element or none gives [].
    std::string s = "[";
    for (size_t i = 1; i < r.size(); ++i) {
        if (i > 1)
            s += ", ";
        s += r[i].dump();
    }
    return s + "]";
}

// Guards the positional reads in convert: true when the reply reaches each listed index and holds
// a number there. A short reply gives false and is not read past its end.
bool numbers(const Results& r, std::initializer_list<size_t> at) {
    for (size_t i : at)
        if (i >= r.size() || !r[i].is_number())
            return false;
    return true;
}

// Indexed by the value of TwoStage, so the order here must follow the enum's.
const char* kArmedWord[5] = {"home position", "encoder reset position", "cycle path check",
                             "step path check", "hand alignment"};

}  // namespace

// ---- two-stage buttons --------------------------------------------------------------------

void TwoStageButtons::arm(TwoStage b) {
    // wait_flag holds the button's index plus one, because 0 means that no button is waiting:
    // index 4 is stored as 5.
    wait_flag = static_cast<int>(idx(b)) + 1;
    armed_[idx(b)] = true;
    view_.armed(b, true);
    core_.wake();  // the disarm clock starts
}

// Leaves wait_flag and the counter alone; tick has already zeroed the counter when it calls this.
void TwoStageButtons::disarm(TwoStage b) {
    armed_[idx(b)] = false;
    view_.armed(b, false);
}

// Gives the button a full new waiting time without changing whether it is armed. Used when a hold
// ends, by release or by loss of the press.
void TwoStageButtons::restart(TwoStage b) {
    wait_flag = static_cast<int>(idx(b)) + 1;
    button_cnt[idx(b)] = 0;
    core_.wake();
}

// Tells whether the clock still has work. The loop matters when wait_flag is 0, as during a hold:
// a button may still be armed or a count may still have to be zeroed by tick.
bool TwoStageButtons::ticking() const {
    if (wait_flag != 0)
        return true;
    for (size_t k = 0; k < 5; ++k)
        if (armed_[k] || button_cnt[k] != 0)
            return true;
    return false;
}

// One step of the disarm clock. The waiting button's count goes up by one and is acted on once it
// passes 5, so from a restart at 0 the sixth tick disarms it.
void TwoStageButtons::tick() {
    auto& cnt = button_cnt;
    // Read once, so that a press changing wait_flag meanwhile cannot split this tick between two
    // buttons.
    const int w = wait_flag.load();
    if (w == 0) {
        // No button is waiting, which is the case while an armed button is held: zeroing the
        // counts keeps a long hold from being disarmed under the finger.
        for (auto& c : cnt)
            c = 0;
    } else if (w >= 1 && w <= 5) {
        ++cnt[w - 1];
        // A change of the waiting button pushes the other counts past the limit, so they are
        // disarmed in this same tick. If wait_flag goes from 1 to 5, count 0 becomes 11 and button
        // 0 is disarmed now, while count 4 has just begun. Thus arming one button cancels the
        // others.
        if (w != lastWait_)
            for (int k = 0; k < 5; ++k)
                if (k != w - 1)
                    cnt[k] = 11;
    }
    for (int k = 0; k < 5; ++k) {
        if (cnt[k] <= 5)
            continue;
        cnt[k] = 0;
        const auto b = static_cast<TwoStage>(k);
        // Counts set to 11 also bring buttons here that were not armed; only a real disarming is
        // logged.
        if (armed_[k])
            LOG_INFO("{} disarmed", kArmedWord[k]);
        disarm(b);
        // Runs whether or not the button was armed, so the handler must accept a call for a check
        // that is not active.
        if ((b == TwoStage::Cycle || b == TwoStage::Step) && onDisarm)
            onDisarm(b);
    }
    // Kept even when it is 0, so waiting again after a hold counts as a change and clears the
    // other buttons once more.
    lastWait_ = w;
}

// ---- moves --------------------------------------------------------------------------------

MoveTo::MoveTo(jog& core, MoveView& view, TwoStageButtons& buttons)
    : core_(core), view_(view), buttons_(buttons) {}

std::shared_ptr<Robot> MoveTo::channel() const {
    return core_.channel();
}

// The mutex lets the position be replaced while a handler reads it; readers work on the copy that
// encreset_position returns.
void MoveTo::setEncresetPosition(const std::vector<double>& joints) {
    std::lock_guard<std::mutex> g(encMutex_);
    encreset_ = joints;
}

std::vector<double> MoveTo::encreset_position() const {
    std::lock_guard<std::mutex> g(encMutex_);
    return encreset_;
}

// Both tests are needed: the motion kind alone does not show that the press is still live, and a
// live press may belong to another motion.
bool MoveTo::moveHeld() const {
    return core_.thread_flag.current() == Motion::Move && core_.press.live();
}

bool MoveTo::aux() const {
    return motionState().use_aux;
}

// Empty when there is no channel or the position could not be read. Callers must treat that as
// unknown, not as "not arrived yet" with usable values.
std::optional<Reading> MoveTo::reading() {
    auto rb = channel();
    if (!rb)
        return std::nullopt;
    return readPosition(*rb, aux());
}

// Sends one motion command under a press of its own. The order is permission, press, asynchronous
// switch, command, permission back. It reports refusal through the returned Results, and leaves
// ending the press after a refused command to the caller.
Results MoveTo::sendHeld(Robot& rb, const MoveCommand& c) {
    const auto session = core_.permission.take(rb);
    // Shaped like a controller refusal of three elements, so callers can pass it to
    // commandErrorText. No press has begun and began_ is still false, so the later release takes
    // the plain abort.
    if (!session)
        return Results(nlohmann::json::array({false, 3, 18}));
    // The press begins with the command it moves by: whatever ends it from here aborts.
    core_.beginPress(Motion::Move, &pressNumber_);
    // Tells the release that there is a press to end. The press handlers clear it first, so that a
    // value from an earlier move cannot be taken for this one.
    began_ = true;
    // The press and both requests are tied to the session on which the permission was taken, so
    // they do not carry over to a later connection.
    core_.press.pin(*session);
    Robot::Call call;
    call.session = *session;
    Results r;
    try {
        // Without the jog's own switch a synchronous move would not return before it arrived.
        rb.run("asyncm", {1}, call);
        r = rb.run(c.name, c.args, call);
    } catch (const ConnectionGone&) {
        // The permission goes back on this path too, and the press ends here because the link that
        // carried it is gone. The caller sees an ordinary failed result.
        core_.permission.give(rb, *session);
        core_.press.end(PressEnd::ConnectionCut);
        return Results::failure();
    }
    // The permission covers just the two requests. The move itself goes on after this point, and
    // the press is what stops it.
    core_.permission.give(rb, *session);
    return r;
}

// Sends a move and turns the outcome into one of three reports: Refused when the command did not
// go through, Alarm when it was accepted but an alarm flag is down, Moved otherwise. The press
// stays live after Alarm and Moved, so the release still has to end it.
MoveTo::Report MoveTo::send(const MoveCommand& c, const std::string& text, bool setMoving,
                            bool joint) {
    auto rb = channel();
    if (!rb) {
        view_.errorBox("No command channel");
        return Report::Refused;
    }
    const Results r = sendHeld(*rb, c);
    MotionState& ms = motionState();
    ms.flag_stsmsg = true;
    if (!r.ok()) {
        // The stop action sends the abort; a refusal before the press began has none.
        if (!core_.press.end(PressEnd::Refused))
            core_.abortWithPermission("move");
        view_.errorBox(commandErrorText(r));
        return Report::Refused;
    }
    Report out = Report::Alarm;
    // These flags are true when the alarm is absent, hence the negations. The first one found
    // decides the text: with both singular point and speed limit active, "Close to Singular Point"
    // is shown.
    if (!ms.ret_singular)
        view_.status("Close to Singular Point");
    else if (!ms.ret_anglimit)
        view_.status("Angle Limit");
    else if (!ms.ret_spdlimit)
        view_.status("Speed Limit");
    else {
        // ret_jnt_moving is raised only together with ret_moving; with setMoving false the joint
        // argument has no effect.
        if (setMoving) {
            ms.ret_moving = true;
            if (joint)
                ms.ret_jnt_moving = true;
        }
        view_.status(text);
        out = Report::Moved;
    }
    sleepMs(10);
    return out;
}

// The stop action for a move press. The abort is the same for whatever reason the press ended, so
// the reason is not used.
void MoveTo::stop(PressEnd why) {
    (void)why;
    core_.abortForPress("move");
}

// The release of a move button: the press's stop, or the plain abort when no press was
// live (a move that never started).
void MoveTo::afterMoveRelease() {
    // Read and cleared in one step, so a second release without a new command falls through to the
    // plain abort.
    if (began_.exchange(false))
        core_.press.end(PressEnd::Released);
    else
        core_.abortWithPermission("move");
}

// Ends a move whose release may not come in the normal way. The status flag is lowered here
// because the release handler's own lowering cannot be counted on.
void MoveTo::pressLost(PressEnd why) {
    core_.press.end(why);
    motionState().flag_stsmsg = false;
    // A held two-stage button goes back to waiting for its next hold, as on its release.
    if (held_) {
        // Restarting before held_ is cleared matters, since held_ is what names the button.
        buttons_.restart(*held_);
        held_.reset();
    }
}

// Checks that the fields in use can be parsed, before format_target turns them into numbers.
// Joints 7 and 8, the auxiliary values and rbcoord are checked only when auxiliary axes are in
// use.
bool MoveTo::format_check(const TargetFields& f) {
    // This text is the field's placeholder: while it stands there, no target has been chosen.
    if (f.posName == "Position Data Name*") {
        view_.errorBox(QT_TRANSLATE_NOOP("pendant", "Target does not exist."));
        return false;
    }
    bool ok = true;
    for (const auto& t : f.pose)
        ok = ok && fieldNumber(t).has_value();
    for (size_t i = 0; i < (aux() ? 8u : 6u); ++i)
        ok = ok && fieldNumber(f.joints[i]).has_value();
    if (aux()) {
        for (const auto& t : f.aux)
            ok = ok && fieldNumber(t).has_value();
        ok = ok && fieldInteger(f.rbcoord).has_value();
    }
    ok = ok && fieldInteger(f.posture).has_value() && counterValue(f.counter).has_value();
    if (!ok) {
        view_.errorBox(QT_TRANSLATE_NOOP("pendant", "Target Position Error"));
        return false;
    }
    return true;
}

// Fills the target vectors from the screen. target_pos holds the pose in 0 to 5, posture in 6 and
// counter in 7; target_posx puts the flag in 7, the counter in 8 and the auxiliary values in 9 to
// 12. On a failed check the vectors keep their old contents.
bool MoveTo::format_target(const TargetFields& f) {
    if (!format_check(f))
        return false;
    const bool x = aux();
    // Fallback 0.0 is reached only for fields that format_check skipped, such as joints 7 and 8
    // without auxiliary axes. Values are rounded to three decimals.
    auto num = [](const std::string& t) { return roundTo(fieldNumber(t).value_or(0.0), 3); };
    const double posture = static_cast<double>(fieldInteger(f.posture).value_or(0));
    const double counter = static_cast<double>(counterValue(f.counter).value_or(0));
    const double flag = x ? static_cast<double>(fieldInteger(f.rbcoord).value_or(1)) : 1.0;
    // A linear move of the arm alone still sends auxiliary values, so the current ones are used in
    // place of the target's and those axes have nowhere to go.
    const bool keepAux = f.linear && core_.linear_move_without_aux;
    for (int i = 0; i < 6; ++i)
        target_pos[i] = target_posx[i] = num(f.pose[i]);
    target_pos[6] = target_posx[6] = posture;
    target_pos[7] = counter;
    // Index 7 means different things in the two vectors, counter in target_pos and flag here, so
    // they cannot be swapped for one another.
    target_posx[7] = flag;
    target_posx[8] = counter;
    for (int i = 0; i < 4; ++i)
        target_posx[9 + i] =
            keepAux ? roundTo(fieldNumber(f.curAux[i]).value_or(0.0), 3) : num(f.aux[i]);
    for (int i = 0; i < 8; ++i) {
        target_jntx[i] = num(f.joints[i]);
        if (i < 6)
            target_jnt[i] = target_jntx[i];
    }
    return true;
}

// Reads the target, parses it and has the controller compute the other representation: joints from
// a pose in MODE_CPMOVE, a pose from joints otherwise. True means that both the vectors and the
// screen hold the pair. A failed conversion shows an error and rolls the screen back.
bool MoveTo::cal_target() {
    fields_ = view_.targetFields();
    if (!format_target(fields_))
        return false;
    auto rb = channel();
    if (!rb) {
        view_.errorBox("No command channel");
        return false;
    }
    const bool x = aux();
    const bool cart = core_.mode == MODE_CPMOVE;
    Results r;
    bool good = false;
    try {
        good = convert(*rb, cart, x, r);
    } catch (const std::exception& e) {
        // A reply the client cannot read (not JSON, values of the wrong kind).
        LOG_WARNING("cal_target: {}", e.what());
        // Given the same form as a refusal, so the messages below can show the text: it appears as
        // a one-element list.
        r = Results(nlohmann::json::array({false, e.what()}));
    }
    if (good)
        return true;
    // The reply's form picks the message. In joint mode without auxiliary axes the raw list is
    // shown; elsewhere a refusal of three elements goes through commandErrorText, and anything
    // else, including an accepted reply with missing numbers, is listed raw.
    if (!cart && !x)
        view_.errorBox("Target Position Error : " + tailList(r));
    else if (!r.ok() && r.size() == 3)
        view_.errorBox(commandErrorText(r));
    else
        view_.errorBox("Target Position Error1 : " + tailList(r));
    view_.rollback();
    return false;
}

// Asks the controller for the conversion and stores it only if each value needed is a number, so a
// bad reply leaves vectors and screen unchanged. The reply is handed back through r for the error
// text.
bool MoveTo::convert(Robot& rb_, bool cart, bool x, Results& r) {
    Robot* rb = &rb_;
    bool good = false;
    if (cart) {
        const auto& p = target_posx;
        r = x ? rb->r2jx_mt(p[0], p[1], p[2], p[3], p[4], p[5], static_cast<long long>(p[6]),
                            static_cast<long long>(p[7]), static_cast<long long>(p[8]), kIkFree,
                            p[9], p[10], p[11], p[12])
              : rb->r2j_mt(p[0], p[1], p[2], p[3], p[4], p[5], static_cast<long long>(p[6]), 1,
                           static_cast<long long>(p[8]), kIkFree);
        // Element 0 is the success mark, so joints 1 to 6 are elements 1 to 6. The two auxiliary
        // joints are at 9 and 10, not directly after the sixth.
        good =
            r.ok() && (x ? numbers(r, {1, 2, 3, 4, 5, 6, 9, 10}) : numbers(r, {1, 2, 3, 4, 5, 6}));
        if (good) {
            std::array<double, 8> j{};
            for (size_t i = 0; i < 6; ++i)
                j[i] = r.real(1 + i);
            if (x) {
                j[6] = r.real(9);
                j[7] = r.real(10);
            }
            for (int i = 0; i < 8; ++i) {
                target_jntx[i] = j[i];
                if (i < 6)
                    target_jnt[i] = j[i];
            }
            view_.showJoints(j, x ? 8 : 6);
        }
    } else {
        const auto& j = target_jntx;
        r = x ? rb->j2rx_mt(j[0], j[1], j[2], j[3], j[4], j[5], j[6], j[7], 1)
              : rb->j2r_mt(j[0], j[1], j[2], j[3], j[4], j[5], 1);
        // Pose in 1 to 6, posture in 7, flag in 8, counter in 9; with auxiliary axes the four
        // values at 12 to 15 are needed as well.
        good = r.ok() && numbers(r, {1, 2, 3, 4, 5, 6, 7, 8, 9}) &&
               (!x || numbers(r, {12, 13, 14, 15}));
        if (good) {
            std::array<double, 6> p{};
            std::array<double, 4> a{};
            for (size_t i = 0; i < 6; ++i)
                p[i] = r.real(1 + i);
            const int posture = static_cast<int>(r.integer(7));
            const int flag = static_cast<int>(r.integer(8, 1));
            const long long counter = r.integer(9);
            if (x)
                for (size_t i = 0; i < 4; ++i)
                    a[i] = r.real(12 + i);
            for (int i = 0; i < 6; ++i)
                target_pos[i] = target_posx[i] = p[i];
            target_pos[6] = target_posx[6] = posture;
            // The counter goes to index 7 of one vector and index 8 of the other, as in
            // format_target.
            target_pos[7] = target_posx[8] = static_cast<double>(counter);
            target_posx[7] = x ? flag : 1;
            for (int i = 0; i < 4; ++i)
                target_posx[9 + i] = a[i];
            view_.showPose(p, posture, flag, counter, a, x);
        }
    }
    return good;
}

// Remembers where the robot stands, as the goal of a later move back. It must run before the move
// command is sent, or the reading would already be on the way to the target.
bool MoveTo::record() {
    const auto r = reading();
    if (!r)
        return false;
    // The two queues are trimmed and filled together, so their last entries describe the same
    // reading. At the depth limit the oldest entry is dropped.
    if (before_pos.size() >= kMoveBackDepth)
        before_pos.pop_front();
    if (before_jnt.size() >= kMoveBackDepth)
        before_jnt.pop_front();
    PoseEntry e;
    e.pose = r->pose;
    e.posture = r->posture;
    e.flag = r->flag;
    e.counter = r->counter;
    e.aux = r->aux;
    before_pos.push_back(e);
    before_jnt.push_back(r->joints);
    return true;
}

// Converts the target, reads the fields again, records the starting position and sends the move.
// Any step that fails before the send sets ret_moveto to false, which keeps the release from
// checking for an arrival.
void MoveTo::Teach_movetobutton_pressed() {
    LOG_INFO("Start Teach_movetobutton_pressed");
    began_ = false;
    view_.history("moveto target Button Pressed");
    try {
        if (!cal_target()) {
            ret_moveto = false;
            LOG_INFO("Finish Teach_movetobutton_pressed");
            return;
        }
        const bool x = aux();
        const TargetFields f = view_.targetFields();
        // What the screen shows is what moves.
        const int how = f.linear ? MOVETO_LIN : MOVETO_PTP;
        // The choice on the screen wins over moveto_mode; a difference is only logged, and
        // MOVETO_HND is not compared at all.
        if (core_.moveto_mode != MOVETO_HND && how != core_.moveto_mode)
            LOG_WARNING("move-to: the screen shows {}, the choice was the other",
                        f.linear ? "Linear" : "PTP");
        // cal_target has written the converted values into the fields; the vectors hold them.
        if (!format_target(f)) {
            ret_moveto = false;
            return;
        }
        if (!record()) {
            view_.errorBox("Position reading failed");
            ret_moveto = false;
            return;
        }
        const auto& p = target_pos;
        const auto& q = target_posx;
        MoveCommand c;
        std::string text = "MOVE";
        bool joint = false;
        if (how == MOVETO_LIN) {
            if (x) {
                // The counter in q[8] is skipped here: the linear command takes the auxiliary
                // values straight after the flag.
                c = {"cpmovex",
                     {q[0], q[1], q[2], q[3], q[4], q[5], static_cast<long long>(q[6]),
                      static_cast<long long>(q[7]), q[9], q[10], q[11], q[12],
                      core_.move_cp_spd.load(), kMoveRamp, kMoveRamp}};
                if (core_.linear_move_without_aux.load())
                    text = QT_TRANSLATE_NOOP("pendant", "MOVE Only Robot Arm");
            } else {
                c = {"cpmove",
                     {p[0], p[1], p[2], p[3], p[4], p[5], static_cast<long long>(p[6]), 1,
                      core_.move_cp_spd.load(), kMoveRamp, kMoveRamp}};
            }
        } else if (core_.mode == MODE_CPMOVE) {
            // With useCC the pose is sent with kIkAll, otherwise with kIkArm. matchPose follows
            // the same setting when it decides whether the counter has to agree.
            const long long ik = f.useCC ? kIkAll : kIkArm;
            if (x)
                c = {"ptpmovex_mt",
                     {q[0], q[1], q[2], q[3], q[4], q[5], static_cast<long long>(q[6]),
                      static_cast<long long>(q[7]), static_cast<long long>(q[8]), ik, q[9], q[10],
                      q[11], q[12], core_.jnt_spd.load(), kMoveRamp, kMoveRamp}};
            else
                c = {
                    "ptpmove_mt",
                    {p[0], p[1], p[2], p[3], p[4], p[5], static_cast<long long>(p[6]), 1,
                     static_cast<long long>(p[7]), ik, core_.jnt_spd.load(), kMoveRamp, kMoveRamp}};
        } else {
            // A point-to-point move in joint mode sends the joint values themselves, six or eight
            // of them, followed by speed and two ramps.
            joint = true;
            c.name = x ? "jntmovex" : "jntmove";
            for (size_t i = 0; i < (x ? 8u : 6u); ++i)
                c.args.emplace_back(target_jntx[i]);
            for (double v : {core_.jnt_spd.load(), kMoveRamp, kMoveRamp})
                c.args.emplace_back(v);
        }
        const Report rep = send(c, text, true, joint);
        if (rep == Report::Refused) {
            LOG_INFO("Finish Teach_movetobutton_pressed");
            return;
        }
        // Only a linear move near a singular point is left out; moves reported with another alarm
        // still get their arrival check on release.
        if (!(how == MOVETO_LIN && !motionState().ret_singular))
            ret_moveto = true;
    } catch (const std::exception& e) {
        LOG_WARNING("Exception from Teach_movetobutton_pressed\nfile name:{}\nerror line :{}\n{}",
                    __FILE__, __LINE__, e.what());
        // If the press is still live, ending it stops the motion. If it had not begun or was
        // already over, the abort is sent directly, so an exception at any stage leads to a stop.
        if (!core_.press.end(PressEnd::Failed))
            core_.abortWithPermission("move");
    }
    LOG_INFO("Finish Teach_movetobutton_pressed");
}

// The stop comes first, outside the try block, so a failing arrival check cannot hold it back.
void MoveTo::Teach_movetobutton_released() {
    view_.history("moveto target Button Released");
    afterMoveRelease();
    try {
        if (ret_moveto.value_or(false))
            check_arrived_target();
    } catch (const std::exception& e) {
        LOG_WARNING("move-to arrival check: {}", e.what());
    }
    sleepMs(50);
    motionState().flag_stsmsg = false;
}

// Compares a reading with a stored pose: three positions, three angles, then the auxiliary values
// if in use. With compareExtras the posture must agree too; counter and flag count only when useCC
// was set in fields_, and the flag only with auxiliary axes.
bool MoveTo::matchPose(const Reading& r, const std::array<double, 6>& pose,
                       const std::array<double, 4>& auxRef, int posture, int flag,
                       long long counter, bool compareExtras) {
    for (int i = 0; i < 3; ++i)
        if (!positionMatch(r.pose[i], pose[i]))
            return false;
    for (int i = 3; i < 6; ++i)
        if (!angleMatch(r.pose[i], pose[i]))
            return false;
    const bool x = aux();
    if (x)
        for (int i = 0; i < 4; ++i)
            if (!angleMatch(r.aux[i], auxRef[i]))
                return false;
    if (!compareExtras)
        return true;
    bool extras = r.posture == posture;
    if (fields_.useCC) {
        // A reading without a counter is not taken as a mismatch; the arrival is then judged on
        // the remaining values.
        if (r.withCounter)
            extras = extras && r.counter == counter;
        else
            LOG_WARNING("arrival: the reading has no crossover counter; it is not compared");
        if (x)
            extras = extras && r.flag == flag;
    }
    if (!extras)
        LOG_INFO("Posture or Multiturn Value is wrong.");
    return extras;
}

// Compares in the representation that core_.mode selects, pose or joints, whatever kind of move
// was sent. The message appears only on a match; a missing reading gives false silently.
bool MoveTo::check_arrived_target() {
    const auto r = reading();
    if (!r)
        return false;
    const bool x = aux();
    bool ok = true;
    if (core_.mode == MODE_CPMOVE) {
        std::array<double, 6> p{};
        std::array<double, 4> a{};
        for (int i = 0; i < 6; ++i)
            p[i] = target_posx[i];
        for (int i = 0; i < 4; ++i)
            a[i] = target_posx[9 + i];
        ok = matchPose(*r, p, a, static_cast<int>(target_posx[6]), static_cast<int>(target_posx[7]),
                       static_cast<long long>(target_posx[8]), true);
    } else {
        for (size_t i = 0; i < (x ? 8u : 6u); ++i)
            ok = ok && jointMatch(r->joints[i], target_jntx[i]);
    }
    if (ok)
        view_.showOk("MoveTo", QT_TRANSLATE_NOOP("pendant", "Target Arrived"));
    return ok;
}

// Moves to the last recorded position. The entry is used but not removed, so a move that is let go
// halfway can be resumed with another press; check_arrived_back removes it on arrival.
void MoveTo::Teach_movebacktobutton_pressed() {
    view_.history("back Button Pressed");
    began_ = false;
    if (before_pos.empty() || before_jnt.empty()) {
        view_.errorBox(QT_TRANSLATE_NOOP("pendant", "Previous target does not exist."));
        return;
    }
    try {
        // Only the kind of move and useCC come from the screen here; the goal comes from the
        // record. Storing them in fields_ also gives matchPose the right useCC on release.
        fields_ = view_.targetFields();
        const PoseEntry& e = before_pos.back();
        const auto& j = before_jnt.back();
        const bool x = aux();
        const int how = fields_.linear ? MOVETO_LIN : MOVETO_PTP;
        MoveCommand c;
        std::string text = "MOVE";
        bool joint = false;
        const auto& p = e.pose;
        if (how == MOVETO_LIN) {
            if (x) {
                c = {"cpmovex",
                     {p[0], p[1], p[2], p[3], p[4], p[5], e.posture, e.flag, e.aux[0], e.aux[1],
                      e.aux[2], e.aux[3], core_.move_cp_spd.load(), kMoveRamp, kMoveRamp}};
                if (core_.linear_move_without_aux.load())
                    text = QT_TRANSLATE_NOOP("pendant", "MOVE Only Robot Arm");
            } else {
                c = {"cpmove",
                     {p[0], p[1], p[2], p[3], p[4], p[5], e.posture, 1, core_.move_cp_spd.load(),
                      kMoveRamp, kMoveRamp}};
            }
        } else if (core_.mode == MODE_CPMOVE) {
            const long long ik = fields_.useCC ? kIkAll : kIkArm;
            if (x)
                c = {
                    "ptpmovex_mt",
                    {p[0], p[1], p[2], p[3], p[4], p[5], e.posture, e.flag, e.counter, ik, e.aux[0],
                     e.aux[1], e.aux[2], e.aux[3], core_.jnt_spd.load(), kMoveRamp, kMoveRamp}};
            else
                c = {"ptpmove_mt",
                     {p[0], p[1], p[2], p[3], p[4], p[5], e.posture, 1, e.counter, ik,
                      core_.jnt_spd.load(), kMoveRamp, kMoveRamp}};
        } else {
            // Uses the recorded joints rather than converting the recorded pose, so no request for
            // a conversion is needed.
            joint = true;
            c.name = x ? "jntmovex" : "jntmove";
            for (size_t i = 0; i < (x ? 8u : 6u); ++i)
                c.args.emplace_back(j[i]);
            for (double v : {core_.jnt_spd.load(), kMoveRamp, kMoveRamp})
                c.args.emplace_back(v);
        }
        send(c, text, true, joint);
    } catch (const std::exception& e) {
        LOG_WARNING("Exception from Teach_movebacktobutton_pressed: {}", e.what());
        if (!core_.press.end(PressEnd::Failed))
            core_.abortWithPermission("move");
    }
}

void MoveTo::Teach_movebacktobutton_released() {
    view_.history("back Button Released");
    afterMoveRelease();
    try {
        // ret_moveto comes from the move-to button; a press of the back button does not set it.
        if (ret_moveto.value_or(false))
            check_arrived_back();
    } catch (const std::exception& e) {
        LOG_WARNING("move-back arrival check: {}", e.what());
    }
    sleepMs(50);
    motionState().flag_stsmsg = false;
}

// On arrival drops the entry just reached, so the next press goes one step further back. After
// moves from A to B to C the queue holds A, B: the first return goes to B and removes it, the next
// goes to A.
bool MoveTo::check_arrived_back() {
    if (before_pos.empty() || before_jnt.empty())
        return false;
    const auto r = reading();
    if (!r)
        return false;
    const PoseEntry& e = before_pos.back();
    const auto& j = before_jnt.back();
    bool ok = true;
    if (core_.mode == MODE_CPMOVE) {
        ok = matchPose(*r, e.pose, e.aux, e.posture, e.flag, e.counter, true);
    } else {
        for (size_t i = 0; i < (aux() ? 8u : 6u); ++i)
            ok = ok && jointMatch(r->joints[i], j[i]);
    }
    if (!ok)
        return false;
    view_.showOk("MoveTo", QT_TRANSLATE_NOOP("pendant", "Target Arrived\n(BackTo Last Position)"));
    before_pos.pop_back();
    before_jnt.pop_back();
    return true;
}

bool MoveTo::check_arrived_home() {
    const auto r = reading();
    return r && atHome(motionState().modelname(), *r);
}

// Compares no more joints than are stored and in use: six stored values with auxiliary axes give
// six comparisons. Without a stored position the answer is false.
bool MoveTo::check_arrived_encreset() {
    const std::vector<double> enc = encreset_position();
    if (enc.empty())
        return false;
    const auto r = reading();
    if (!r)
        return false;
    const size_t n = std::min(enc.size(), aux() ? size_t{8} : size_t{6});
    for (size_t i = 0; i < n; ++i)
        if (!jointMatch(r->joints[i], enc[i], false))
            return false;
    return true;
}

bool MoveTo::check_arrived_handalign() {
    const auto r = reading();
    return r && handAligned(r->pose[4], r->pose[5]);
}

// The first stage of home, encoder reset and hand alignment: true when the press goes on to
// the move (the button was armed).
bool MoveTo::armedPress(TwoStage b, const char* title, const char* question,
                        const char* arrivedTitle, const char* arrivedText, bool checkArrived) {
    if (checkArrived) {
        // Only Home is told apart here, so a caller that asks for this check must pass Home or
        // EncReset; hand alignment passes false.
        const bool there = b == TwoStage::Home ? check_arrived_home() : check_arrived_encreset();
        if (there) {
            view_.showOk(arrivedTitle, arrivedText);
            return false;
        }
    }
    // The first press only asks and arms. Returning false keeps it from moving the robot, and
    // armingPress marks it so that its own release is not taken for the end of a hold.
    if (!buttons_.isArmed(b)) {
        if (view_.askYesNo(title, question)) {
            buttons_.arm(b);
            buttons_.armingPress(b);
        }
        return false;
    }
    buttons_.takeArmingRelease(b);  // this press is a hold: its release must stop it
    view_.history(std::string(kArmedWord[static_cast<int>(b)]) + " Button Pressed");
    // Stops the disarm clock for the length of the hold; armedRelease or pressLost starts it again
    // through restart.
    buttons_.wait_flag = 0;
    held_ = b;
    began_ = false;
    return true;
}

// The release of an armed two-stage button: the press's stop, the disarm clock restarted,
// and the arrival check.
bool MoveTo::armedRelease(TwoStage b) {
    // A button that is not armed has no move to stop, and the release belonging to the arming
    // press must not stop or check anything.
    if (!buttons_.isArmed(b) || buttons_.takeArmingRelease(b))
        return false;
    held_.reset();
    view_.history(std::string(kArmedWord[static_cast<int>(b)]) + " Button Released");
    buttons_.restart(b);
    afterMoveRelease();
    return true;
}

// The home move is computed from the model and the current joints, so a reading is required;
// without one nothing is sent and the button stays armed.
void MoveTo::Teach_MoveToHome_pressed() {
    try {
        if (!armedPress(TwoStage::Home, QT_TRANSLATE_NOOP("pendant", "Home Position"),
                        QT_TRANSLATE_NOOP("pendant", "Are you sure to\nMove to Home Position?"),
                        QT_TRANSLATE_NOOP("pendant", "Home Position"),
                        QT_TRANSLATE_NOOP("pendant", "Arrived Home Position."), true))
            return;
        const auto r = reading();
        if (!r) {
            view_.errorBox("Position reading failed");
            return;
        }
        send(homeMove(motionState().modelname(), r->joints, core_.jnt_spd.load()).command,
             QT_TRANSLATE_NOOP("pendant", "Home Position.."), false, true);
    } catch (const std::exception& e) {
        LOG_WARNING("Exception from Teach_MoveToHome_pressed: {}", e.what());
        if (!core_.press.end(PressEnd::Failed))
            core_.abortWithPermission("move");
    }
}

void MoveTo::Teach_MoveToHome_released() {
    if (!armedRelease(TwoStage::Home))
        return;
    try {
        if (check_arrived_home()) {
            // Arrival disarms the button, so the next press starts with the question again. Short
            // of home it stays armed with a fresh clock, and another hold continues the move.
            buttons_.disarm(TwoStage::Home);
            view_.showOk(QT_TRANSLATE_NOOP("pendant", "Home Position"),
                         QT_TRANSLATE_NOOP("pendant", "Arrived Home Position"));
        }
    } catch (const std::exception& e) {
        LOG_WARNING("home arrival check: {}", e.what());
    }
    sleepMs(50);
    motionState().flag_stsmsg = false;
}

// Does nothing, not even ask, until an encoder reset position is stored. The position is copied
// once, so the whole press works with the same values.
void MoveTo::Teach_MoveToEncReset_pressed() {
    const std::vector<double> enc = encreset_position();
    if (enc.empty())
        return;
    try {
        if (!armedPress(
                TwoStage::EncReset, QT_TRANSLATE_NOOP("pendant", "Encoder Reset Position"),
                QT_TRANSLATE_NOOP("pendant", "Are you sure to\nMove to Encoder Reset Position?"),
                QT_TRANSLATE_NOOP("pendant", "MoveTo Encoder Reset Position"),
                QT_TRANSLATE_NOOP("pendant", "Arrived Encoder Reset Position"), true))
            return;
        const bool x = aux();
        MoveCommand c;
        c.name = x ? "jntmovex" : "jntmove";
        // The command needs a value for each axis, so joints beyond the stored list are sent as
        // 0.0.
        for (size_t i = 0; i < (x ? 8u : 6u); ++i)
            c.args.emplace_back(i < enc.size() ? enc[i] : 0.0);
        for (double v : {core_.jnt_spd.load(), kMoveRamp, kMoveRamp})
            c.args.emplace_back(v);
        send(c, QT_TRANSLATE_NOOP("pendant", "Home Position.."), false, true);
    } catch (const std::exception& e) {
        LOG_WARNING("Exception from Teach_MoveToEncReset_pressed: {}", e.what());
        if (!core_.press.end(PressEnd::Failed))
            core_.abortWithPermission("move");
    }
}

void MoveTo::Teach_MoveToEncReset_released() {
    // The same empty test as in the press handler comes first, so the arming state is not touched
    // when there is no position.
    if (encreset_position().empty() || !armedRelease(TwoStage::EncReset))
        return;
    try {
        if (check_arrived_encreset()) {
            buttons_.disarm(TwoStage::EncReset);
            view_.showOk(QT_TRANSLATE_NOOP("pendant", "MoveTo Encoder Reset Position"),
                         QT_TRANSLATE_NOOP("pendant", "Arrived Encoder Reset Position"));
        }
    } catch (const std::exception& e) {
        LOG_WARNING("encoder reset arrival check: {}", e.what());
    }
    sleepMs(50);
    motionState().flag_stsmsg = false;
}

void MoveTo::Teach_MoveToHandAlign_pressed() {
    try {
        if (!armedPress(TwoStage::HandAlign, QT_TRANSLATE_NOOP("pendant", "Hand Alignment"),
                        QT_TRANSLATE_NOOP("pendant", "Are you sure to do Hand Alignment?"), "", "",
                        false))
            return;
        hand_align();
    } catch (const std::exception& e) {
        LOG_WARNING("Exception from Teach_MoveToHandAlign_pressed: {}", e.what());
        if (!core_.press.end(PressEnd::Failed))
            core_.abortWithPermission("move");
    }
}

// Turns the hand while keeping its place: the current reading is sent back as the goal, with only
// pose elements 4 and 5 replaced by their align_val. It uses sendHeld directly, so unlike send it
// does not look at the alarm flags, and its ramp depends on the model.
void MoveTo::hand_align() {
    const auto r = reading();
    auto rb = channel();
    if (!r || !rb) {
        view_.errorBox("Position reading failed");
        return;
    }
    const std::string model = motionState().modelname();
    const double ramp = rampFor(model);
    const auto& p = r->pose;
    // The speed of the other moves to a target: a hundred thousandth of it, divided again on
    // the channel, would turn the hand at a thousandth of a millimetre per second.
    const double spd = core_.move_cp_spd.load();
    MoveCommand c;
    if (aux())
        c = {"cpmovex",
             {p[0], p[1], p[2], p[3], align_val(p[4]), align_val(p[5]), r->posture, 1, r->aux[0],
              r->aux[1], r->aux[2], r->aux[3], spd, ramp, ramp}};
    else
        c = {"cpmove",
             {p[0], p[1], p[2], p[3], align_val(p[4]), align_val(p[5]), r->posture, 1, spd, ramp,
              ramp}};
    const Results res = sendHeld(*rb, c);
    MotionState& ms = motionState();
    ms.flag_stsmsg = true;
    if (res.ok()) {
        ms.ret_moving = true;
        view_.status("HAND ALIGN");
    } else {
        // Same rule as in send: a refusal after the press began is stopped by ending the press,
        // one before it by the direct abort.
        if (!core_.press.end(PressEnd::Refused))
            core_.abortWithPermission("move");
        view_.errorBox(commandErrorText(res));
    }
    sleepMs(10);
}

void MoveTo::Teach_MoveToHandAlign_released() {
    if (!armedRelease(TwoStage::HandAlign))
        return;
    try {
        if (check_arrived_handalign()) {
            // Reached only when the fresh reading counts as aligned; otherwise the button stays
            // armed and can be held again before the clock runs out.
            buttons_.disarm(TwoStage::HandAlign);
            view_.showOk(QT_TRANSLATE_NOOP("pendant", "MoveTo Hand Alignment Position"),
                         QT_TRANSLATE_NOOP("pendant", "Arrived Hand Alignment Position"));
        }
    } catch (const std::exception& e) {
        LOG_WARNING("hand alignment arrival check: {}", e.what());
    }
    sleepMs(50);
    motionState().flag_stsmsg = false;
}

}  // namespace pendant
