/*
 * Feeds bytes to a ReplyFramer in awkward pieces and checks that next() gives back whole JSON
 * objects. The order is feed(), then next() until it returns nothing; an incomplete object waits
 * for more bytes. Bad or oversized input shows as a FramingError from next().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/ReplyFramer.h"

namespace pendant {
namespace {

std::vector<std::string> drain(ReplyFramer& f) {
    std::vector<std::string> out;
    while (auto o = f.next())
        out.push_back(*o);
    return out;
}

const std::string kA = R"({"cmd": 19, "results": [true, 0]})";
// Braces and an escaped quote inside the string must not count as structure, while the nested
// object must.
const std::string kB = R"({"cmd": 6, "results": [false, "a } \" {", [1, {"x": 2}]]})";

TEST(ReplyFramer, EverySplitOfTwoMergedRepliesGivesBothWhole) {
    const std::string stream = kA + "\n " + kB;
    // Both ends are included, so one of the two feeds is empty at the first and last cut.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        ReplyFramer f;
        std::vector<std::string> got;
        f.feed(stream.substr(0, cut));
        for (auto& o : drain(f))
            got.push_back(o);
        f.feed(stream.substr(cut));
        for (auto& o : drain(f))
            got.push_back(o);
        ASSERT_EQ(got, (std::vector<std::string>{kA, kB})) << "cut at " << cut;
        EXPECT_FALSE(f.partial());
    }
}

TEST(ReplyFramer, ByteByByteFeedHoldsThePartUntilComplete) {
    ReplyFramer f;
    // Stops one byte short of the closing brace.
    for (std::size_t i = 0; i + 1 < kB.size(); ++i) {
        f.feed(kB.data() + i, 1);
        ASSERT_FALSE(f.next().has_value());
    }
    EXPECT_TRUE(f.partial());
    f.feed(kB.data() + kB.size() - 1, 1);
    EXPECT_EQ(f.next().value_or(""), kB);
}

TEST(ReplyFramer, RejectsStreamsThatAreNotObjectsOrGrowWithoutEnd) {
    struct Case {
        std::string bytes;
    } cases[] = {{"hello"}, {"[true, 0]"}, {"}"}, {"  x{}"}};
    for (const auto& c : cases) {
        ReplyFramer f;
        f.feed(c.bytes);
        EXPECT_THROW(drain(f), FramingError) << c.bytes;
    }
    ReplyFramer f(100);
    // These 23 bytes and the 200 digits exceed the limit of 100 with no object complete.
    f.feed(R"({"cmd": 1, "results": [)");
    std::string more(200, '1');
    f.feed(more);
    EXPECT_THROW(f.next(), FramingError);
}

TEST(ReplyFramer, ClearDropsStaleBytes) {
    ReplyFramer f;
    f.feed(kA.substr(0, 10));
    // Lets scanning begin, so clear() must also discard any progress made on the partial object.
    EXPECT_FALSE(f.next().has_value());
    f.clear();
    f.feed(kB);
    EXPECT_EQ(f.next().value_or(""), kB);
}

}  // namespace
}  // namespace pendant
