// libFuzzer target: any byte string fed to the status line parser and the rules that
// follow it either gives a StatusLineError or values within their ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controller/StatusLine.h"

// A broken rule calls abort, which the fuzzer reports as a crash. StatusLineError is the one
// accepted exception; any other escapes and is reported as well. Building the string with its size
// keeps zero bytes inside the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    try {
        const pendant::StatusLine s = pendant::parseStatusLine(line);
        if (s.systemStatus() < 0 || s.systemStatus() > 15)
            std::abort();
        if (s.errorCode() < 0 || s.errorCode() > 255)
            std::abort();
        auto reading = [](double v) {
            return std::isfinite(v) && std::fabs(v) <= pendant::kStatusLineMaxReal;
        };
        for (double v : s.pose)
            if (!reading(v))
                std::abort();
        for (double v : s.joints)
            if (!reading(v))
                std::abort();
        for (double v : s.aux)
            if (!reading(v))
                std::abort();
        // The servo word has to fit in two bits and the status word in sixteen.
        if (s.servoWord < 0 || s.servoWord > 3 || s.statusWord < 0 || s.statusWord > 0xFFFF ||
            s.numAxes < 0 || s.numAxes > 8)
            std::abort();
        for (long long r : s.registers)
            if (r < 0 || r > 255)
                std::abort();
        const std::string code = pendant::modelCode(s.model);
        if (code.size() > 5)
            std::abort();
        (void)pendant::usesAuxAxes(code);
        (void)pendant::crossoverText(s.crossover);
        // The results from here on are dropped: the point is that these rules cope with every
        // value the parser lets through.
        for (double v : s.pose)
            (void)pendant::positionText(v);
        for (int i = 0; i < 4; ++i)
            (void)pendant::positionText(pendant::auxShown(code, i, s.aux[i]));
        (void)pendant::positionRecord(s);
        (void)pendant::decodeRegisters(s);
        (void)pendant::digitalIoWord(code, s);
        // A version text may be refused even when the line itself parsed; needsShmdefTest then
        // does not run.
        try {
            const auto v = pendant::mcsVersion(s.mcsVersion);
            (void)pendant::needsShmdefTest(v.number);
        } catch (const pendant::StatusLineError&) {
        }
    } catch (const pendant::StatusLineError&) {
    }
    // Accepted and refused lines both return 0, so either may join the corpus.
    return 0;
}
