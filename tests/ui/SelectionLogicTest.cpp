// The selection dialogs' rules (counter texts and buttons, posture and coordinate writes) and
// the tool offset dialog against a scripted controller: what is sent, what a refusal keeps,
// and what the teach file holds afterwards.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "controller/Catalogue.h"
#include "controller/Robot.h"
#include "teach/TeachJson.h"
#include "teach/WorkingSet.h"
#include "tests/controller/TestServer.h"
#include "tests/teach/TeachTestUtil.h"
#include "ui/motion/SelectionLogic.h"

namespace pendant {
namespace {

using nlohmann::json;
using test::Answer;
using test::TestServer;

// The text lists the joints from J6 down to J1 after "0x", while the choice runs from J1 to J6.
// "0x10F001" therefore reads backwards as the choice "100F01", and clicking J1_F changes the last
// character of the text.
TEST(CounterRules, TextsAndButtons) {
    struct Case {
        const char* shown;
        // Clicks are applied in order and the last one for a joint wins: J2_1 followed by J2_F
        // leaves F for J2.
        std::vector<const char*> clicks;
        const char* choice;  // J1..J6, '.' for none
        const char* written;
    };
    const Case cases[] = {
        {"0x10F001", {}, "100F01", "0x10F001"},
        {"0x10F001", {"J1_F", "J6_0"}, "F00F00", "0x00F00F"},
        {"0x10F001", {"J2_1", "J2_F"}, "1F0F01", "0x10F0F1"},
        // a joint whose character is none of F, 0, 1 shows no button and keeps it
        {"0x1AF0Z1", {}, "1.0F.1", "0x1AF0Z1"},
        {"0x1AF0Z1", {"J2_0"}, "100F.1", "0x1AF001"},
        // short texts: the missing joints (J1 first) become "0"
        {"0x10F", {}, "...F01", "0x10F000"},
        {"", {"J3_1"}, "..1...", "0x000100"},
        // no joint button: nothing changes
        {"0x111111", {"J7_F", "J1_2", "OKBtn"}, "111111", "0x111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CounterChoice choice = counterChoice(QString::fromLatin1(c.shown));
        for (const char* b : c.clicks)
            counterButton(choice, QString::fromLatin1(b));
        std::string got;
        // A joint without a choice is stored as the zero character, shown here as a dot so that
        // the strings can be compared.
        for (char ch : choice)
            got += ch ? ch : '.';
        EXPECT_EQ(got, c.choice);
        // The original text is passed in again because a joint without a choice takes its
        // character from there: in "0x1AF0Z1" the A and the Z come through unchanged.
        EXPECT_EQ(counterText(choice, QString::fromLatin1(c.shown)).toStdString(), c.written);
    }
}

TEST(SelectionRules, PostureAndCoordinateGoToCellOrField) {
    // The second argument says whether a viewer cell opened the dialog. It comes back as intoCell,
    // and the text and history line are built the same way for both targets.
    const SelectionWrite p = Sel_Posture_clicked(5, false);
    EXPECT_FALSE(p.intoCell);
    EXPECT_EQ(p.text, "5");
    EXPECT_EQ(p.history, "posture Changed to 5");
    const SelectionWrite c = Sel_Rbcoord_clicked(3, true);
    EXPECT_TRUE(c.intoCell);
    EXPECT_EQ(c.text, "3");
    EXPECT_EQ(c.history, "rbcoord Changed to 3");
}

TEST(ToolRules, OffsetTextsAndLimits) {
    // Whole numbers keep one decimal, so 0 becomes "0.0" and 100 becomes "100.0".
    EXPECT_EQ(offsetText(0.0), "0.0");
    EXPECT_EQ(offsetText(12.5), "12.5");
    EXPECT_EQ(offsetText(-0.1), "-0.1");
    EXPECT_EQ(offsetText(100.0), "100.0");
    EXPECT_EQ(toolFieldText(0), "No Tool");
    EXPECT_EQ(toolFieldText(3), "Tool 3");

    struct Case {
        // The order is X, Y, Z, Rz, Ry, Rx, not X, Y, Z, Rx, Ry, Rz: an error in the fourth field
        // names Rz and one in the sixth names Rx. The first three are limited to 10000 mm either
        // way and the last three to 360 degrees, with the limits themselves allowed.
        std::array<QString, 6> fields;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {{"1", "2.5", "-3", "90", "-360", "360"}, true, ""},
        {{"10000", "-10000", "0", "0", "0", "0"}, true, ""},
        {{"abc", "0", "0", "0", "0", "0"}, false, "X offset \"abc\" is not a number."},
        {{"0", "", "0", "0", "0", "0"}, false, "Y offset \"\" is not a number."},
        {{"0", "0", "nan", "0", "0", "0"}, false, "Z offset \"nan\" is not a number."},
        {{"0", "0", "0", "inf", "0", "0"}, false, "Rz offset \"inf\" is not a number."},
        {{"10000.5", "0", "0", "0", "0", "0"}, false, "X offset 10000.5 is beyond +-10000 mm."},
        {{"0", "0", "0", "0", "0", "-361"}, false, "Rx offset -361 is beyond +-360 deg."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields[0].toStdString());
        QString error;
        // "nan" and "inf" are texts that a number parser can accept, so the table has them to make
        // sure that only finite values pass.
        const auto v = parseOffsets(c.fields, error);
        EXPECT_EQ(v.has_value(), c.ok);
        // On success the error text must stay empty, which the first two rows check.
        EXPECT_EQ(error.toStdString(), c.error);
    }
    QString error;
    const auto v = parseOffsets({"1", "2.5", "-3", "90", "-360", "360"}, error);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (std::array<double, 6>{1, 2.5, -3, 90, -360, 360}));
}

TEST(ToolRules, OnlyTheFirstEightRowsAreTools) {
    // Each row holds ten times its tool number in all six columns, so a value tells which row it
    // came from: 10 is tool 1, 80 is tool 8.
    DataTable t({"idx", "OfsX", "OfsY", "OfsZ", "OfsRz", "OfsRy", "OfsRx"}, 10);
    for (std::size_t r = 0; r < 10; ++r)
        for (const char* c : {"OfsX", "OfsY", "OfsZ", "OfsRz", "OfsRy", "OfsRx"})
            t.set(c, r, Cell(double(r + 1) * 10));
    t.set("OfsY", 4, Cell(std::string("x")));  // tool 5 keeps its values
    ToolOffsets o{};
    // One unreadable cell makes the load skip the whole tool. OfsX of that row is a valid 50, yet
    // this 7 must survive.
    o[5][0] = 7.0;
    loadOffsets(t, o);
    // Entry 0 stands for no tool and has no row. Tool n is read from row n - 1, so the load leaves
    // this entry at zero.
    EXPECT_EQ(o[0], (std::array<double, 6>{}));
    EXPECT_EQ(o[1][0], 10.0);
    EXPECT_EQ(o[8][5], 80.0);
    EXPECT_EQ(o[5][0], 7.0);

    o[2] = {1, 2, 3, 4, 5, 6};
    storeOffsets(o, t);
    // The store uses the same shift: tool 2 goes to row index 1, and its sixth value, 6, to OfsRx.
    EXPECT_EQ(std::get<double>(t.at("OfsRx", 1)), 6.0);
    EXPECT_EQ(std::get<double>(t.at("OfsX", 8)), 90.0);  // rows 9 and 10 untouched
}

// ---- the tool offset dialog against a scripted controller ---------------------------------

struct RecordingToolView : ToolView {
    // Errors and history lines go into one list in call order, so a single comparison also proves
    // that nothing else was shown.
    std::vector<std::string> shown;
    void errorBox(const QString& t, const QString& x) override {
        shown.push_back("error|" + t.toStdString() + "|" + x.toStdString());
    }
    void history(const QString& a, const QString& b, const QString& c) override {
        shown.push_back("history|" + (a + " " + b + " " + c).toStdString());
    }
};

// Joins a ToolLogic to a real Robot that talks to a scripted server on the local machine. Commands
// are recorded as readable lines, and a test picks the ones to refuse. The teach file is a copy in
// a temporary folder, so that saving can be checked on disk.
class ToolDialogTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    RecordingToolView view;
    ToolOffsets offsets{};
    // Guards sent and refuse, which the server's handler uses. Members are destroyed in reverse
    // order, so the server declared below is gone before the mutex and the two containers.
    std::mutex m;
    std::vector<std::string> sent;  // "changetool 3", "settool 3 1000,0,..." (mm, degrees)
    // Entries are matched as prefixes of the recorded line: "settool" refuses the command for any
    // tool, "changetool 2" leaves changetool 0 alone.
    std::set<std::string> refuse;   // commands answered [false, 3, 4]
    std::unique_ptr<TestServer> server;
    std::shared_ptr<Robot> rb;
    std::shared_ptr<tempTeachData> td;
    std::vector<std::string> stores;
    std::unique_ptr<ToolLogic> logic;

    void SetUp() override {
        std::filesystem::copy_file(test::fixturePath("current_plain.json"), dir.file("pick"));
        td = std::make_shared<tempTeachData>(test::aux(false), dir.file("pick"));
        server = std::make_unique<TestServer>([this](const json& req, int n) {
            const int id = req.value("cmd", 0);
            // The number is the fallback: a command that operations() does not list is recorded by
            // its id.
            std::string line = std::to_string(id);
            for (const Operation& op : operations())
                if (op.id == id)
                    line = op.name;
            const json params = req.value("params", json::array());
            if (line == "changetool")
                line += " " + params[0].dump();
            if (line == "settool") {
                line += " " + params[0].dump() + " ";
                for (std::size_t i = 1; i < 7; ++i) {
                    const double v = params[i].get<double>();
                    // The first three offsets are sent in metres and the last three in radians.
                    // They are turned back into the dialog's units, so 0.01 is recorded as 10.0
                    // and a quarter turn as 90.0.
                    const double shownV = i < 4 ? v * 1000 : v * 180 / M_PI;
                    // Rounding to three decimals removes the noise of the unit conversion. Adding
                    // 0.0 turns a negative zero into a plain zero, which would otherwise print
                    // with a minus sign.
                    line += (i > 1 ? "," : "") + formatReal(std::round(shownV * 1000) / 1000 + 0.0);
                }
            }
            std::lock_guard<std::mutex> l(m);
            // Recorded before the refusal is looked up, so refused commands appear in the list as
            // well.
            sent.push_back(line);
            for (const std::string& r : refuse)
                if (line.rfind(r, 0) == 0)
                    return Answer::reply(id, json::array({false, 3, 4}));
            return TestServer::standard(req, n);
        });
        rb = std::make_shared<Robot>("127.0.0.1", server->port());
        ASSERT_TRUE(rb->open());
        take();  // the version probe
        ToolIo io;
        // The lambdas read the members at the time of the call, so a test can drop the connection
        // later by resetting rb.
        io.robot = [this] { return rb; };
        io.workingSet = [this] { return td; };
        io.storeOpenFile = [this] {
            stores.push_back("pick");
            return true;
        };
        logic = std::make_unique<ToolLogic>(view, offsets, io);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> l(m);
        // Move construction leaves the member vector empty, so a call returns just the commands
        // recorded since the previous one. The lock is held until the result has been built.
        return std::move(sent);
    }
    // Reads the file from disk instead of asking td, so it shows what was really saved.
    json fileTools() { return parseTeachJson(test::slurp(dir.file("pick"))).at("tool_offset"); }
};

using Lines = std::vector<std::string>;

TEST_F(ToolDialogTest, ToolZeroSelectsNoToolWithoutTheDialog) {
    // The arguments are the tool to open and the tool now in force. Tool 0 has no offsets to edit,
    // so it is selected at once and no settool is sent.
    const ToolOpen o = logic->Teach_Tool_Set_Open(0, 2);
    EXPECT_FALSE(o.dialog);
    EXPECT_EQ(o.toolField, QString("No Tool"));
    EXPECT_EQ(take(), (Lines{"acq_permission", "changetool 0", "rel_permission"}));
    EXPECT_TRUE(view.shown.empty());
}

TEST_F(ToolDialogTest, OpenShowsTheFileValuesAndOkSendsSavesAndStores) {
    const ToolOpen o = logic->Teach_Tool_Set_Open(1, 0);
    ASSERT_TRUE(o.dialog);
    EXPECT_EQ(o.label, "Tool 1 Offset");
    EXPECT_EQ(o.fields, (std::array<QString, 6>{"1.5", "0.0", "-2.25", "0.0", "0.0", "90.0"}));
    // Opening reads the file and fills the fields. Nothing reaches the controller before OK.
    EXPECT_TRUE(take().empty());

    const ToolOk ok = logic->TchToolSetOK_clicked({"10", "20", "30", "45", "0", "-90"}, 0);
    EXPECT_TRUE(ok.close && ok.saved && ok.stored);
    EXPECT_EQ(ok.toolField, QString("Tool 1"));
    // The new offsets are written while tool 0 is selected, and tool 1 is selected afterwards. The
    // permission encloses the whole sequence.
    EXPECT_EQ(take(),
              (Lines{"acq_permission", "changetool 0", "settool 1 10.0,20.0,30.0,45.0,0.0,-90.0",
                     "changetool 1", "rel_permission"}));
    EXPECT_EQ(view.shown, (Lines{"history|tool Changed to 1"}));
    EXPECT_EQ(offsets[1], (std::array<double, 6>{10, 20, 30, 45, 0, -90}));
    const json tools = fileTools();
    EXPECT_EQ(tools[0]["OfsX"], 10.0);
    EXPECT_EQ(tools[0]["OfsRz"], 45.0);
    EXPECT_EQ(tools[0]["OfsRx"], -90.0);
    // Saving replaces the offsets of the row and keeps its other columns.
    EXPECT_EQ(tools[0]["Description"], "ofs 1");
    EXPECT_EQ(stores, (Lines{"pick"}));
}

// The file has rows for tools 1 to 3: tool 5 gets rows (4 and 5), so it is saved too.
TEST_F(ToolDialogTest, AToolWithoutARowGetsOneAndIsSaved) {
    const json before = fileTools();
    ASSERT_EQ(before.size(), 3u);
    // The file has no row for tool 5, so loading leaves this entry alone and the dialog shows it.
    offsets[5] = {1, 1, 1, 0, 0, 0};
    const ToolOpen o = logic->Teach_Tool_Set_Open(5, 0);
    EXPECT_EQ(o.fields[0], "1.0");  // the value tool 5 had
    const ToolOk ok = logic->TchToolSetOK_clicked({"5", "0", "0", "0", "0", "2.5"}, 0);
    EXPECT_TRUE(ok.close && ok.saved && ok.stored);
    // Permission, changetool 0, settool, changetool 5 and release.
    EXPECT_EQ(take().size(), 5u);
    const json tools = fileTools();
    ASSERT_EQ(tools.size(), 5u);
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_EQ(tools[r], before[r]) << r;
    // Rows are found by position, so row 4 has to be added as a filler before tool 5 can have its
    // own. It carries the zero offsets of tool 4.
    EXPECT_EQ(tools[3]["idx"], 4);
    EXPECT_EQ(tools[3]["OfsX"], 0.0);
    EXPECT_EQ(tools[4]["idx"], 5);
    EXPECT_EQ(tools[4]["OfsX"], 5.0);
    EXPECT_EQ(tools[4]["OfsRx"], 2.5);
    EXPECT_EQ(tools[4]["RobotNo"], 1);
    EXPECT_EQ(tools[4]["Description"], "");
    // A new row must have as many fields as the existing ones.
    EXPECT_EQ(tools[4].size(), before[0].size()) << tools[4].dump();
    // Read back, tool 5 has its offsets.
    ToolOffsets again{};
    loadOffsets(tempTeachData(test::aux(false), dir.file("pick")).get_dfTool(), again);
    EXPECT_EQ(again[5], (std::array<double, 6>{5, 0, 0, 0, 0, 2.5}));
}

TEST_F(ToolDialogTest, RefusalsKeepTheToolInForceAndStoreNothing) {
    // How much has to be undone depends on the step refused. After changetool 0 nothing has
    // changed, after settool the tool in force is selected again, and after changetool 2 the old
    // offsets are sent back first.
    struct Case {
        const char* refused;
        Lines sent;
    };
    const Case cases[] = {
        {"changetool 0", {"acq_permission", "changetool 0", "rel_permission"}},
        {"settool",
         {"acq_permission", "changetool 0", "settool 2 7.0,0.0,0.0,0.0,0.0,0.0", "changetool 2",
          "rel_permission"}},
        // the refused changetool 2 found settool 2 done: tool 2's old entry goes back
        {"changetool 2",
         {"acq_permission", "changetool 0", "settool 2 7.0,0.0,0.0,0.0,0.0,0.0", "changetool 2",
          "settool 2 ", "changetool 2", "rel_permission"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        refuse = {c.refused};
        view.shown.clear();
        const std::string fileBefore = test::slurp(dir.file("pick"));
        logic->Teach_Tool_Set_Open(2, 2);
        // Taken after the open, which loads the file's values into the entry; these are what a
        // refusal must bring back.
        const std::array<double, 6> inForce = offsets[2];
        const ToolOk ok = logic->TchToolSetOK_clicked({"7", "0", "0", "0", "0", "0"}, 2);
        EXPECT_FALSE(ok.close);
        EXPECT_FALSE(ok.toolField);
        EXPECT_FALSE(ok.saved);
        EXPECT_EQ(offsets[2], inForce);
        ASSERT_EQ(view.shown.size(), 1u);
        EXPECT_EQ(view.shown[0].rfind("error|ERR!|", 0), 0u) << view.shown[0];
        EXPECT_GT(view.shown[0].size(), std::string("error|ERR!|").size());
        Lines got = take();
        // The restoring settool carries tool 2's old values. Lines without the new 7.0 are cut to
        // the bare command, so the table need not repeat the numbers of the teach file.
        for (std::string& line : got)
            if (line.rfind("settool 2 ", 0) == 0 && line.find(" 7.0,") == std::string::npos)
                line = "settool 2 ";
        EXPECT_EQ(got, c.sent);
        EXPECT_EQ(test::slurp(dir.file("pick")), fileBefore);
        EXPECT_TRUE(stores.empty());
    }
}

TEST_F(ToolDialogTest, OffsetsThatAreNoNumbersSendNothing) {
    logic->Teach_Tool_Set_Open(3, 0);
    // One bad field rejects all six before the first command, even though the other five are
    // valid.
    const ToolOk ok = logic->TchToolSetOK_clicked({"1", "2", "3", "4", "5", "nan"}, 0);
    EXPECT_FALSE(ok.close);
    EXPECT_FALSE(ok.toolField);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(view.shown, (Lines{"error|ERR!|Rx offset \"nan\" is not a number."}));
}

TEST_F(ToolDialogTest, LoadSelectsTheFileOffsetsAndARefusalRestoresThem) {
    EXPECT_TRUE(logic->Teach_Tool_Set_Load(1, 0));
    EXPECT_EQ(take(),
              (Lines{"acq_permission", "changetool 0", "settool 1 1.5,0.0,-2.25,0.0,0.0,90.0",
                     "changetool 1", "rel_permission"}));
    EXPECT_EQ(offsets[1][5], 90.0);

    ToolOffsets before{};
    // Cleared so that the refused load has something to undo: it reads the file's values, and the
    // entries must be back at zero afterwards.
    offsets = before;
    refuse = {"settool"};
    EXPECT_FALSE(logic->Teach_Tool_Set_Load(1, 3));
    EXPECT_EQ(offsets, before);
    const Lines got = take();
    ASSERT_GE(got.size(), 2u);
    // The last command is the release, so the one before it must select the tool that was in
    // force, here 3.
    EXPECT_EQ(got[got.size() - 2], "changetool 3");
    // The count covers both loads, so the successful one showed neither an error nor a history
    // line.
    EXPECT_EQ(view.shown.size(), 1u);
}

TEST_F(ToolDialogTest, NoConnectionIsARefusal) {
    rb.reset();
    const ToolOpen o = logic->Teach_Tool_Set_Open(0, 1);
    // An unset toolField tells the caller to leave the tool field as it is.
    EXPECT_FALSE(o.toolField);
    EXPECT_EQ(view.shown, (Lines{"error|ERR!|no connection to the controller"}));
}

}  // namespace
}  // namespace pendant
