#include "controller/Robot.h"

namespace pendant {

Results Robot::nop() {
    static const Operation& op = *findOperation("nop");
    return run(op, {});
}

Results Robot::svctrl(Int sw) {
    static const Operation& op = *findOperation("svctrl");
    return run(op, {sw});
}

Results Robot::plsmove(Int p1, Int p2, Int p3, Int p4, Int p5, Int p6, Real spd, Real acct,
                       Real dacct) {
    static const Operation& op = *findOperation("plsmove");
    return run(op, {p1, p2, p3, p4, p5, p6, spd, acct, dacct});
}

Results Robot::plsmovex(Int p1, Int p2, Int p3, Int p4, Int p5, Int p6, Int p7, Int p8, Real spd,
                        Real acct, Real dacct) {
    static const Operation& op = *findOperation("plsmovex");
    return run(op, {p1, p2, p3, p4, p5, p6, p7, p8, spd, acct, dacct});
}

Results Robot::mtrmove(Real m1, Real m2, Real m3, Real m4, Real m5, Real m6, Real spd, Real acct,
                       Real dacct) {
    static const Operation& op = *findOperation("mtrmove");
    return run(op, {m1, m2, m3, m4, m5, m6, spd, acct, dacct});
}

Results Robot::mtrmovex(Real m1, Real m2, Real m3, Real m4, Real m5, Real m6, Real m7, Real m8,
                        Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("mtrmovex");
    return run(op, {m1, m2, m3, m4, m5, m6, m7, m8, spd, acct, dacct});
}

Results Robot::jntmove(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd, Real acct,
                       Real dacct) {
    static const Operation& op = *findOperation("jntmove");
    return run(op, {j1, j2, j3, j4, j5, j6, spd, acct, dacct});
}

Results Robot::jntmovex(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                        Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("jntmovex");
    return run(op, {j1, j2, j3, j4, j5, j6, j7, j8, spd, acct, dacct});
}

Results Robot::ptpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpmove");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::ptpmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                        Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                        Real dacct) {
    static const Operation& op = *findOperation("ptpmovex");
    return run(op,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::cpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                      Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("cpmove");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::cpmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                       Real dacct) {
    static const Operation& op = *findOperation("cpmovex");
    return run(op,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::settool(Int tid, Real offx, Real offy, Real offz, Real offrz, Real offry,
                       Real offrx) {
    static const Operation& op = *findOperation("settool");
    return run(op, {tid, offx, offy, offz, offrz, offry, offrx});
}

Results Robot::changetool(Int tid) {
    static const Operation& op = *findOperation("changetool");
    return run(op, {tid});
}

Results Robot::asyncm(Int sw) {
    static const Operation& op = *findOperation("asyncm");
    return run(op, {sw});
}

Results Robot::passm(Int sw) {
    static const Operation& op = *findOperation("passm");
    return run(op, {sw});
}

Results Robot::overlap(Real distance) {
    static const Operation& op = *findOperation("overlap");
    return run(op, {distance});
}

Results Robot::overlapx(Real rb, Real aux1, Real aux2, Real aux3, Real aux4, Int rbcoord) {
    static const Operation& op = *findOperation("overlapx");
    return run(op, {rb, aux1, aux2, aux3, aux4, rbcoord});
}

Results Robot::mark() {
    static const Operation& op = *findOperation("mark");
    return run(op, {});
}

Results Robot::markx() {
    static const Operation& op = *findOperation("markx");
    return run(op, {});
}

Results Robot::jmark() {
    static const Operation& op = *findOperation("jmark");
    return run(op, {});
}

Results Robot::jmarkx() {
    static const Operation& op = *findOperation("jmarkx");
    return run(op, {});
}

Results Robot::ioctrl(Raw wordno, Raw dataL, Raw maskL, Raw dataH, Raw maskH) {
    static const Operation& op = *findOperation("ioctrl");
    return run(op, {wordno, dataL, maskL, dataH, maskH});
}

Results Robot::zone(Raw pulse) {
    static const Operation& op = *findOperation("zone");
    return run(op, {pulse});
}

Results Robot::j2r(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Raw rbcoord) {
    static const Operation& op = *findOperation("j2r");
    return run(op, {j1, j2, j3, j4, j5, j6, rbcoord});
}

Results Robot::j2rx(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                    Raw rbcoord) {
    static const Operation& op = *findOperation("j2rx");
    return run(op, {j1, j2, j3, j4, j5, j6, j7, j8, rbcoord});
}

Results Robot::r2j(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord) {
    static const Operation& op = *findOperation("r2j");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord});
}

Results Robot::r2jx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                    Real aux1, Real aux2, Real aux3, Real aux4) {
    static const Operation& op = *findOperation("r2jx");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4});
}

Results Robot::syssts(Int typ) {
    static const Operation& op = *findOperation("syssts");
    return run(op, {typ});
}

Results Robot::trmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real spd, Real acct,
                      Real dacct) {
    static const Operation& op = *findOperation("trmove");
    return run(op, {x, y, z, rz, ry, rx, spd, acct, dacct});
}

Results Robot::trmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real aux1, Real aux2,
                       Real aux3, Real aux4, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("trmovex");
    return run(op, {x, y, z, rz, ry, rx, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::abortm() {
    static const Operation& op = *findOperation("abortm");
    return run(op, {});
}

Results Robot::joinm() {
    static const Operation& op = *findOperation("joinm");
    return run(op, {});
}

Results Robot::slspeed(Real spd) {
    static const Operation& op = *findOperation("slspeed");
    return run(op, {spd});
}

Results Robot::acq_permission() {
    static const Operation& op = *findOperation("acq_permission");
    return run(op, {});
}

Results Robot::rel_permission() {
    static const Operation& op = *findOperation("rel_permission");
    return run(op, {});
}

Results Robot::set_mdo(Int mdoid, Int portno, Int value, Int kind, Real distance) {
    static const Operation& op = *findOperation("set_mdo");
    return run(op, {mdoid, portno, value, kind, distance});
}

Results Robot::set_mdox(Int mdoid, Int portno, Int value, Int kind, Real distance, Int ref,
                        Int rbcoord) {
    static const Operation& op = *findOperation("set_mdox");
    return run(op, {mdoid, portno, value, kind, distance, ref, rbcoord});
}

Results Robot::enable_mdo(Int bitfield) {
    static const Operation& op = *findOperation("enable_mdo");
    return run(op, {bitfield});
}

Results Robot::disable_mdo(Int bitfield) {
    static const Operation& op = *findOperation("disable_mdo");
    return run(op, {bitfield});
}

Results Robot::pmark(Int sw) {
    static const Operation& op = *findOperation("pmark");
    return run(op, {sw});
}

Results Robot::pmarkx(Int sw) {
    static const Operation& op = *findOperation("pmarkx");
    return run(op, {sw});
}

Results Robot::version() {
    static const Operation& op = *findOperation("version");
    return run(op, {});
}

Results Robot::encrst(Int bitfield) {
    static const Operation& op = *findOperation("encrst");
    return run(op, {bitfield});
}

Results Robot::saveparams() {
    static const Operation& op = *findOperation("saveparams");
    return run(op, {});
}

Results Robot::calcplsoffset(Int typ, Int bitfield) {
    static const Operation& op = *findOperation("calcplsoffset");
    return run(op, {typ, bitfield});
}

Results Robot::set_log_level(Int level) {
    static const Operation& op = *findOperation("set_log_level");
    return run(op, {level});
}

Results Robot::fsctrl(Int cmd) {
    static const Operation& op = *findOperation("fsctrl");
    return run(op, {cmd});
}

Results Robot::ptpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpplan");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::ptpplanx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                        Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                        Real dacct) {
    static const Operation& op = *findOperation("ptpplanx");
    return run(op,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::cpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                      Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("cpplan");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::cpplanx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct,
                       Real dacct) {
    static const Operation& op = *findOperation("cpplanx");
    return run(op,
               {x, y, z, rz, ry, rx, posture, rbcoord, aux1, aux2, aux3, aux4, spd, acct, dacct});
}

Results Robot::ptpplan_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                            Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                            Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpplan_w_sp");
    return run(op, {x1, y1, z1, rz1, ry1, rx1, posture1, rbcoord1, x2, y2, z2, rz2, ry2, rx2,
                    posture2, rbcoord2, spd, acct, dacct});
}

Results Robot::ptpplanx_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                             Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                             Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2,
                             Int rbcoord2, Real aux12, Real aux22, Real aux32, Real aux42, Real spd,
                             Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpplanx_w_sp");
    return run(op, {x1,       y1,       z1,    rz1,   ry1,   rx1,   posture1, rbcoord1, aux11,
                    aux21,    aux31,    aux41, x2,    y2,    z2,    rz2,      ry2,      rx2,
                    posture2, rbcoord2, aux12, aux22, aux32, aux42, spd,      acct,     dacct});
}

Results Robot::cpplan_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                           Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                           Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("cpplan_w_sp");
    return run(op, {x1, y1, z1, rz1, ry1, rx1, posture1, rbcoord1, x2, y2, z2, rz2, ry2, rx2,
                    posture2, rbcoord2, spd, acct, dacct});
}

Results Robot::cpplanx_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                            Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                            Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2,
                            Int rbcoord2, Real aux12, Real aux22, Real aux32, Real aux42, Real spd,
                            Real acct, Real dacct) {
    static const Operation& op = *findOperation("cpplanx_w_sp");
    return run(op, {x1,       y1,       z1,    rz1,   ry1,   rx1,   posture1, rbcoord1, aux11,
                    aux21,    aux31,    aux41, x2,    y2,    z2,    rz2,      ry2,      rx2,
                    posture2, rbcoord2, aux12, aux22, aux32, aux42, spd,      acct,     dacct});
}

Results Robot::sysctrl(Int ctrlid, Int arg) {
    static const Operation& op = *findOperation("sysctrl");
    return run(op, {ctrlid, arg});
}

Results Robot::optcpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                         Int rbcoord, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("optcpmove");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::optcpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                         Int rbcoord, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("optcpplan");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, spd, acct, dacct});
}

Results Robot::ptpmove_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                          Int rbcoord, Int counter, Raw ikopt, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpmove_mt");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, spd, acct, dacct});
}

Results Robot::ptpmovex_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                           Int rbcoord, Int counter, Raw ikopt, Real aux1, Real aux2, Real aux3,
                           Real aux4, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpmovex_mt");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, aux1, aux2, aux3, aux4,
                    spd, acct, dacct});
}

Results Robot::mark_mt() {
    static const Operation& op = *findOperation("mark_mt");
    return run(op, {});
}

Results Robot::markx_mt() {
    static const Operation& op = *findOperation("markx_mt");
    return run(op, {});
}

Results Robot::j2r_mt(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Raw rbcoord) {
    static const Operation& op = *findOperation("j2r_mt");
    return run(op, {j1, j2, j3, j4, j5, j6, rbcoord});
}

Results Robot::j2rx_mt(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                       Raw rbcoord) {
    static const Operation& op = *findOperation("j2rx_mt");
    return run(op, {j1, j2, j3, j4, j5, j6, j7, j8, rbcoord});
}

Results Robot::r2j_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                      Raw counter, Raw ikopt) {
    static const Operation& op = *findOperation("r2j_mt");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt});
}

Results Robot::r2jx_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                       Raw counter, Raw ikopt, Real aux1, Real aux2, Real aux3, Real aux4) {
    static const Operation& op = *findOperation("r2jx_mt");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, aux1, aux2, aux3, aux4});
}

Results Robot::ptpplan_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                          Int rbcoord, Int counter, Int ikopt, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpplan_mt");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, spd, acct, dacct});
}

Results Robot::ptpplanx_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                           Int rbcoord, Int counter, Int ikopt, Real aux1, Real aux2, Real aux3,
                           Real aux4, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpplanx_mt");
    return run(op, {x, y, z, rz, ry, rx, posture, rbcoord, counter, ikopt, aux1, aux2, aux3, aux4,
                    spd, acct, dacct});
}

Results Robot::ptpplan_w_sp_mt(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1,
                               Int posture1, Int rbcoord1, Int counter1, Int ikopt1, Real x2,
                               Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2,
                               Int rbcoord2, Int counter2, Int ikopt2, Real spd, Real acct,
                               Real dacct) {
    static const Operation& op = *findOperation("ptpplan_w_sp_mt");
    return run(
        op, {x1, y1,  z1,  rz1, ry1,      rx1,      posture1, rbcoord1, counter1, ikopt1, x2,   y2,
             z2, rz2, ry2, rx2, posture2, rbcoord2, counter2, ikopt2,   spd,      acct,   dacct});
}

Results Robot::ptpplanx_w_sp_mt(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1,
                                Int posture1, Int rbcoord1, Int counter1, Int ikopt1, Real aux11,
                                Real aux21, Real aux31, Real aux41, Real x2, Real y2, Real z2,
                                Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2,
                                Int counter2, Int ikopt2, Real aux12, Real aux22, Real aux32,
                                Real aux42, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("ptpplanx_w_sp_mt");
    return run(op, {x1,       y1,     z1,    rz1,   ry1,      rx1,      posture1, rbcoord1,
                    counter1, ikopt1, aux11, aux21, aux31,    aux41,    x2,       y2,
                    z2,       rz2,    ry2,   rx2,   posture2, rbcoord2, counter2, ikopt2,
                    aux12,    aux22,  aux32, aux42, spd,      acct,     dacct});
}

Results Robot::jntrmove(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd, Real acct,
                        Real dacct) {
    static const Operation& op = *findOperation("jntrmove");
    return run(op, {j1, j2, j3, j4, j5, j6, spd, acct, dacct});
}

Results Robot::jntrmovex(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                         Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("jntrmovex");
    return run(op, {j1, j2, j3, j4, j5, j6, j7, j8, spd, acct, dacct});
}

Results Robot::jntrmove_wo_chk(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd,
                               Real acct, Real dacct) {
    static const Operation& op = *findOperation("jntrmove_wo_chk");
    return run(op, {j1, j2, j3, j4, j5, j6, spd, acct, dacct});
}

Results Robot::jntrmovex_wo_chk(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7,
                                Real j8, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("jntrmovex_wo_chk");
    return run(op, {j1, j2, j3, j4, j5, j6, j7, j8, spd, acct, dacct});
}

Results Robot::cprmove(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real spd, Real acct,
                       Real dacct) {
    static const Operation& op = *findOperation("cprmove");
    return run(op, {dx, dy, dz, drz, dry, drx, spd, acct, dacct});
}

Results Robot::cprmovex(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1,
                        Real daux2, Real daux3, Real daux4, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("cprmovex");
    return run(op, {dx, dy, dz, drz, dry, drx, daux1, daux2, daux3, daux4, spd, acct, dacct});
}

Results Robot::cprplan(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real spd, Real acct,
                       Real dacct) {
    static const Operation& op = *findOperation("cprplan");
    return run(op, {dx, dy, dz, drz, dry, drx, spd, acct, dacct});
}

Results Robot::cprplanx(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1,
                        Real daux2, Real daux3, Real daux4, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("cprplanx");
    return run(op, {dx, dy, dz, drz, dry, drx, daux1, daux2, daux3, daux4, spd, acct, dacct});
}

Results Robot::cprplan_w_sp(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                            Int rbcoord, Real dx, Real dy, Real dz, Real drz, Real dry, Real drx,
                            Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("cprplan_w_sp");
    return run(
        op, {x, y, z, rz, ry, rx, posture, rbcoord, dx, dy, dz, drz, dry, drx, spd, acct, dacct});
}

Results Robot::cprplanx_w_sp(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real aux1,
                             Real aux2, Real aux3, Real aux4, Int posture, Int rbcoord, Real dx,
                             Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1, Real daux2,
                             Real daux3, Real daux4, Real spd, Real acct, Real dacct) {
    static const Operation& op = *findOperation("cprplanx_w_sp");
    return run(op, {x,  y,  z,   rz,  ry,  rx,    aux1,  aux2,  aux3,  aux4, posture, rbcoord, dx,
                    dy, dz, drz, dry, drx, daux1, daux2, daux3, daux4, spd,  acct,    dacct});
}

Results Robot::suspendm(Real tmout) {
    static const Operation& op = *findOperation("suspendm");
    return run(op, {tmout});
}

Results Robot::resumem() {
    static const Operation& op = *findOperation("resumem");
    return run(op, {});
}

Results Robot::getmt(Real bx, Real by, Real bz, Real brz, Real bry, Real brx, Int posture,
                     Int rbcoord, Int multiturn, Raw str_x, Raw str_y, Raw str_z, Raw str_rz,
                     Raw str_ry, Raw str_rx) {
    static const Operation& op = *findOperation("getmt");
    return run(op, {bx, by, bz, brz, bry, brx, posture, rbcoord, multiturn, str_x, str_y, str_z,
                    str_rz, str_ry, str_rx});
}

Results Robot::relbrk(Int bitfield) {
    static const Operation& op = *findOperation("relbrk");
    return run(op, {bitfield});
}

Results Robot::clpbrk(Int bitfield) {
    static const Operation& op = *findOperation("clpbrk");
    return run(op, {bitfield});
}

Results Robot::arcmove(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                       Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                       Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct, Int ori) {
    static const Operation& op = *findOperation("arcmove");
    return run(op, {x1, y1,  z1,  rz1, ry1,      rx1,      posture1, rbcoord1, x2,    y2,
                    z2, rz2, ry2, rx2, posture2, rbcoord2, spd,      acct,     dacct, ori});
}

Results Robot::arcmovex(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                        Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                        Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2,
                        Real aux12, Real aux22, Real aux32, Real aux42, Real spd, Real acct,
                        Real dacct, Int ori) {
    static const Operation& op = *findOperation("arcmovex");
    return run(op, {x1,    y1,    z1,    rz1,   ry1, rx1,  posture1, rbcoord1, aux11,    aux21,
                    aux31, aux41, x2,    y2,    z2,  rz2,  ry2,      rx2,      posture2, rbcoord2,
                    aux12, aux22, aux32, aux42, spd, acct, dacct,    ori});
}

Results Robot::cirmove(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                       Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                       Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct, Int ori) {
    static const Operation& op = *findOperation("cirmove");
    return run(op, {x1, y1,  z1,  rz1, ry1,      rx1,      posture1, rbcoord1, x2,    y2,
                    z2, rz2, ry2, rx2, posture2, rbcoord2, spd,      acct,     dacct, ori});
}

Results Robot::cirmovex(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                        Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                        Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2,
                        Real aux12, Real aux22, Real aux32, Real aux42, Real spd, Real acct,
                        Real dacct, Int ori) {
    static const Operation& op = *findOperation("cirmovex");
    return run(op, {x1,    y1,    z1,    rz1,   ry1, rx1,  posture1, rbcoord1, aux11,    aux21,
                    aux31, aux41, x2,    y2,    z2,  rz2,  ry2,      rx2,      posture2, rbcoord2,
                    aux12, aux22, aux32, aux42, spd, acct, dacct,    ori});
}

Results Robot::mmark() {
    static const Operation& op = *findOperation("mmark");
    return run(op, {});
}

Results Robot::setvenv(Int venv_type, Real ts, Real te) {
    static const Operation& op = *findOperation("setvenv");
    return run(op, {venv_type, ts, te});
}

Results Robot::set_frame(Int id, Int srctype, Int srcno) {
    static const Operation& op = *findOperation("set_frame");
    return run(op, {id, srctype, srcno});
}

Results Robot::change_frame(Int id, Real transient_time) {
    static const Operation& op = *findOperation("change_frame");
    return run(op, {id, transient_time});
}

Results Robot::set_conveyor(Int id, Real flowx, Real flowy, Real flowz, Real resolution, Int port,
                            Int polarity, Int tap) {
    static const Operation& op = *findOperation("set_conveyor");
    return run(op, {id, flowx, flowy, flowz, resolution, port, polarity, tap});
}

Results Robot::update_conveyor_org(Int id, Int org) {
    static const Operation& op = *findOperation("update_conveyor_org");
    return run(op, {id, org});
}

Results Robot::enable_capture(Int id, Int sw) {
    static const Operation& op = *findOperation("enable_capture");
    return run(op, {id, sw});
}

Results Robot::read_capture_info(Int id, Int clear) {
    static const Operation& op = *findOperation("read_capture_info");
    return run(op, {id, clear});
}

Results Robot::read_encoder(Int id, Int relative) {
    static const Operation& op = *findOperation("read_encoder");
    return run(op, {id, relative});
}

Results Robot::override(Int percent, Int accel) {
    static const Operation& op = *findOperation("override");
    return run(op, {percent, accel});
}

Results Robot::set_parameter(Int bitfield) {
    static const Operation& op = *findOperation("set_parameter");
    return run(op, {bitfield});
}

}  // namespace pendant
