// libFuzzer entry for the teach file reader and writer.
#include <cstdio>
#include <cstdlib>

#include "tests/teach/fuzz/TeachFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = pendant::checkTeachInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "teach_fuzz: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
