// Every input the fuzzer was seeded with or ever crashed on, replayed as a unit test.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/teach/TeachTestUtil.h"
#include "tests/teach/fuzz/TeachFuzzCheck.h"

namespace pendant {
namespace {

TEST(FuzzCases, CorpusAndCrashInputsHold) {
    const std::filesystem::path root =
        std::filesystem::path(test::fixturePath("")).parent_path().parent_path() / "fuzz";
    int files = 0;
    for (const char* folder : {"corpus", "crashes"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".keep") {
                continue;
            }
            const std::string data = test::slurp(entry.path().string());
            EXPECT_EQ(
                checkTeachInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
                "")
                << entry.path();
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace pendant
