/*
 * Turns text into single-quoted POSIX shell words and joins them to a program name, so the shell
 * expands nothing inside an argument.
 */
#include "controller/host/ShellQuote.h"

namespace pendant {

std::string shellQuote(std::string_view value) {
    std::string out;
    // Two more for the outer quotes.
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string shellCommand(std::string_view program, std::initializer_list<std::string_view> args) {
    std::string out(program);
    for (std::string_view a : args) {
        out += ' ';
        out += shellQuote(a);
    }
    return out;
}

}  // namespace pendant
