/*
 * Feeds one fuzz input to both reply readers, the fast one and the one using the JSON library, and
 * aborts when their results differ, which the fuzzer reports as a crash on that input.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controller/ReplyReader.h"

namespace {

bool same(const nlohmann::json& a, const nlohmann::json& b) {
    // 1 and 1.0 are equal to nlohmann's ==, so the types are compared first.
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i]))
                return false;
        return true;
    }
    // Text keeps -0.0 apart from 0.0, which == would not.
    return a.dump() == b.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const pendant::Reply fast = pendant::readReply(text);
    const pendant::Reply full = pendant::readReplyWithLibrary(text);
    if (fast.json != full.json || !same(fast.cmd, full.cmd) ||
        fast.results.has_value() != full.results.has_value() ||
        (fast.results && !same(*fast.results, *full.results)))
        std::abort();
    return 0;
}
