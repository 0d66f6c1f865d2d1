/*
 * Reads one entry of a window's position list, giving NaN when it has no working set.
 */
#include <cmath>

#include "teach/tempTeachData.h"
#include "ui/MainWindow.h"

namespace pendant::test {

double workingSetPosition(MainWindow& window, int entry) {
    auto td = window.td();
    return td ? td->getCurPositionList_all()[entry] : std::nan("");
}

}  // namespace pendant::test
