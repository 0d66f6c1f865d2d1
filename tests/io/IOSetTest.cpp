/*
 * Checks the I/O logic from text to wire: how a bit text becomes data and mask words, how those
 * words reach the controller, and how words read back become change reports. Most tests use a fake
 * channel that stores words and a view that writes each report down as a short string. Reports are
 * compared with the last accepted reading, so the order of the reads within a test matters. The
 * address map lives in the global ioState(), which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/Robot.h"
#include "io/IOSet.h"
#include "io/IoState.h"
#include "tests/controller/TestServer.h"
#include "tests/io/FakeIo.h"

namespace pendant {
namespace {

using nlohmann::json;
using test::FakeIo;

// Turns each callback into text, so that a test can compare names, values and order in one go.
struct Reports : IoView {
    std::vector<std::string> events;
    void inputChanged(int n, bool on) override { add("DI" + std::to_string(n), on); }
    void armInputChanged(int n, bool on) override { add("AI" + std::to_string(n), on); }
    void update_DO(const std::string& t) override { events.push_back("DO:" + t); }
    void update_AO(const std::string& t) override { events.push_back("AO:" + t); }
    void assignedOutputs(const std::array<long long, 8>&) override { events.push_back("assigned"); }
    void statesCurrent(bool c) override { events.push_back(c ? "current" : "stale"); }
    void add(const std::string& name, bool on) { events.push_back(name + (on ? "=1" : "=0")); }
    // Returns the events and leaves the list empty, so each check sees only what happened since
    // the previous take().
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

class IOSetTest : public ::testing::Test {
  protected:
    void SetUp() override { ioState().reset(); }
    void TearDown() override { ioState().reset(); }
    // fake and reports are declared before io, which holds a channel into the one and a pointer to
    // the other; members are destroyed in reverse order, so both outlive it.
    FakeIo fake;
    Reports reports;
    IOSet io{fake.channel(), &reports};
};

TEST_F(IOSetTest, TextHelpers) {
    // The text has at least 32 digits, highest bit first, and grows when the value needs more: a
    // 33-bit value gives 33 digits.
    EXPECT_EQ(IOSet::i2bs(0), std::string(32, '0'));
    EXPECT_EQ(IOSet::i2bs(5), std::string(29, '0') + "101");
    EXPECT_EQ(IOSet::i2bs(0x1FFFFFFFFull), "1" + std::string(32, '1'));

    // The position counts from the right-hand end. "101" at 1 fills positions 1 to 3 and gives
    // 00001010. Whatever would stick out on the left is cut: "111" at 6 fills only positions 6 and
    // 7, and at 8 or beyond nothing changes.
    struct Repl {
        std::string text, replacement;
        std::size_t n;
        std::string expected;
    } repls[] = {
        {"00000000", "1", 0, "00000001"},   {"00000000", "1", 3, "00001000"},
        {"00000000", "101", 1, "00001010"}, {"00000000", "111", 6, "11000000"},
        {"00000000", "1", 8, "00000000"},   {"00000000", "1", 9, "00000000"},
    };
    for (const auto& r : repls)
        EXPECT_EQ(IOSet::repl(r.text, r.replacement, r.n), r.expected) << r.text << " " << r.n;

    // A 0 or 1 is a bit to write and gets mask 0. Other characters get bit 0 and mask 1, which
    // leaves the output as it is: "1*0n" gives bits 1000 and mask 0101. Number prefixes such as 0x
    // and 0b are refused, and so are texts of more than 32 characters.
    struct Pars {
        std::string data;
        bool ok;
        std::string text, bits, mask;
    } parses[] = {
        {"1", true, "1", "1", "0"},
        {"0", true, "0", "0", "0"},
        {"1*0n", true, "1*0n", "1000", "0101"},
        {"sd1a", true, "sd1*", "0010", "1101"},
        {"0x1F", false, "", "", ""},
        {"0X1", false, "", "", ""},
        {"0b11", false, "", "", ""},
        {std::string(33, '1'), false, "", "", ""},
        {std::string(32, '1'), true, std::string(32, '1'), std::string(32, '1'),
         std::string(32, '0')},
    };
    for (const auto& p : parses) {
        const ParsedData d = IOSet::pars(p.data);
        EXPECT_EQ(d.ok, p.ok) << p.data;
        if (p.ok) {
            EXPECT_EQ(d.data, p.text) << p.data;
            EXPECT_EQ(d.bits, p.bits) << p.data;
            EXPECT_EQ(d.mask, p.mask) << p.data;
        }
    }
}

TEST_F(IOSetTest, WriteRequests) {
    // The word is the address divided by 32 and the bit is the remainder: 51 is word 1, bit 19,
    // hence data 0x00080000. The mask has a 0 only where a bit is written. The rightmost character
    // belongs to the given address and those to its left to higher ones, so "1 0" at 16 clears bit
    // 16 and sets bit 17.
    struct Case {
        int address;
        std::string data;
        IoWrite expected;
    } cases[] = {
        {17, "1", {0, 0x00020000, 0xFFFDFFFF, 0, 0xFFFFFFFF}},     // digital output 2
        {16, "0", {0, 0, 0xFFFEFFFF, 0, 0xFFFFFFFF}},              // digital output 1 off
        {51, "1", {1, 0x00080000, 0xFFF7FFFF, 0, 0xFFFFFFFF}},     // arm output 4
        {16, "1 0", {0, 0x00020000, 0xFFFCFFFF, 0, 0xFFFFFFFF}},   // blanks removed
        {799, "1", {24, 0x80000000, 0x7FFFFFFF, 0, 0xFFFFFFFF}},   // HUV output 32
        {31, "11", {0, 0x80000000, 0x7FFFFFFF, 0x1, 0xFFFFFFFE}},  // into the high half
        {18, "*1", {0, 0x00040000, 0xFFFBFFFF, 0, 0xFFFFFFFF}},    // "*" keeps bit 19
    };
    for (const auto& c : cases) {
        const auto w = IOSet::doutRequest(c.address, c.data);
        ASSERT_TRUE(w) << c.address;
        EXPECT_EQ(w->word, c.expected.word) << c.address << " " << c.data;
        EXPECT_EQ(w->dataL, c.expected.dataL) << c.address << " " << c.data;
        EXPECT_EQ(w->maskL, c.expected.maskL) << c.address << " " << c.data;
        EXPECT_EQ(w->dataH, c.expected.dataH) << c.address << " " << c.data;
        EXPECT_EQ(w->maskH, c.expected.maskH) << c.address << " " << c.data;
    }
    // A refused text sends nothing.
    EXPECT_TRUE(io.dout(16, "0x1").isNone());
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(IOSetTest, WriteGoesOutAsIoctrl) {
    // Command 15 gets the same fixed word for writes and reads, while the other requests get the
    // standard answers needed to open the connection.
    test::TestServer server([](const json& req, int n) {
        if (req.value("cmd", 0) != 15)
            return test::TestServer::standard(req, n);
        return test::Answer::reply(15, {true, 0x20000, 0});
    });
    auto rb = std::make_shared<Robot>("127.0.0.1", server.port());
    ASSERT_TRUE(rb->open());
    IOSet wire(robotIoChannel([rb] { return rb; }));
    EXPECT_TRUE(wire.dout(17, "1").ok());
    ASSERT_FALSE(server.requests().empty());
    // Read before din() is called, because that sends a request of its own and would become the
    // last one.
    const json sent = json::parse(server.requests().back());
    EXPECT_EQ(sent["cmd"], 15);
    EXPECT_EQ(sent["params"], json::array({0, 0x00020000, 0xFFFDFFFFLL, 0, 0xFFFFFFFFLL}));
    // 0x20000 has bit 17 set. The text runs from bit 31 down to bit 16, so that bit is the second
    // character from the right.
    EXPECT_EQ(wire.din(16, 31), "0000000000000010");
    // With no robot behind the channel a read throws instead of returning an empty word.
    IOSet none(robotIoChannel([] { return std::shared_ptr<Robot>(); }));
    EXPECT_THROW(none.rcvd(0), std::runtime_error);
}

TEST_F(IOSetTest, AddressMapsPerModel) {
    struct Case {
        std::string model;
        int do1, do16, do17, do32, diStart, diEnd;
    } cases[] = {
        {"HUV", 768, 783, 784, 799, 512, 527},
        {"KTE", 16, 31, 32, 47, 0, 15},
        {"RQMNU", 16, 31, 32, 47, 0, 15},
        {"", 16, 31, 32, 47, 0, 15},
    };
    const IoState& s = ioState();
    for (const auto& c : cases) {
        // Switching to HUV first fills the shared map with other addresses, so values left from
        // the previous case cannot make the next one pass.
        io.model = "HUV";
        io.match_IOType();
        io.model = c.model;
        io.match_IOType();
        EXPECT_EQ(s.DOArr[0], c.do1) << c.model;
        EXPECT_EQ(s.DOArr[15], c.do16) << c.model;
        // On HUV the outputs start at 768, which is word 24, and the inputs at 512, word 16. Other
        // model texts, the empty one included, use word 0 for the inputs. The arm outputs keep the
        // same addresses.
        EXPECT_EQ(s.DOArr[16], c.do17) << c.model;
        EXPECT_EQ(s.DOArr[31], c.do32) << c.model;
        EXPECT_EQ(s.DIStartAddr, c.diStart) << c.model;
        EXPECT_EQ(s.DIEndAddr, c.diEnd) << c.model;
        EXPECT_EQ(s.AOArr[0], 48) << c.model;
        EXPECT_EQ(s.AOArr[3], 51) << c.model;
    }
}

TEST_F(IOSetTest, InputsReportChangesOnly) {
    fake.words[0] = 0x1;  // input 1
    EXPECT_EQ(io.din(0, 15).back(), '1');
    EXPECT_TRUE(io.check_DI(0));
    auto first = reports.take();
    ASSERT_EQ(first.size(), 16u);  // the first refresh sets every indicator
    EXPECT_EQ(first[0], "DI1=1");
    EXPECT_EQ(first[15], "DI16=0");
    fake.words[0] = 0x8001;  // input 16 as well
    io.check_DI(0);
    EXPECT_EQ(reports.take(), std::vector<std::string>{"DI16=1"});
    io.check_DI(0);
    EXPECT_TRUE(reports.take().empty());

    // HUV reads word 16.
    ioState().match_IOType("HUV");
    fake.words[16] = 0x2;  // input 2
    // The comparison is with the last reading, 0x8001, although that came from word 0. Going to
    // 0x2 clears inputs 1 and 16 and sets input 2, and inputs that stay equal are not reported.
    io.check_DI(0);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"DI1=0", "DI2=1", "DI16=0"}));
    EXPECT_EQ(fake.calls.back().word, 16);

    // The arm inputs are the low eight bits, so 5 sets inputs 1 and 3; the bit at 0x00010000 lies
    // above them and gives no report.
    io.check_AI(0x00010005);
    auto arm = reports.take();
    ASSERT_EQ(arm.size(), 8u);
    EXPECT_EQ(arm[0], "AI1=1");
    EXPECT_EQ(arm[1], "AI2=0");
    EXPECT_EQ(arm[2], "AI3=1");
    io.check_AI(0x00010004);
    EXPECT_EQ(reports.take(), std::vector<std::string>{"AI1=0"});
}

TEST_F(IOSetTest, MalformedOrRefusedReadsChangeNothing) {
    fake.words[0] = 0x5;
    io.check_DI(0);
    reports.take();
    // A valid reply is true followed by exactly two whole numbers that fit in 32 unsigned bits.
    // Here the count, type, range or success flag is wrong, or there is no array at all.
    const json bad[] = {
        json::array({true, 1}),
        json::array({true, 1, 0, 0}),
        json::array({true, 1.5, 0}),
        json::array({true, "1", 0}),
        json::array({true, -1, 0}),
        json::array({true, 0x100000000LL, 0}),
        json::array({true, 1, nullptr}),
        json::array({false, 3, 1}),
        json(false),
        json(),
    };
    for (const json& reply : bad) {
        fake.reply = [&](const FakeIo::Call&) { return Results(reply); };
        EXPECT_THROW(io.check_DI(0), IoReadError) << reply.dump();
        EXPECT_TRUE(reports.take().empty()) << reply.dump();
    }
    // The last good reading stays the reference.
    fake.reply = nullptr;
    io.check_DI(0);
    EXPECT_TRUE(reports.take().empty());
    // From 0x5 to 0x4 only bit 0 changes. Had a bad reply been stored as the reference, input 3
    // would show up here too.
    fake.words[0] = 0x4;
    io.check_DI(0);
    EXPECT_EQ(reports.take(), std::vector<std::string>{"DI1=0"});
}

TEST_F(IOSetTest, OutputStateTexts) {
    // The texts run from output 1 on the left. HUV uses all 32 bits starting at bit 0; KTE uses
    // bits 16 to 31 and ignores the low half, so 0x80000000 is its output 16. HUV words may arrive
    // as signed numbers: -1 has every bit set, and -2147483648 only bit 31.
    struct Case {
        std::string model;
        long long word;
        std::string text;
    } cases[] = {
        {"KTE", 0x00030000, "1100000000000000"},
        {"KTE", 0x80000000, "0000000000000001"},
        {"KTE", 0x0000FFFF, "0000000000000000"},
        {"HUV", -1, std::string(32, '1')},
        {"HUV", 0x1, "1" + std::string(31, '0')},
        {"HUV", -2147483648LL, std::string(31, '0') + "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IOSet::doStateText(c.model, c.word), c.text) << c.model << " " << c.word;
    // Arm outputs sit in bits 16 to 19 and run the other way, highest first, so output 1 is the
    // last character.
    EXPECT_EQ(IOSet::aoStateText(0x00010005), "0001");
    EXPECT_EQ(IOSet::aoStateText(0x00080000), "1000");

    io.model = "KTE";
    // Each word is sent twice, but only the first of each pair may produce a report.
    io.check_DO(0x00030000);
    io.check_DO(0x00030000);
    io.check_AO(0x00010005);
    io.check_AO(0x00010005);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"DO:1100000000000000", "AO:0001"}));
}

}  // namespace
}  // namespace pendant
