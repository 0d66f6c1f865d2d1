/*
 * Turns the controller's numeric states and error pairs into display text by looking them up in
 * constant tables. A system status goes through statusText(), which formats a short display string
 * and, for the two error states, adds a line from the system error table. A failed command goes
 * through commandErrorText(), which first rules out results without a usable pair and then
 * searches the command error table. Both paths share one fallback text, so a pair that the tables
 * lack still shows its numbers. Nothing here changes after start-up, so the functions need no lock
 * or order of calls.
 */
#include "controller/ErrorTables.h"

#include <cstdio>

namespace pendant {

// The position is the status number, so entries must not be reordered: 2 is "RDY", 6 is "RUN", 10
// is the "E" form. statusText() returns entries 0 to 9 as they are and passes 10 to 13 to snprintf
// as formats, so a "%" conversion belongs only in the last four, and it must take one int.
const std::array<const char*, 14> SS_7seg{"---", "INI", "RDY", "INC",   "TCH",   "JOG",   "RUN",
                                          "PAU", "",    "CON", "E%02d", "C%02d", "U%02d", "R%02d"};

// clang-format off
const std::array<ControllerError, 92> _errcode{{
    {1, 1, "Unable to allocate memory.", "", 4},
    {1, 2, "Invalid descriptor", "", 4},
    {2, 1, "Unable to connect to external device.", "", 4},
    {2, 2, "Invalid command (CMD) key", "", 4},
    {2, 3, "Invalid code data type", "", 4},
    {2, 4, "Program is out of range.", "", 4},
    {2, 5, "Invalid parameter key", "", 4},
    {2, 6, "Invalid parameter data type", "", 4},
    {2, 7, "Invalid data format", "", 4},
    {2, 8, "Invalid parameter array type", "", 4},
    {3, 0, "No error", "", 0},
    {3, 1, "Robot operation not permitted.", "", 4},
    {3, 2, "Parameter out of range.", "", 4},
    {3, 3, "Invalid parameters", "", 4},
    {3, 4, "Unable to change parameters.", "", 4},
    {3, 10, "Robot motion planning error", "", 4},
    {3, 11, "Position is outside of robot joint's moving ranges.", "", 4},
    {3, 12, "Unreachable point error", "", 4},
    {3, 13, "Exceeded robot joint's moving ranges during operations.", "", 4},
    {3, 14, "Exceeded robot joint's maximum speed.", "", 4},
    {3, 15, "Emergency Stop \n(or Enable Switch disabled) ", "", 1},
    {3, 16, "Paused", "", 1},
    {3, 17, "Command (CMD) error occurred during operation.", "", 4},
    {3, 18, "unable to obtain authorization for robot operation.", "", 4},
    {3, 19, "CommandList buffer overflow", "", 3},
    {3, 20, "Unable to save parameter.", "", 4},
    {3, 21, "Unable to stop within specified time.", "", 4},
    {3, 22, "Unable to calculate pulse offset", "", 4},
    {3, 23, "Number of motion CMD overflow", "", 4},
    {3, 24, "No force sensor", "", 1},
    {3, 25, "No response from force sensor", "", 4},
    {3, 26, "Frame error 1 with force sensor", "", 4},
    {3, 27, "Frame error 2 with force sensor", "", 4},
    {3, 28, "Invalid data from force sensor", "", 4},
    {3, 29, "Unknown status of force sensor", "", 4},
    {3, 30, "Invalid gain of force sensor", "", 4},
    {3, 31, "Joint buffer is full", "", 4},
    {3, 32, "Unable to access shared memory", "", 4},
    {3, 33, "Unable to map shared memory", "", 4},
    {3, 34, "(Reserved)", "", 4},
    {3, 35, "User home position is not defined.", "", 4},
    {3, 36, "(Reserved)", "", 4},
    {3, 37, "Motion command exceeded speed limit.", "", 4},
    {3, 99, "Robot control system error", "", 5},
    {4, 1, "Invalid data type", "", 4},
    {4, 2, "Parameter out of range", "", 4},
    {4, 3, "Invalid parameter key", "", 4},
    {4, 4, "Invalid parent object", "", 4},
    {4, 5, "Exceeded the operable range.", "", 4},
    {4, 6, "Communication error with the robot manipulator.", "", 4},
    {4, 7, "Unable to initialize the robot.", "", 4},
    {4, 8, "File not found.", "", 4},
    {4, 9, "Unable to execute a robot program in Teaching mode.", "", 4},
    {4, 10, "Robot operation not permitted.", "", 4},
    {4, 11, "Index out of range", "", 4},
    {4, 12, "Key not found.", "", 4},
    {4, 13, "Unable to access shared memory", "", 4},
    {4, 14, "Too many argument", "", 4},
    {4, 15, "Data length is too much", "", 4},
    {4, 16, "Invalid points at Area_Box, same position.", "", 4},
    {4, 17, "(ForceSensor) Unable to set zero offset", "", 4},
    {4, 18, "(ForceSensor) Unable to read data", "", 4},
    {4, 19, "Communication error", "", 4},
    {4, 20, "Invalid Points at Area_Box, determinant equals 0", "", 4},
    {4, 21, "Unable to start user program in error state", "", 4},
    {4, 22, "Unable to start user program in invalid mode", "", 4},
    {4, 23, "Unable to register to System manager", "", 4},
    {4, 24, "sleep api must be called in main thread", "", 4},
    {4, 25, "hook api must be called in main thread", "", 4},
    {4, 26, "Teachdata is already opened.", "", 4},
    {4, 27, "Unable to open during Teach mode.", "", 4},
    {4, 28, "teach_data is too old! Please convert it.", "", 4},
    {4, 29, "unsupported teachdata version!", "", 4},
    {4, 30, "teach_data is not opened.", "", 4},
    {4, 31, "teach_data is not opened with R/W.", "", 4},
    {4, 32, "Invalid file name.", "", 4},
    {4, 33, "teach_data is already opened by another process.", "", 4},
    {4, 34, "Upgrade is not needed.", "", 4},
    {4, 35, "Invalid teach_data format", "", 4},
    {4, 36, "Unable to open file", "", 4},
    {4, 37, "Unable to R/W open file", "", 4},
    {4, 38, "Unable to use RobSys class with m470Robot class", "", 4},
    {4, 98, "Unprocessed error", "", 4},
    {4, 99, "Unprocessed error", "", 5},
    {5, 1, "Emergency stop", "", 4},
    {5, 2, "Stopped by the terminate instruction.", "", 4},
    {5, 3, "Error in the robot control program.", "", 4},
    {5, 4, "Error in the system program.", "", 4},
    {5, 5, "ABS lost", "", 4},
    {5, 6, "Timeout in emergency stop process", "", 4},
    {5, 7, "Stopped by force sensor detection.", "", 4},
    {5, 99, "Unprocessed error", "", 4},
}};

// Searched by status and code together, since the same code has different meanings under 10 and
// 11: code 1 is a missing "init.py" under 10 and a system manager that did not start under 11. The
// array size is fixed in the header and must change with the rows. Too many rows do not compile,
// while too few compile and leave zeroed rows with a null message at the end.
const std::array<SystemError, 85> _syserr_msg{{
    {10, 1, "\"init.py\" not found."},
    {10, 2, "Error in \"init.py\""},
    {10, 3, "Unable to execute the robot program."},
    {10, 4, "No robot program was set."},
    {10, 5, "Robot program was in an unexecutable mode."},
    {10, 6, "Robot motion API was called before the m470Robot class's open ( ) was called."},
    {10, 7, "Robot program was executed while the ABS lost."},
    {10, 8, "Robot program terminated abnormally."},
    {10, 9, "m470Robot class's open() was called while emergency stop."},
    {10, 10, "m470Robot class's open() was called while servo off."},
    {10, 11, "unable to obtain authorization for robot operation."},
    {10, 12, "Robot program failed to communicate with the system manager."},
    {10, 13, "Exception of emergency stop was not caught."},
    {10, 14, "Robot program's exit() terminated abnormally."},
    {10, 15, "Robot program terminated with an exception."},
    {10, 16, "Exception of deceleration stop was not caught."},
    {10, 17, "System's terminating process was not completed properly."},
    {10, 18, "Unable to access the memory I/O."},
    {10, 19, "m470Robot class's instance was made multiple times in a process."},
    {10, 20, "m470Robot class's open() was called multiple times in a process."},
    {10, 21, "Invalid call of API from another thread occurred."},
    {10, 40, "Teaching Program terminated abnormally."},
    {10, 50, "Force sensor API was called before the force sensor's open() was called."},
    {10, 51, "Exception of the force sensor event was not caught."},
    {10, 52, "Unable to access the force sensor's device."},
    {10, 53, "Used size under /home/m470usr exceeds limit"},
    {10, 99, "Other error"},
    {11, 1, "Unable to start the system manager."},
    {11, 2, "System manager terminated abnormally."},
    {11, 3, "System manager failed to communicate with the control."},
    {11, 4, "Error occurred during Jog mode."},
    {11, 5, "Control manager terminated abnormally."},
    {11, 6, "Not enough free space on storage."},
    {11, 7, "Error occurred in the ethernet connection with Teaching Pendant"},
    {11, 10, "(Joint) Circuit error"},
    {11, 11, "(Joint) Current over"},
    {11, 12, "(Joint) Brake error"},
    {11, 13, "(Joint) Torque over"},
    {11, 14, "(Joint) Overload error for motor"},
    {11, 15, "(Joint) Driving voltage decreased"},
    {11, 16, "(Joint) Power unit error"},
    {11, 17, "(Joint) Servo motor error"},
    {11, 18, "(Joint) Error occurred at servo motor On check 1"},
    {11, 19, "(Joint) Error occurred at servo motor On check 2"},
    {11, 20, "(Joint) ABS  lost: Over speed error during power shut-off"},
    {11, 21, "(Joint) ABS  lost: ABS's home position was not saved"},
    {11, 22, "(Joint) ABS  lost: Encoder detection error"},
    {11, 23, "(Joint) ABS  lost: Encoder detector error"},
    {11, 24, "(Joint) ABS  lost: ABS lost occurred due to human factors."},
    {11, 25, "(Joint) Cannot change state"},
    {11, 26, "Error occurred at the top I/O."},
    {11, 27, "Error occurred at the force sensor."},
    {11, 28, "Error occurred in the internal monitor process."},
    {11, 29, "Cooling fan stopped."},
    {11, 30, "Regenerative resistor error 1 occurred."},
    {11, 31, "Main circuit relay breakdown."},
    {11, 32, "Wiring error in \"emergency stop circuit\""},
    {11, 33, "Wiring error in \"mode circuit\""},
    {11, 34, "Control power supply error"},
    {11, 35, "The rush prevent resistor occurred a heat error"},
    {11, 36, "Regenerative resistor error 2"},
    {11, 37, "Regenerative resistor error 3"},
    {11, 38, "Safety circuit error"},
    {11, 39, "Ethercat communication lost"},
    {11, 40, "Duplication signal inconsistency in the \"door circuit.\""},
    {11, 41, "Duplication signal inconsistency in the \"mode circuit.\""},
    {11, 42, "Slave state unmatch error"},
    {11, 43, "Communication error occurred for interrupt."},
    {11, 44, "Slave error occurred in over speed."},
    {11, 47, "Positioning error"},
    {11, 48, "ArmI/O power error"},
    {11, 58, "SPI circuit error"},
    {11, 59, "Robot system file corrupted."},
    {11, 60, "Task error"},
    {11, 61, "(Joint) Parameter error"},
    {11, 89, "Ethercat communication error"},
    {11, 90, "Motion error"},
    {11, 91, "(Joint) Motion limit error"},
    {11, 92, "(Joint) Parameter error"},
    {11, 93, "ENC error"},
    {11, 94, "Board error"},
    {11, 95, "Ethercat Sync0-PDI error"},
    {11, 96, "Ethercat Sync0-PWM error"},
    {11, 98, "Unexpected power shutdown."},
    {11, 99, "Other types of error"},
}};
// clang-format on

const ControllerError* findControllerError(int category, int code) {
    // Both numbers must match, because codes repeat between categories: (3, 1) forbids a robot
    // operation, (4, 1) is an invalid data type. The pointer returned refers to the constant
    // table, so it stays valid and the caller must not free it. The pair (3, 0) is an ordinary row
    // here and finds "No error".
    for (const auto& e : _errcode)
        if (e.category == category && e.code == code)
            return &e;
    return nullptr;
}

// A linear search that returns the first match. The codes have gaps, for example nothing between
// 11/7 and 11/10, so callers must handle nullptr before building a string from the result.
const char* systemErrorMessage(int status, int code) {
    for (const auto& e : _syserr_msg)
        if (e.status == status && e.code == code)
            return e.message;
    return nullptr;
}

namespace {
// Shared fallback for both tables: the first number is a status or a category, the second the
// code. The numbers are not padded, so 11 and 8 give "Unknown error 11/8".
std::string unknownError(int a, int b) {
    return "Unknown error " + std::to_string(a) + "/" + std::to_string(b);
}
}  // namespace

// Builds the text in up to two parts. Status 10 with code 4 gives "E04", a line end and "No robot
// program was set."; status 12 with code 7 gives just "U07"; status 6 gives "RUN" whatever the
// code is.
std::string statusText(int status, int code) {
    // Must come before the table is indexed: a negative status cast to size_t would become a huge
    // index. Status 14 gives "S14" and -1 gives "S-1".
    if (status < 0 || status >= static_cast<int>(SS_7seg.size()))
        return "S" + std::to_string(status);
    // These entries hold no conversion, so the code is ignored and the string is returned without
    // formatting.
    if (status < 10)
        return SS_7seg[static_cast<std::size_t>(status)];
    // Large enough for the letter, the longest int with its sign and the terminator. "%02d" sets a
    // minimum width and does not cut, so code 123 gives "E123".
    char buf[32];
    std::snprintf(buf, sizeof buf, SS_7seg[static_cast<std::size_t>(status)], code);
    std::string text = buf;
    // The system error table has rows for these two statuses only; 12 and 13 end with the
    // formatted code.
    if (status == 10 || status == 11) {
        const char* msg = systemErrorMessage(status, code);
        text += "\n";
        // The null test comes first because std::string cannot be built from a null pointer.
        // Status 11 with code 8 has no row, so its second line is "Unknown error 11/8".
        text += msg ? std::string(msg) : unknownError(status, code);
    }
    return text;
}

// Uses only the row's message; its level plays no part in the text. Category 3 with code 12 gives
// "Unreachable point error", while 3 with 50 has no row and gives "Unknown error 3/50".
std::string commandErrorText(int category, int code) {
    const ControllerError* e = findControllerError(category, code);
    return e ? std::string(e->message) : unknownError(category, code);
}

// Sorts a result by shape before trusting its numbers. The special cases come first, because a
// bare false or an absent result holds no pair and would otherwise end in the generic text further
// down.
std::string commandErrorText(const Results& r) {
    // An empty string is the sign of success, so callers can test the text itself.
    if (r.ok())
        return {};
    if (r.isBareFalse())
        return "Request not sent";
    if (r.isNone())
        return "Unexpected reply";
    // The size is tested first, so that elements 1 and 2 are not read from a shorter result. If
    // either is not an integer there is no pair to look up, and the dumped result is shown in
    // place of the numbers.
    if (r.size() < 3 || !r[1].is_number_integer() || !r[2].is_number_integer())
        return "Unknown error " + r.dump();
    // Reached only with a failed result whose elements 1 and 2 are integers; the overload above
    // handles pairs that the table lacks.
    return commandErrorText(r.category(), r.code());
}

}  // namespace pendant
