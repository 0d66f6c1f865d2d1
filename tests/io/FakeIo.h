#pragma once

// A command channel for the I/O logic: I/O words kept as the controller keeps them (a mask
// bit 1 keeps the bit), every exchange recorded, refusals and failures on demand.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "controller/Results.h"
#include "io/IOSet.h"

namespace pendant::test {

struct FakeIo {
    struct Call {
        long long word, dataL, maskL, dataH, maskH;
        bool read() const { return dataL == 0xFFFFFFFFLL && maskL == 0xFFFFFFFFLL; }
    };
    std::map<long long, unsigned long long> words;
    std::vector<Call> calls;
    // When set, the reply of every exchange instead of the word's value.
    std::function<Results(const Call&)> reply;
    bool fail = false;  // throw as a closed channel does

    IoChannel channel() {
        return [this](long long w, long long dL, long long mL, long long dH, long long mH) {
            const Call c{w, dL, mL, dH, mH};
            calls.push_back(c);
            if (fail)
                throw std::runtime_error("channel closed");
            if (reply)
                return reply(c);
            const unsigned long long data =
                (static_cast<unsigned long long>(dH) << 32) | static_cast<unsigned long long>(dL);
            const unsigned long long mask =
                (static_cast<unsigned long long>(mH) << 32) | static_cast<unsigned long long>(mL);
            unsigned long long& v = words[w];
            v = (v & mask) | (data & ~mask);
            return Results(nlohmann::json::array({true, v & 0xFFFFFFFFull, v >> 32}));
        };
    }
    // Writes only (reads send all ones as data and masks).
    std::vector<Call> writes() const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (!c.read())
                out.push_back(c);
        return out;
    }
    bool bit(int address) { return (words[address / 32] >> (address % 32)) & 1; }
};

}  // namespace pendant::test
