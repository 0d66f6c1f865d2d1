// pendant-cmd: one operation of the command channel from the command line, for integrators
// and tests. Prints the results as one JSON line; exit 0 when element 0 is true, 1 when it is
// false, 2 for usage and connection errors.

#include <spdlog/sinks/ringbuffer_sink.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Secrets.h"
#include "base/Settings.h"
#include "base/Version.h"
#include "controller/Catalogue.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"

namespace {

using namespace pendant;

const char* kUsage =
    "usage: pendant-cmd [--config FILE] [--host ADDR] [--port N] [--timeout S]\n"
    "                   [--linear-joints] [--permission] [--dry-run] [--verbose]\n"
    "                   OPERATION [ARG...]\n"
    "       pendant-cmd --list | --help | --version\n"
    "Prints only the results on standard output; --verbose also writes the log and the\n"
    "protocol's console lines to standard error, which otherwise shows them only on failure.\n"
    "ARGs are the operation's arguments in pendant units (mm, degrees, mm/s) and order;\n"
    "integers may be written in hex (0xFF000000). --linear-joints sends joint values\n"
    "unconverted in a dry run; a live run takes that from the controller's version.\n"
    "--permission acquires the motion permission before the operation (the channel gives\n"
    "it back when it closes), so motion and setting commands can run in one call.\n";

// Returns the exit code, so a caller can end with `return usage(...)`. Everything goes to standard
// error, which keeps standard output for results.
int usage(const std::string& message) {
    if (!message.empty())
        std::cerr << "pendant-cmd: " << message << "\n";
    std::cerr << kUsage;
    return 2;
}

// The spelling decides the kind: "5" and "0x10" become integers, "5.0" and "1e3" reals. Callers
// rely on this to refuse a real where an integer is due.
std::optional<Number> parseNumber(const std::string& s) {
    if (s.empty())
        return std::nullopt;
    const char* p = s.c_str();
    char* end = nullptr;
    std::size_t digits = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // At least one character must follow the prefix, so a bare "0x" is not taken for hex. With a
    // sign the prefix starts one place later, as in "-0x10".
    bool hex =
        s.size() > digits + 2 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X');
    if (hex || s.find_first_not_of("0123456789", digits) == std::string::npos) {
        errno = 0;
        // The base is given outright, so "010" is ten and not octal.
        long long v = std::strtoll(p, &end, hex ? 16 : 10);
        // Integers too long for 64 bits end here. They don't fall through to the real branch,
        // where they would lose digits.
        if (errno != 0 || *end != '\0' || end == p)
            return std::nullopt;
        return Number(v);
    }
    errno = 0;
    double d = std::strtod(p, &end);
    // strtod also reads "inf" and "nan", which the finite test turns away. Trailing text, as in
    // "12mm", leaves `end` short of the terminator.
    if (errno != 0 || *end != '\0' || !std::isfinite(d))
        return std::nullopt;
    return Number(d);
}

// What a given argument may hold. Integer parameters would otherwise be cut (1.9 sent as 1)
// and any 64-bit value sent where the controller reads 32 bits.
struct ArgRule {
    bool integer = false;  // a real is refused
    long long min = INT32_MIN, max = INT32_MAX;
    const char* range = "a 32-bit integer (-2147483648 to 2147483647)";
};

// Finds the layout letter that carries the argument, then narrows the range by operation and
// parameter name. `arg` must be a valid index into `op.args`. An argument that no layout letter
// carries counts as a real.
ArgRule ruleFor(const Operation& op, std::size_t arg) {
    std::size_t k = 0;
    char kind = 'r';
    for (char c : op.layout) {
        // Brackets only group values. They take no slot, so `k` doesn't advance.
        if (c == '[' || c == ']')
            continue;
        // Without an order, slot k carries argument k; otherwise `order[k]` says which argument it
        // carries. With the order {1, 0}, argument 0 is found at the second letter.
        if ((op.order.empty() ? k : static_cast<std::size_t>(op.order[k])) == arg)
            kind = c;
        ++k;
    }
    ArgRule rule;
    rule.integer = std::string("icCoO").find(kind) != std::string::npos;
    const std::string& name = op.args[arg];
    // Accepts both the signed and the unsigned spelling of 32 bits: -1 and 0xFFFFFFFF both pass,
    // 0x100000000 does not.
    auto word = [&rule] {
        rule.min = INT32_MIN;
        rule.max = 0xFFFFFFFFLL;
        rule.range = "a 32-bit word (0 to 0xFFFFFFFF, or negative down to -2147483648)";
    };
    // Each argument of this operation must be an integer, whatever its layout letter. `wordno`
    // keeps the signed 32-bit range, the others may use the full word.
    if (op.name == "ioctrl") {
        rule.integer = true;
        if (name != "wordno")
            word();
    } else if (name.compare(0, 7, "counter") == 0 || name == "multiturn" || name == "bitfield") {
        // Widens the range only. Whether a real is refused still depends on the layout letter.
        word();
    }
    if (op.name == "override" && name == "override") {
        rule.min = 0;
        rule.max = 100;
        rule.range = "0 to 100";
    } else if (op.name == "set_parameter") {
        rule.min = 0x01;
        rule.max = 0xFF;
        rule.range = "an axis bit mask, 0x01 to 0xFF";
    }
    return rule;
}

// Empty when `text` suits argument `arg` of `op`, else why not, naming the parameter.
std::string checkArgument(const Operation& op, std::size_t arg, const std::string& text,
                          const std::optional<Number>& n) {
    if (arg >= op.args.size())
        return {};  // buildRequest names the count
    // Looked up only after the index check above, because ruleFor reads `op.args[arg]`.
    const ArgRule rule = ruleFor(op, arg);
    const std::string what = op.name + ": " + op.args[arg] + " " + text;
    if (!n) {
        // Digits alone (or hex) that did not parse are too long for any integer.
        const std::size_t sign = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
        // The first character after the sign must be a digit, so a word made of hex letters, such
        // as "face", is reported as not a number. A run of twenty nines is reported as out of
        // range.
        if (text.size() > sign &&
            text.find_first_not_of("0123456789xXabcdefABCDEF", sign) == std::string::npos &&
            std::isdigit(static_cast<unsigned char>(text[sign])))
            return what + " is out of range: " + (rule.integer ? rule.range : "too large");
        return "not a number: " + text;
    }
    // A whole value written as a real, such as "2.0", is refused as well for an integer parameter.
    if (n->isReal()) {
        if (rule.integer)
            return what + " is not an integer (" + op.args[arg] + " takes " + rule.range + ")";
        return {};
    }
    if (n->integer() < rule.min || n->integer() > rule.max)
        return what + " is out of range: " + op.args[arg] + " takes " + rule.range;
    return {};
}

void list() {
    for (const auto& op : operations()) {
        std::string line = op.name + " " + std::to_string(op.id);
        for (std::size_t i = 0; i < op.args.size(); ++i) {
            line += " " + op.args[i];
            if (i >= op.required()) {
                // `defaults` covers only the trailing optional arguments. With five arguments of
                // which three are required, argument 3 shows `defaults[0]`.
                const Number& d = op.defaults[i - op.required()];
                line += "=";
                if (d.isReal())
                    appendReal(line, d.real());
                else
                    line += std::to_string(d.integer());
            }
        }
        std::cout << line << "\n";
    }
}

// Log lines and console lines of one run, kept back unless the run fails.
class Diagnostics {
  public:
    // Verbose leaves the log's sinks as they are and the ring stays empty. Otherwise log and
    // console lines share the ring, which keeps them in the order they came.
    explicit Diagnostics(bool verbose) : verbose_(verbose) {
        ring_->set_pattern("%v");
        if (verbose_)
            return;
        useOnlyLogSinks({ring_});
    }
    void console(const std::string& line) {
        if (verbose_)
            std::cerr << line << std::endl;
        else
            ring_->log(
                spdlog::details::log_msg(spdlog::string_view_t(), spdlog::level::info, line));
    }
    // Shows what was kept back, before the failure's own message.
    int fail(int rc) {
        // The formatted lines already end in a newline. In a verbose run there are none, as the
        // ring was never filled. The code passes through, so a caller can return it directly.
        for (const std::string& line : ring_->last_formatted())
            std::cerr << "pendant-cmd: " << line;
        return rc;
    }

  private:
    bool verbose_;
    // Holds the last 200 lines; older ones are overwritten.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> ring_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(200);
};

}  // namespace

// Options, arguments and the request are all checked before a connection is opened, so a usage
// error never reaches the controller.
int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    Settings s;
    // Kept apart from the settings so that the command line wins over the configuration file, even
    // when --config comes after --host.
    std::optional<std::string> host;
    std::optional<int> port;
    std::optional<double> timeout;
    bool linear = false, dryRun = false, permission = false, verbose = false;
    // Looked for ahead of the other options, because the diagnostics must be set up before
    // --config can log its warnings. That is why the option's own branch below is empty.
    for (const std::string& o : a)
        verbose = verbose || o == "--verbose";
    Diagnostics diag(verbose);
    std::size_t i = 0;
    try {
        // Options start with "-"; a negative number is an operation's argument, after it.
        for (; i < a.size() && a[i].size() > 1 && a[i][0] == '-'; ++i) {
            const std::string& o = a[i];
            // Moves `i` on to the value, while `o` still refers to the option's name. Messages
            // written after the call can therefore use `a[i]` for the value.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= a.size())
                    throw std::invalid_argument(o + " needs a value");
                return a[++i];
            };
            if (o == "--list") {
                list();
                return 0;
            } else if (o == "--help" || o == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (o == "--version") {
                std::cout << "pendant-cmd " << kSoftwareVersion << "\n";
                return 0;
            } else if (o == "--config") {
                s = Settings::load(value());
                keepSecretsOutOfCoreFiles();  // the passwords are in memory from here on
                for (const std::string& w : s.warnings)
                    LOG_WARNING("{}", w);
            } else if (o == "--host") {
                host = value();
                if (!isValidHostOrAddress(*host))
                    throw std::invalid_argument("bad host " + *host);
            } else if (o == "--port") {
                auto n = parseNumber(value());
                // Hex is accepted here too: 0x1F90 is port 8080. A value such as 80.0 is refused
                // because it parses as a real.
                if (!n || n->isReal() || n->integer() < 1 || n->integer() > 65535)
                    throw std::invalid_argument("--port " + a[i] +
                                                " is not a port number (an integer, 1 to 65535)");
                port = static_cast<int>(n->integer());
            } else if (o == "--timeout") {
                auto n = parseNumber(value());
                if (!n || !(n->real() > 0))
                    throw std::invalid_argument("bad time-out " + a[i]);
                timeout = n->real();
            } else if (o == "--linear-joints") {
                linear = true;
            } else if (o == "--permission") {
                permission = true;
            } else if (o == "--dry-run") {
                dryRun = true;
            } else if (o == "--verbose") {
            } else {
                throw std::invalid_argument("unknown option " + o);
            }
        }
    } catch (const std::exception& e) {
        return usage(e.what());
    }
    if (i >= a.size())
        return usage("no operation given");
    const Operation* op = findOperation(a[i]);
    if (!op)
        return usage("unknown operation " + a[i] + " (see --list)");
    std::vector<Number> args;
    for (++i; i < a.size(); ++i) {
        auto n = parseNumber(a[i]);
        const std::string refused = checkArgument(*op, args.size(), a[i], n);
        if (!refused.empty())
            return usage(refused);
        // Only an argument beyond the last parameter can get here without a number. The zero holds
        // its place so that buildRequest sees the true count and reports it.
        args.push_back(n.value_or(Number(0)));
    }

    std::string request;
    try {
        // Built for a live run too, although only a dry run prints it: a wrong argument count then
        // ends with code 2 before anything connects.
        request = buildRequest(*op, args, linear);
    } catch (const std::invalid_argument& e) {
        return usage(e.what());
    }
    if (dryRun) {
        std::cout << request << std::endl;
        return 0;
    }

    Timeouts t = s.timeouts;
    // One option value replaces all three time-outs of the settings.
    if (timeout)
        t.connect = t.send = t.reply = *timeout;
    Robot rb(host.value_or(s.controllerAddress), port.value_or(s.commandPort), t);
    // The callback holds a reference to `diag`, which is declared before `rb` and so outlives it.
    rb.setConsole([&diag](const std::string& line) { diag.console(line); });
    Results r;
    try {
        if (!rb.open()) {
            diag.fail(2);
            std::cerr << "pendant-cmd: cannot open the command channel to " << rb.host() << ":"
                      << rb.port() << "\n";
            return 2;
        }
        if (permission) {
            // Asked for on the same channel that runs the operation, since the permission goes
            // when the channel closes. A refusal is printed as the one result line, and the
            // operation isn't sent.
            const Results p = rb.acq_permission();
            if (!p.ok()) {
                std::cout << p.dump() << std::endl;
                std::cerr << commandErrorText(p) << "\n";
                return diag.fail(1);
            }
        }
        // A short position query keeps only replies of its two lengths, so a refusal would
        // come back as no result at all: run it unconverted and convert only a success.
        Operation raw = *op;
        // `raw` is a copy, so the catalogue entry keeps its reply form, which convertReply needs
        // below.
        raw.reply = ReplyForm{};
        r = rb.run(raw, args);
        if (r.ok())
            r = convertReply(*op, r, rb.linearJoints());
    } catch (const std::exception& e) {
        // The kept lines come first, then the error. No result line is printed on this path.
        diag.fail(2);
        std::cerr << "pendant-cmd: " << e.what() << "\n";
        return 2;
    }
    // Printed for a refusal as well, so a script can read the controller's answer from standard
    // output whether the exit code is 0 or 1.
    std::cout << r.dump() << std::endl;
    if (r.ok())
        return 0;
    diag.fail(1);
    std::cerr << commandErrorText(r) << "\n";
    return 1;
}
