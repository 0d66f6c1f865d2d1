#pragma once

// The controller's status strings and error messages, and the texts the pendant shows for
// them. Constant tables, shared by all threads.

#include <array>
#include <string>

#include "controller/Results.h"

namespace pendant {

// Seven-segment display texts by system status 0 to 13; "%02d" takes the error code.
extern const std::array<const char*, 14> SS_7seg;

struct ControllerError {
    int category;
    int code;
    const char* message;
    const char* second;  // empty in every entry
    int level;
};
// Keyed by the (category, code) of a failed command.
extern const std::array<ControllerError, 92> _errcode;

struct SystemError {
    int status;  // 10 error, 11 critical error
    int code;
    const char* message;
};
extern const std::array<SystemError, 85> _syserr_msg;

const ControllerError* findControllerError(int category, int code);
const char* systemErrorMessage(int status, int code);  // nullptr when the table lacks it

// The status text: for 10 and 11 the status string with the code, a line end and the
// system error message; for 12 and 13 the status string with the code; otherwise the status
// string. A status without a string gives "S<status>", a missing message
// "Unknown error <status>/<code>".
std::string statusText(int status, int code);

// The controller error table's message, or "Unknown error <category>/<code>".
std::string commandErrorText(int category, int code);
// The message for a failed result: its elements 1 and 2, or a text saying what came back
// when it holds no pair (a bare false, no result). Empty for a successful result.
std::string commandErrorText(const Results& r);

}  // namespace pendant
