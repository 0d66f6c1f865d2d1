/*
 * Reads one position entry from the window's working set, or NaN without one.
 */
#include <cmath>

#include "teach/WorkingSet.h"
#include "ui/window/MainWindow.h"

namespace pendant::test {

double workingSetPosition(MainWindow& window, int entry) {
    auto td = window.td();
    return td ? td->getCurPositionList_all()[entry] : std::nan("");
}

}  // namespace pendant::test
