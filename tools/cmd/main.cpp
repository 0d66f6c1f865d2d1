// pendant-cmd: one operation of the command channel from the command line, for integrators
// and tests. Prints the results as one JSON line; exit 0 when element 0 is true, 1 when it is
// false, 2 for usage and connection errors.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "controller/Catalogue.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"

namespace {

using namespace pendant;

const char* kUsage =
    "usage: pendant-cmd [--config FILE] [--host ADDR] [--port N] [--timeout S]\n"
    "                   [--linear-joints] [--permission] [--dry-run] OPERATION [ARG...]\n"
    "       pendant-cmd --list\n"
    "ARGs are the operation's arguments in pendant units (mm, degrees, mm/s) and order;\n"
    "integers may be written in hex (0xFF000000). --linear-joints sends joint values\n"
    "unconverted in a dry run; a live run takes that from the controller's version.\n"
    "--permission acquires the motion permission before the operation (the channel gives\n"
    "it back when it closes), so motion and setting commands can run in one call.\n";

int usage(const std::string& message) {
    if (!message.empty())
        std::cerr << "pendant-cmd: " << message << "\n";
    std::cerr << kUsage;
    return 2;
}

std::optional<Number> parseNumber(const std::string& s) {
    if (s.empty())
        return std::nullopt;
    const char* p = s.c_str();
    char* end = nullptr;
    std::size_t digits = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool hex =
        s.size() > digits + 2 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X');
    if (hex || s.find_first_not_of("0123456789", digits) == std::string::npos) {
        errno = 0;
        long long v = std::strtoll(p, &end, hex ? 16 : 10);
        if (errno != 0 || *end != '\0' || end == p)
            return std::nullopt;
        return Number(v);
    }
    errno = 0;
    double d = std::strtod(p, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(d))
        return std::nullopt;
    return Number(d);
}

void list() {
    for (const auto& op : operations()) {
        std::string line = op.name + " " + std::to_string(op.id);
        for (std::size_t i = 0; i < op.args.size(); ++i) {
            line += " " + op.args[i];
            if (i >= op.required()) {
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    Settings s;
    std::optional<std::string> host;
    std::optional<int> port;
    std::optional<double> timeout;
    bool linear = false, dryRun = false, permission = false;
    std::size_t i = 0;
    try {
        for (; i < a.size() && a[i].size() > 1 && a[i].compare(0, 2, "--") == 0; ++i) {
            const std::string& o = a[i];
            auto value = [&]() -> const std::string& {
                if (i + 1 >= a.size())
                    throw std::invalid_argument(o + " needs a value");
                return a[++i];
            };
            if (o == "--list") {
                list();
                return 0;
            } else if (o == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (o == "--config") {
                s = Settings::load(value());
            } else if (o == "--host") {
                host = value();
                if (!isValidHostOrAddress(*host))
                    throw std::invalid_argument("bad host " + *host);
            } else if (o == "--port") {
                auto n = parseNumber(value());
                if (!n || n->isReal() || n->integer() < 1 || n->integer() > 65535)
                    throw std::invalid_argument("bad port " + a[i]);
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
        if (!n)
            return usage("not a number: " + a[i]);
        args.push_back(*n);
    }

    std::string request;
    try {
        request = buildRequest(*op, args, linear);
    } catch (const std::invalid_argument& e) {
        return usage(e.what());
    }
    if (dryRun) {
        std::cout << request << std::endl;
        return 0;
    }

    Timeouts t = s.timeouts;
    if (timeout)
        t.connect = t.send = t.reply = *timeout;
    Robot rb(host.value_or(s.controllerAddress), port.value_or(s.commandPort), t);
    rb.setConsole([](const std::string& line) { std::cerr << line << std::endl; });
    Results r;
    try {
        if (!rb.open()) {
            std::cerr << "pendant-cmd: cannot open the command channel to " << rb.host() << ":"
                      << rb.port() << "\n";
            return 2;
        }
        if (permission) {
            const Results p = rb.acq_permission();
            if (!p.ok()) {
                std::cout << p.dump() << std::endl;
                std::cerr << commandErrorText(p) << "\n";
                return 1;
            }
        }
        r = rb.run(*op, args);
    } catch (const std::exception& e) {
        std::cerr << "pendant-cmd: " << e.what() << "\n";
        return 2;
    }
    std::cout << r.dump() << std::endl;
    if (r.ok())
        return 0;
    std::cerr << commandErrorText(r) << "\n";
    return 1;
}
