/*
 * Turns a directory listing into numbered program rows in one pass over its lines, followed by one
 * sort.
 */
#include "teach/transfer/ProgramList.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace pendant {

ProgramItems programList(const std::string& lsOutput) {
    ProgramItems items;
    int counter = 0;
    std::istringstream in(lsOutput);
    for (std::string name; std::getline(in, name);) {
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        // The first ".py" decides, so "a.py.py" is dropped: at is 1, and 1 + 3 is not 7.
        const auto at = name.find(".py");
        if (at == std::string::npos || at == 0 || at + 3 != name.size())
            continue;
        char number[16];
        // Counts accepted lines only, so skipped ones leave no gap.
        std::snprintf(number, sizeof number, "%02d.", ++counter);
        items.emplace_back(number, name.substr(0, at));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return items;
}

}  // namespace pendant
