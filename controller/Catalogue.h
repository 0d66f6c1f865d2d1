#pragma once

// The controller's command set: for every operation its command id, its argument names in
// the pendant's units and order, how the arguments become the request's "params" (groups,
// number forms, unit conversions) and how a successful reply is converted back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/Results.h"

namespace pendant {

// How a reply is turned back into pendant units (only when its success flag is true).
struct ReplyForm {
    bool pose = false;                    // elements 1-3 m to mm, 4-6 radians to degrees
    bool counter = false;                 // element 9 made an integer
    int auxFirst = 0, auxLast = 0;        // elements made reals
    std::vector<int> joints;              // radians to degrees without linear joint support
    bool motorByLength = false;           // joints 1-6 for 7 results, 1-8 for 9
    int shortLength = 0, longLength = 0;  // length rule of the short position queries
};

struct Operation {
    std::string name;
    int id = 0;
    std::vector<std::string> args;
    // Trailing arguments that may be left out, with the values used then.
    std::vector<Number> defaults;
    // Per argument, in "params" order: '[' ']' nest; m real/1000; d degrees to radians;
    // r real; i integer (cut); u unchanged; j joint (radians unless linear joint support);
    // t seconds to whole milliseconds; c / C crossover counter (integer / unchanged);
    // o / O IK option (integer / unchanged) set to 0 when the point's counter has all of its
    // top eight bits set.
    std::string layout;
    // Argument index for each value of the layout, when the argument order differs from it.
    std::vector<int> order;
    ReplyForm reply;
    bool printRequest = false;  // the request text also goes to the console
    bool printTxOk = false;     // "tx ok" goes to the console after the send
    bool resendOnEmpty = false;

    std::size_t required() const { return args.size() - defaults.size(); }
};

const std::vector<Operation>& operations();
const Operation* findOperation(std::string_view name);

// The request text: {"cmd": N, "params": [...]}, reals always with a fraction part or
// exponent, integers without. Fewer arguments than required, more than the operation takes,
// or a value that cannot be sent (not finite) throw std::invalid_argument.
std::string buildRequest(const Operation& op, const std::vector<Number>& args, bool linearJoints);

// Applies the operation's reply conversions and length rule to `r`.
Results convertReply(const Operation& op, Results r, bool linearJoints);

// A real as it goes on the wire: shortest round-trip digits, "5.0" for whole values, an
// exponent below 1e-4 and from 1e16 ("1e-05", "1e+16").
void appendReal(std::string& out, double v);

}  // namespace pendant
