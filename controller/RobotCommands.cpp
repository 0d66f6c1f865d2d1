/*
 * Turns typed C++ calls on Robot into requests for named controller operations. Each Robot method
 * here picks the Operation field of the same name from one shared RobotOperations object, packs
 * its arguments into a braced list in parameter order, and returns whatever run gives back. The
 * catalogue object is built on the first call to robotOperations and reused afterwards, and
 * RobotOperations::need is the lookup that turns a missing catalogue name into an exception. The
 * lists carry values without names, so the order inside the braces is the contract that must be
 * kept when a signature changes.
 */
#include <stdexcept>
#include <string>

#include "controller/Robot.h"
#include "controller/RobotOperations.h"

namespace pendant {

// Looks up a catalogue entry by name and turns the pointer from findOperation into a reference, so
// callers need no null test of their own. The reference points at the entry findOperation found,
// not at a copy made here, so it stays usable as long as that entry lives.
const Operation& RobotOperations::need(const char* name) {
    if (const Operation* op = findOperation(name))
        return *op;
    // A name that isn't found is treated as a programming mistake, hence logic_error rather than a
    // runtime error. The name goes into the message in quotes: need("foo") with no such entry
    // reports that the command catalogue has no operation "foo".
    throw std::logic_error(std::string("the command catalogue has no operation \"") + name + "\"");
}

// Hands out the single shared RobotOperations object. The function-local static is constructed on
// the first call, which avoids depending on the initialisation order of globals in other source
// files, and the language makes that first construction safe when several threads arrive together.
// If the constructor throws, the object counts as not yet built and the next call tries again.
const RobotOperations& robotOperations() {
    static const RobotOperations ops;
    return ops;
}

// Empty braces mean the command carries no values. The other commands without parameters, such as
// mark, abortm and version, follow the same pattern.
Results Robot::nop() {
    return run(robotOperations().nop, {});
}

Results Robot::svctrl(Int sw) {
    return run(robotOperations().svctrl, {sw});
}

// Takes the six p values as Int, while mtrmove and jntmove take their six axis values as Real. The
// list holds nine values: p1 to p6, then spd, acct and dacct, a trio that stays together in this
// order in the other motion commands too.
Results Robot::plsmove(Int p1, Int p2, Int p3, Int p4, Int p5, Int p6, Real spd, Real acct,
                       Real dacct) {
    return run(robotOperations().plsmove, {p1, p2, p3, p4, p5, p6, spd, acct, dacct});
}

// Extends plsmove by p7 and p8, which sit before spd rather than at the end. The speed trio
// therefore moves from places 7 to 9 to places 9 to 11, so a list written for plsmove can't be
// reused by appending two values.
Results Robot::plsmovex(Int p1, Int p2, Int p3, Int p4, Int p5, Int p6, Int p7, Int p8, Real spd,
                        Real acct, Real dacct) {
    return run(robotOperations().plsmovex, {p1, p2, p3, p4, p5, p6, p7, p8, spd, acct, dacct});
}

Results Robot::mtrmove(Real m1, Real m2, Real m3, Real m4, Real m5, Real m6, Real spd, Real acct,
                       Real dacct) {
    return run(robotOperations().mtrmove, {m1, m2, m3, m4, m5, m6, spd, acct, dacct});
}

// Like plsmovex, puts the two extra axis values ahead of spd, giving eleven values in total. All
// of them are Real, so swapping two neighbours compiles without complaint.
Results Robot::mtrmovex(Real m1, Real m2, Real m3, Real m4, Real m5, Real m6, Real m7, Real m8,
                        Real spd, Real acct, Real dacct) {
    return run(robotOperations().mtrmovex, {m1, m2, m3, m4, m5, m6, m7, m8, spd, acct, dacct});
}

Results Robot::jntmove(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd, Real acct,
                       Real dacct) {
    return run(robotOperations().jntmove, {j1, j2, j3, j4, j5, j6, spd, acct, dacct});
}

Results Robot::jntmovex(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                        Real spd, Real acct, Real dacct) {
    return run(robotOperations().jntmovex, {j1, j2, j3, j4, j5, j6, j7, j8, spd, acct, dacct});
}

// The pose is given as x, y, z, then rz, ry, rx: the rotations run from z down to x, not in the
// order of the translations. The compiler can't catch a caller passing rx first, since all six are
// Real. The full list has eleven values: six for the pose, posture and rbcoord, then the speed
// trio.
Results Robot::ptpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpmove,
               {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

// The four aux values go between rbcoord and spd, which makes fifteen values against the eleven of
// ptpmove. cpmovex, ptpplanx and cpplanx use the same fifteen-value layout.
Results Robot::ptpmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                        Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                        Real dacct) {
    return run(robotOperations().ptpmovex,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::cpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                      Real spd, Real acct, Real dacct) {
    return run(robotOperations().cpmove, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::cpmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                       Real dacct) {
    return run(robotOperations().cpmovex,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

// The tool id comes first, followed by the offsets in the same x, y, z, rz, ry, rx order as the
// poses. changetool takes the id alone.
Results Robot::settool(Int tid, Real offx, Real offy, Real offz, Real offrz, Real offry,
                       Real offrx) {
    return run(robotOperations().settool, {tid, offx, offy, offz, offrz, offry, offrx});
}

Results Robot::changetool(Int tid) {
    return run(robotOperations().changetool, {tid});
}

Results Robot::asyncm(Int sw) {
    return run(robotOperations().asyncm, {sw});
}

Results Robot::passm(Int sw) {
    return run(robotOperations().passm, {sw});
}

Results Robot::overlap(Real distance) {
    return run(robotOperations().overlap, {distance});
}

// Here rbcoord is the last value, after the aux group, whereas ptpmovex and cpmovex place it
// before theirs.
Results Robot::overlapx(Real rb, Real aux1, Real aux2, Real aux3, Real aux4, Int rbcoord) {
    return run(robotOperations().overlapx, {rb, aux1, aux2, aux3, aux4, rbcoord});
}

Results Robot::mark() {
    return run(robotOperations().mark, {});
}

Results Robot::markx() {
    return run(robotOperations().markx, {});
}

Results Robot::jmark() {
    return run(robotOperations().jmark, {});
}

Results Robot::jmarkx() {
    return run(robotOperations().jmarkx, {});
}

// Each data word is followed directly by its own mask: dataL with maskL, then dataH with maskH.
// Grouping both data words first would still compile, because all five parameters are Raw, but it
// would pair values with the wrong places.
Results Robot::ioctrl(Raw wordno, Raw dataL, Raw maskL, Raw dataH, Raw maskH) {
    return run(robotOperations().ioctrl, {wordno, dataL, maskL, dataH, maskH});
}

Results Robot::zone(Raw pulse) {
    return run(robotOperations().zone, {pulse});
}

// rbcoord is Raw here, while the motion commands declare it as Int. The parameter type decides how
// the value enters the list, so changing it to match ptpmove would alter what run receives.
Results Robot::j2r(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Raw rbcoord) {
    return run(robotOperations().j2r, {j1, j2, j3, j4, j5, j6, rbcoord});
}

Results Robot::j2rx(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                    Raw rbcoord) {
    return run(robotOperations().j2rx, {j1, j2, j3, j4, j5, j6, j7, j8, rbcoord});
}

// Takes a pose in the ptpmove order but with posture and rbcoord as Raw instead of Int. There are
// no speed values, so the list ends after eight entries.
Results Robot::r2j(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord) {
    return run(robotOperations().r2j, {x, y, z, rz, ry, rx, posture, rbcoord});
}

// The aux values follow rbcoord and close the list, since no speed trio comes after them: eight
// values from r2j plus four make twelve.
Results Robot::r2jx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                    Real aux1, Real aux2, Real aux3, Real aux4) {
    return run(robotOperations().r2jx,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4});
}

Results Robot::syssts(Int typ) {
    return run(robotOperations().syssts, {typ});
}

// Takes six Real values and the speed trio, without the posture and rbcoord pair that ptpmove
// carries. In trmovex the aux values consequently follow rx directly.
Results Robot::trmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real spd, Real acct,
                      Real dacct) {
    return run(robotOperations().trmove, {x, y, z, rz, ry, rx, spd, acct, dacct});
}

Results Robot::trmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real aux1, Real aux2,
                       Real aux3, Real aux4, Real spd, Real acct, Real dacct) {
    return run(robotOperations().trmovex,
               {x, y, z, rz, ry, rx, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::abortm() {
    return run(robotOperations().abortm, {});
}

Results Robot::joinm() {
    return run(robotOperations().joinm, {});
}

Results Robot::slspeed(Real spd) {
    return run(robotOperations().slspeed, {spd});
}

Results Robot::acq_permission() {
    return run(robotOperations().acq_permission, {});
}

Results Robot::rel_permission() {
    return run(robotOperations().rel_permission, {});
}

Results Robot::set_mdo(Int mdoid, Int portno, Int value, Int kind, Real distance) {
    return run(robotOperations().set_mdo, {mdoid, portno, value, kind, distance});
}

// Keeps the five values of set_mdo in the same places and appends ref and rbcoord after distance,
// so the first five positions agree between the two commands.
Results Robot::set_mdox(Int mdoid, Int portno, Int value, Int kind, Real distance, Int ref,
                        Int rbcoord) {
    return run(robotOperations().set_mdox, {mdoid, portno, value, kind, distance, ref, rbcoord});
}

Results Robot::enable_mdo(Int bitfield) {
    return run(robotOperations().enable_mdo, {bitfield});
}

Results Robot::disable_mdo(Int bitfield) {
    return run(robotOperations().disable_mdo, {bitfield});
}

Results Robot::pmark(Int sw) {
    return run(robotOperations().pmark, {sw});
}

Results Robot::pmarkx(Int sw) {
    return run(robotOperations().pmarkx, {sw});
}

Results Robot::version() {
    return run(robotOperations().version, {});
}

Results Robot::encrst(Int bitfield) {
    return run(robotOperations().encrst, {bitfield});
}

Results Robot::saveparams() {
    return run(robotOperations().saveparams, {});
}

Results Robot::calcplsoffset(Int typ, Int bitfield) {
    return run(robotOperations().calcplsoffset, {typ, bitfield});
}

Results Robot::set_log_level(Int level) {
    return run(robotOperations().set_log_level, {level});
}

Results Robot::fsctrl(Int cmd) {
    return run(robotOperations().fsctrl, {cmd});
}

// Takes the same eleven values in the same order as ptpmove, and differs from it only in the
// Operation selected. cpplan mirrors cpmove in the same way, so a change to one list usually needs
// the same change in its partner.
Results Robot::ptpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpplan,
               {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::ptpplanx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                        Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                        Real dacct) {
    return run(robotOperations().ptpplanx,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::cpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                      Real spd, Real acct, Real dacct) {
    return run(robotOperations().cpplan, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::cpplanx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                       Real dacct) {
    return run(robotOperations().cpplanx,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

// Carries two complete poses, each with its own posture and rbcoord, followed by one shared speed
// trio: 8 + 8 + 3 = 19 values. The suffix 1 or 2 on a parameter tells which pose it belongs to,
// and the first pose must be sent whole before the second begins.
Results Robot::ptpplan_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                            Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                            Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpplan_w_sp,
               {x1, y1, z1, rz1, ry1, rx1, posture1, rbcoord1, x2, y2, z2, rz2, ry2, rx2, posture2,
                rbcoord2, spd, acct, dacct});
}

// In the aux names the first digit is the aux index and the second is the pose, so aux21 is the
// second aux value of pose 1 and aux12 is the first aux value of pose 2. Each group of four
// follows the rbcoord of its own pose, giving 12 + 12 + 3 = 27 values.
Results Robot::ptpplanx_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                             Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                             Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2,
                             Int rbcoord2, Real aux12, Real aux22, Real aux32, Real aux42, Real spd,
                             Real acct, Real dacct) {
    return run(robotOperations().ptpplanx_w_sp,
               {x1,       y1,       z1,    rz1,   ry1,   rx1,   posture1, rbcoord1, aux11,
                aux21,    aux31,    aux41, x2,    y2,    z2,    rz2,      ry2,      rx2,
                posture2, rbcoord2, aux12, aux22, aux32, aux42, spd,      acct,     dacct});
}

Results Robot::cpplan_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                           Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                           Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct) {
    return run(robotOperations().cpplan_w_sp,
               {x1, y1, z1, rz1, ry1, rx1, posture1, rbcoord1, x2, y2, z2, rz2, ry2, rx2, posture2,
                rbcoord2, spd, acct, dacct});
}

// Uses the same 27-value layout as ptpplanx_w_sp, with the aux group of each pose kept next to
// that pose. The column alignment of the list follows neither pose boundaries nor groups: the
// second pose starts in the middle of the second row, at x2.
Results Robot::cpplanx_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                            Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                            Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2,
                            Int rbcoord2, Real aux12, Real aux22, Real aux32, Real aux42, Real spd,
                            Real acct, Real dacct) {
    return run(robotOperations().cpplanx_w_sp,
               {x1,       y1,       z1,    rz1,   ry1,   rx1,   posture1, rbcoord1, aux11,
                aux21,    aux31,    aux41, x2,    y2,    z2,    rz2,      ry2,      rx2,
                posture2, rbcoord2, aux12, aux22, aux32, aux42, spd,      acct,     dacct});
}

Results Robot::sysctrl(Int ctrlid, Int arg) {
    return run(robotOperations().sysctrl, {ctrlid, arg});
}

Results Robot::optcpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                         Int rbcoord, Real spd, Real acct, Real dacct) {
    return run(robotOperations().optcpmove,
               {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::optcpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                         Int rbcoord, Real spd, Real acct, Real dacct) {
    return run(robotOperations().optcpplan,
               {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

// Inserts counter and ikopt between rbcoord and the speed trio of ptpmove, making thirteen values.
// counter is Int but ikopt is Raw, so these two neighbours enter the list as different types.
Results Robot::ptpmove_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                          Int rbcoord, Int counter, Raw ikopt, Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpmove_mt,
               {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, spd, acct, dacct});
}

// counter and ikopt come before the aux group, not after it, so aux1 is the eleventh value here
// while it is the ninth in ptpmovex. The total is 17.
Results Robot::ptpmovex_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                           Int rbcoord, Int counter, Raw ikopt, Real aux1, Real aux2, Real aux3,
                           Real aux4, Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpmovex_mt, {x, y, z, rz, ry, rx, posture, rbcoord, counter,
                                               ikopt, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::mark_mt() {
    return run(robotOperations().mark_mt, {});
}

Results Robot::markx_mt() {
    return run(robotOperations().markx_mt, {});
}

Results Robot::j2r_mt(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Raw rbcoord) {
    return run(robotOperations().j2r_mt, {j1, j2, j3, j4, j5, j6, rbcoord});
}

Results Robot::j2rx_mt(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                       Raw rbcoord) {
    return run(robotOperations().j2rx_mt, {j1, j2, j3, j4, j5, j6, j7, j8, rbcoord});
}

// posture, rbcoord, counter and ikopt are all Raw, continuing the typing of r2j, whereas
// ptpmove_mt declares the first three as Int.
Results Robot::r2j_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                      Raw counter, Raw ikopt) {
    return run(robotOperations().r2j_mt, {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt});
}

Results Robot::r2jx_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                       Raw counter, Raw ikopt, Real aux1, Real aux2, Real aux3, Real aux4) {
    return run(robotOperations().r2jx_mt,
               {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, aux1, aux2, aux3, aux4});
}

// ikopt is Int in the plan commands, although ptpmove_mt and ptpmovex_mt take it as Raw. The value
// order is otherwise the same as in ptpmove_mt, so the two lists look interchangeable while the
// type of one entry differs.
Results Robot::ptpplan_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                          Int rbcoord, Int counter, Int ikopt, Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpplan_mt,
               {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, spd, acct, dacct});
}

Results Robot::ptpplanx_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                           Int rbcoord, Int counter, Int ikopt, Real aux1, Real aux2, Real aux3,
                           Real aux4, Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpplanx_mt, {x, y, z, rz, ry, rx, posture, rbcoord, counter,
                                               ikopt, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

// Each pose brings its own counter and ikopt, so a pose takes ten places and the list has 10 + 10
// + 3 = 23 values. The second pose begins near the end of the first row, at x2.
Results Robot::ptpplan_w_sp_mt(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1,
                               Int posture1, Int rbcoord1, Int counter1, Int ikopt1, Real x2,
                               Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2,
                               Int rbcoord2, Int counter2, Int ikopt2, Real spd, Real acct,
                               Real dacct) {
    return run(
        robotOperations().ptpplan_w_sp_mt,
        {x1, y1,  z1,  rz1, ry1,      rx1,      posture1, rbcoord1, counter1, ikopt1, x2,   y2,
         z2, rz2, ry2, rx2, posture2, rbcoord2, counter2, ikopt2,   spd,      acct,   dacct});
}

// The longest list here: each pose takes fourteen places (six coordinates, posture, rbcoord,
// counter, ikopt and four aux values), and the speed trio brings the total to 31. Within a pose
// the aux values come last, so x2 follows aux41 directly.
Results Robot::ptpplanx_w_sp_mt(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1,
                                Int posture1, Int rbcoord1, Int counter1, Int ikopt1, Real aux11,
                                Real aux21, Real aux31, Real aux41, Real x2, Real y2, Real z2,
                                Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2,
                                Int counter2, Int ikopt2, Real aux12, Real aux22, Real aux32,
                                Real aux42, Real spd, Real acct, Real dacct) {
    return run(robotOperations().ptpplanx_w_sp_mt,
               {x1,       y1,     z1,    rz1,   ry1,      rx1,      posture1, rbcoord1,
                counter1, ikopt1, aux11, aux21, aux31,    aux41,    x2,       y2,
                z2,       rz2,    ry2,   rx2,   posture2, rbcoord2, counter2, ikopt2,
                aux12,    aux22,  aux32, aux42, spd,      acct,     dacct});
}

Results Robot::jntrmove(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd, Real acct,
                        Real dacct) {
    return run(robotOperations().jntrmove, {j1, j2, j3, j4, j5, j6, spd, acct, dacct});
}

Results Robot::jntrmovex(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                         Real spd, Real acct, Real dacct) {
    return run(robotOperations().jntrmovex, {j1, j2, j3, j4, j5, j6, j7, j8, spd, acct, dacct});
}

// Sends the same nine values as jntrmove through a separate Operation. The choice between the two
// is made purely by which method is called; no flag in the list records it.
Results Robot::jntrmove_wo_chk(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd,
                               Real acct, Real dacct) {
    return run(robotOperations().jntrmove_wo_chk, {j1, j2, j3, j4, j5, j6, spd, acct, dacct});
}

Results Robot::jntrmovex_wo_chk(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7,
                                Real j8, Real spd, Real acct, Real dacct) {
    return run(robotOperations().jntrmovex_wo_chk,
               {j1, j2, j3, j4, j5, j6, j7, j8, spd, acct, dacct});
}

// Takes six d-prefixed values and the speed trio, with no posture or rbcoord. cprplan sends an
// identical list to its own Operation.
Results Robot::cprmove(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real spd, Real acct,
                       Real dacct) {
    return run(robotOperations().cprmove, {dx, dy, dz, drz, dry, drx, spd, acct, dacct});
}

Results Robot::cprmovex(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1,
                        Real daux2, Real daux3, Real daux4, Real spd, Real acct, Real dacct) {
    return run(robotOperations().cprmovex,
               {dx, dy, dz, drz, dry, drx, daux1, daux2, daux3, daux4, spd, acct, dacct});
}

Results Robot::cprplan(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real spd, Real acct,
                       Real dacct) {
    return run(robotOperations().cprplan, {dx, dy, dz, drz, dry, drx, spd, acct, dacct});
}

Results Robot::cprplanx(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1,
                        Real daux2, Real daux3, Real daux4, Real spd, Real acct, Real dacct) {
    return run(robotOperations().cprplanx,
               {dx, dy, dz, drz, dry, drx, daux1, daux2, daux3, daux4, spd, acct, dacct});
}

// Starts with a full pose including posture and rbcoord, then the six d values, which have no such
// pair of their own: 8 + 6 + 3 = 17 values.
Results Robot::cprplan_w_sp(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                            Int rbcoord, Real dx, Real dy, Real dz, Real drz, Real dry, Real drx,
                            Real spd, Real acct, Real dacct) {
    return run(robotOperations().cprplan_w_sp, {x, y, z, rz, ry, rx, posture, rbcoord, dx, dy, dz,
                                                drz, dry, drx, spd, acct, dacct});
}

// The aux values come before posture and rbcoord here, the reverse of ptpplanx_w_sp, where they
// come after. Copying the pose part from that method would shift six places without a compile
// error. The daux group does follow its d values as in cprmovex, and the total is 12 + 10 + 3 =
// 25.
Results Robot::cprplanx_w_sp(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real aux1,
                             Real aux2, Real aux3, Real aux4, Int posture, Int rbcoord, Real dx,
                             Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1, Real daux2,
                             Real daux3, Real daux4, Real spd, Real acct, Real dacct) {
    return run(robotOperations().cprplanx_w_sp,
               {x,  y,  z,   rz,  ry,  rx,    aux1,  aux2,  aux3,  aux4, posture, rbcoord, dx,
                dy, dz, drz, dry, drx, daux1, daux2, daux3, daux4, spd,  acct,    dacct});
}

Results Robot::suspendm(Real tmout) {
    return run(robotOperations().suspendm, {tmout});
}

Results Robot::resumem() {
    return run(robotOperations().resumem, {});
}

// The six b values are Real and the six str_ values are Raw, both groups in x, y, z, rz, ry, rx
// order. posture, rbcoord and multiturn sit between them as Int, for fifteen values in all.
Results Robot::getmt(Real bx, Real by, Real bz, Real brz, Real bry, Real brx, Int posture,
                     Int rbcoord, Int multiturn, Raw str_x, Raw str_y, Raw str_z, Raw str_rz,
                     Raw str_ry, Raw str_rx) {
    return run(robotOperations().getmt, {bx, by, bz, brz, bry, brx, posture, rbcoord, multiturn,
                                         str_x, str_y, str_z, str_rz, str_ry, str_rx});
}

Results Robot::relbrk(Int bitfield) {
    return run(robotOperations().relbrk, {bitfield});
}

Results Robot::clpbrk(Int bitfield) {
    return run(robotOperations().clpbrk, {bitfield});
}

// Two poses and the speed trio as in ptpplan_w_sp, with ori added after dacct as the twentieth
// value. Here the speed trio does not end the list.
Results Robot::arcmove(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                       Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                       Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct, Int ori) {
    return run(robotOperations().arcmove,
               {x1, y1,  z1,  rz1, ry1,      rx1,      posture1, rbcoord1, x2,    y2,
                z2, rz2, ry2, rx2, posture2, rbcoord2, spd,      acct,     dacct, ori});
}

// Adds a group of four aux values to each pose of arcmove, using the naming of ptpplanx_w_sp, for
// 12 + 12 + 3 + 1 = 28 values. cirmovex sends the same layout through its own Operation.
Results Robot::arcmovex(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                        Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                        Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2,
                        Real aux12, Real aux22, Real aux32, Real aux42, Real spd, Real acct,
                        Real dacct, Int ori) {
    return run(robotOperations().arcmovex,
               {x1,    y1,    z1,    rz1,   ry1, rx1,  posture1, rbcoord1, aux11,    aux21,
                aux31, aux41, x2,    y2,    z2,  rz2,  ry2,      rx2,      posture2, rbcoord2,
                aux12, aux22, aux32, aux42, spd, acct, dacct,    ori});
}

Results Robot::cirmove(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                       Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                       Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct, Int ori) {
    return run(robotOperations().cirmove,
               {x1, y1,  z1,  rz1, ry1,      rx1,      posture1, rbcoord1, x2,    y2,
                z2, rz2, ry2, rx2, posture2, rbcoord2, spd,      acct,     dacct, ori});
}

Results Robot::cirmovex(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                        Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                        Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2,
                        Real aux12, Real aux22, Real aux32, Real aux42, Real spd, Real acct,
                        Real dacct, Int ori) {
    return run(robotOperations().cirmovex,
               {x1,    y1,    z1,    rz1,   ry1, rx1,  posture1, rbcoord1, aux11,    aux21,
                aux31, aux41, x2,    y2,    z2,  rz2,  ry2,      rx2,      posture2, rbcoord2,
                aux12, aux22, aux32, aux42, spd, acct, dacct,    ori});
}

Results Robot::mmark() {
    return run(robotOperations().mmark, {});
}

Results Robot::setvenv(Int venv_type, Real ts, Real te) {
    return run(robotOperations().setvenv, {venv_type, ts, te});
}

Results Robot::set_frame(Int id, Int srctype, Int srcno) {
    return run(robotOperations().set_frame, {id, srctype, srcno});
}

Results Robot::change_frame(Int id, Real transient_time) {
    return run(robotOperations().change_frame, {id, transient_time});
}

// Mixes Int and Real values: id, then the three flow components and resolution as Real, then port,
// polarity and tap as Int. Moving resolution past port would change the type found at both places.
Results Robot::set_conveyor(Int id, Real flowx, Real flowy, Real flowz, Real resolution, Int port,
                            Int polarity, Int tap) {
    return run(robotOperations().set_conveyor,
               {id, flowx, flowy, flowz, resolution, port, polarity, tap});
}

Results Robot::update_conveyor_org(Int id, Int org) {
    return run(robotOperations().update_conveyor_org, {id, org});
}

Results Robot::enable_capture(Int id, Int sw) {
    return run(robotOperations().enable_capture, {id, sw});
}

Results Robot::read_capture_info(Int id, Int clear) {
    return run(robotOperations().read_capture_info, {id, clear});
}

Results Robot::read_encoder(Int id, Int relative) {
    return run(robotOperations().read_encoder, {id, relative});
}

// The name is legal because override is a keyword only in certain positions of a declaration;
// elsewhere, as with this method and the Operation field, it is an ordinary identifier.
Results Robot::override(Int percent, Int accel) {
    return run(robotOperations().override, {percent, accel});
}

Results Robot::set_parameter(Int bitfield) {
    return run(robotOperations().set_parameter, {bitfield});
}

}  // namespace pendant
