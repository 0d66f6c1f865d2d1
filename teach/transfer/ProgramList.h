#pragma once

// The robot programs on the controller, as the program trees list them: the one rule for the
// state poller's list at start-up and the teaching page's file select.

#include <string>
#include <utility>
#include <vector>

namespace pendant {

// Column 0 ("01.", "02.", ... "100.") and column 1 (the program name without ".py").
using ProgramItems = std::vector<std::pair<std::string, std::string>>;

// The programs of an "ls" output of the controller's home folder: a line (without its line
// end, "\n" or "\r\n") is a program when the first ".py" in it stands at its very end and a
// name stands before it (".py" alone names no program, and no teach file could be opened by
// it). Numbered in listing order, two digits below 10 and a ".", then sorted by that text
// (so "100." stands between "10." and "11.").
ProgramItems programList(const std::string& lsOutput);

}  // namespace pendant
