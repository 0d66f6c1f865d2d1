/*
 * Binds one named reference to each catalogue entry that typed calls need, so a call site uses a
 * compiled member instead of searching by string each time. Building the struct performs the
 * lookups through need(), and robotOperations() hands the finished set out as const. The set is
 * complete or it doesn't exist: the first lookup that throws ends the construction. The references
 * point into the catalogue and own nothing, so the entries must outlive their use.
 */
#pragma once

// The catalogue entries that Robot sends by name (the version probe and every typed wrapper),
// resolved together, once: the first Robot constructed resolves them, so a name the catalogue
// lacks stops the program at start, naming it, instead of on the wrapper's first call. A new
// wrapper adds its entry here and to the table of tests/controller/RobotWrappersTest.cpp.

#include "controller/Catalogue.h"

namespace pendant {

// The struct has no state beyond its references. Copying it binds the copy to the same entries
// without a new lookup, and it can't be assigned, because a reference can't be bound again.
struct RobotOperations {
    // The initializers run in the order of declaration, so with two names absent from the
    // catalogue the exception names the one declared first. need() is static and can therefore run
    // here, before the object is complete.
    const Operation& nop = need("nop");
    const Operation& svctrl = need("svctrl");
    const Operation& plsmove = need("plsmove");
    // A name and its neighbour ending in x are separate entries, each with its own lookup. Member
    // and string must be kept the same by hand: the compiler doesn't compare them, and a member
    // given its neighbour's string would still resolve, but to the other operation.
    const Operation& plsmovex = need("plsmovex");
    const Operation& mtrmove = need("mtrmove");
    const Operation& mtrmovex = need("mtrmovex");
    const Operation& jntmove = need("jntmove");
    const Operation& jntmovex = need("jntmovex");
    const Operation& ptpmove = need("ptpmove");
    const Operation& ptpmovex = need("ptpmovex");
    const Operation& cpmove = need("cpmove");
    const Operation& cpmovex = need("cpmovex");
    const Operation& settool = need("settool");
    const Operation& changetool = need("changetool");
    const Operation& asyncm = need("asyncm");
    const Operation& passm = need("passm");
    const Operation& overlap = need("overlap");
    const Operation& overlapx = need("overlapx");
    const Operation& mark = need("mark");
    const Operation& markx = need("markx");
    const Operation& jmark = need("jmark");
    const Operation& jmarkx = need("jmarkx");
    const Operation& ioctrl = need("ioctrl");
    const Operation& zone = need("zone");
    const Operation& j2r = need("j2r");
    const Operation& j2rx = need("j2rx");
    const Operation& r2j = need("r2j");
    const Operation& r2jx = need("r2jx");
    const Operation& syssts = need("syssts");
    const Operation& trmove = need("trmove");
    const Operation& trmovex = need("trmovex");
    const Operation& abortm = need("abortm");
    const Operation& joinm = need("joinm");
    const Operation& slspeed = need("slspeed");
    const Operation& acq_permission = need("acq_permission");
    const Operation& rel_permission = need("rel_permission");
    const Operation& set_mdo = need("set_mdo");
    const Operation& set_mdox = need("set_mdox");
    const Operation& enable_mdo = need("enable_mdo");
    const Operation& disable_mdo = need("disable_mdo");
    const Operation& pmark = need("pmark");
    const Operation& pmarkx = need("pmarkx");
    const Operation& version = need("version");
    const Operation& encrst = need("encrst");
    const Operation& saveparams = need("saveparams");
    const Operation& calcplsoffset = need("calcplsoffset");
    const Operation& set_log_level = need("set_log_level");
    const Operation& fsctrl = need("fsctrl");
    const Operation& ptpplan = need("ptpplan");
    const Operation& ptpplanx = need("ptpplanx");
    const Operation& cpplan = need("cpplan");
    const Operation& cpplanx = need("cpplanx");
    // The longer names aren't put together from shorter ones. ptpplan, ptpplanx, ptpplan_w_sp and
    // ptpplanx_w_sp are four lookups, and finding one says nothing about the other three.
    const Operation& ptpplan_w_sp = need("ptpplan_w_sp");
    const Operation& ptpplanx_w_sp = need("ptpplanx_w_sp");
    const Operation& cpplan_w_sp = need("cpplan_w_sp");
    const Operation& cpplanx_w_sp = need("cpplanx_w_sp");
    const Operation& sysctrl = need("sysctrl");
    const Operation& optcpmove = need("optcpmove");
    const Operation& optcpplan = need("optcpplan");
    // The same holds for the _mt names: ptpmove_mt resolves by its full string, independent of
    // ptpmove above.
    const Operation& ptpmove_mt = need("ptpmove_mt");
    const Operation& ptpmovex_mt = need("ptpmovex_mt");
    const Operation& mark_mt = need("mark_mt");
    const Operation& markx_mt = need("markx_mt");
    const Operation& j2r_mt = need("j2r_mt");
    const Operation& j2rx_mt = need("j2rx_mt");
    const Operation& r2j_mt = need("r2j_mt");
    const Operation& r2jx_mt = need("r2jx_mt");
    const Operation& ptpplan_mt = need("ptpplan_mt");
    const Operation& ptpplanx_mt = need("ptpplanx_mt");
    const Operation& ptpplan_w_sp_mt = need("ptpplan_w_sp_mt");
    const Operation& ptpplanx_w_sp_mt = need("ptpplanx_w_sp_mt");
    const Operation& jntrmove = need("jntrmove");
    const Operation& jntrmovex = need("jntrmovex");
    const Operation& jntrmove_wo_chk = need("jntrmove_wo_chk");
    const Operation& jntrmovex_wo_chk = need("jntrmovex_wo_chk");
    const Operation& cprmove = need("cprmove");
    const Operation& cprmovex = need("cprmovex");
    const Operation& cprplan = need("cprplan");
    const Operation& cprplanx = need("cprplanx");
    const Operation& cprplan_w_sp = need("cprplan_w_sp");
    const Operation& cprplanx_w_sp = need("cprplanx_w_sp");
    const Operation& suspendm = need("suspendm");
    const Operation& resumem = need("resumem");
    const Operation& getmt = need("getmt");
    const Operation& relbrk = need("relbrk");
    const Operation& clpbrk = need("clpbrk");
    const Operation& arcmove = need("arcmove");
    const Operation& arcmovex = need("arcmovex");
    const Operation& cirmove = need("cirmove");
    const Operation& cirmovex = need("cirmovex");
    const Operation& mmark = need("mmark");
    const Operation& setvenv = need("setvenv");
    const Operation& set_frame = need("set_frame");
    const Operation& change_frame = need("change_frame");
    const Operation& set_conveyor = need("set_conveyor");
    const Operation& update_conveyor_org = need("update_conveyor_org");
    const Operation& enable_capture = need("enable_capture");
    const Operation& read_capture_info = need("read_capture_info");
    const Operation& read_encoder = need("read_encoder");
    // override is a keyword only after a member function's declarator, so C++ accepts it as a
    // member name here.
    const Operation& override = need("override");
    // The position of an entry matters only for which absent name is reported first. Callers reach
    // entries by member name, so adding or moving a line changes no call.
    const Operation& set_parameter = need("set_parameter");

    // The catalogue's entry `name`; std::logic_error naming it when there is none.
    static const Operation& need(const char* name);
};

// Resolved on the first call; a failed resolution throws again on the next.
const RobotOperations& robotOperations();

}  // namespace pendant
