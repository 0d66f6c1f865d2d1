// Apart from the rules: the working set's headers and the command channel's do not mix.
#include <cmath>

#include "motion/TargetList.h"
#include "teach/WorkingSet.h"

namespace pendant {

namespace {

long long whole(double v, long long fallback) {
    // Casting NaN or infinity to an integer is undefined behaviour, so those take the fallback. A
    // finite value loses its fraction: 2.9 gives 2.
    return std::isfinite(v) ? static_cast<long long>(v) : fallback;
}

}  // namespace

TeachPoint teachPointOf(const tempTeachData& td) {
    TeachPoint p;
    p.name = td.getCurTD_PositionName();
    p.array = td.getCurTD_ArrayIndex();
    p.dataType = td.getCurTD_DataType();
    const auto pos = td.getCurTD_PositionList();
    const auto posx = td.getCurTD_PositionXList();
    const auto jnt = td.getCurTD_JointXList();
    for (size_t i = 0; i < 6 && i < pos.size(); ++i)
        p.pose[i] = pos[i];
    // Both fields are set together: a list of seven entries leaves both at their defaults.
    if (pos.size() >= 8) {
        p.posture = whole(pos[6], 0);
        p.multi = whole(pos[7], 0);
    }
    // Entries 8 to 11 feed aux, so a list of ten fills only aux[0] and aux[1].
    for (size_t i = 0; i < 4 && 8 + i < posx.size(); ++i)
        p.aux[i] = posx[8 + i];
    // The fallback here is 1, not the 0 used above.
    if (posx.size() >= 13)
        p.rbcoord = whole(posx[12], 1);
    for (size_t i = 0; i < 8 && i < jnt.size(); ++i)
        p.joints[i] = jnt[i];
    return p;
}

}  // namespace pendant
