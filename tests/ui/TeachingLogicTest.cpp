// TeachingLogic with a recording view and a scripted transfer: the program list, the
// messages of each opening outcome, replace and its store failures, the viewer's save rules
// on teach files written by Python's json module (tests/teach/make_fixtures.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "teach/TeachJson.h"
#include "teach/WorkingSet.h"
#include "tests/teach/TeachTestUtil.h"
#include "ui/teaching/TeachingLogic.h"

namespace pendant {
namespace {

namespace fs = std::filesystem;
using test::fixturePath;
using test::slurp;

// Stands in for the dialogs: each call is written down in call order and answered from the fields
// below, so a test can compare whole conversations as strings. The middle part of an entry is not
// always a title: storeFailed puts the file name there and history puts the time there.
// showLoading adds the bare word "loading" without separators.
struct RecordingView : TeachingView {
    std::vector<std::string> shown;  // "kind|title|text"
    // The reply to every question, including the one askChanges passes on to ask. It stays as set
    // until a test changes it.
    bool answer = true;
    int retries = 0;  // storeFailed answers "retry" this many times
    void showLoading() override { shown.push_back("loading"); }
    void message(const QString& t, const QString& x) override { add("message", t, x); }
    void fileMessage(const QString& x) override { add("file", "Message", x); }
    void errorBox(const QString& t, const QString& x) override { add("error", t, x); }
    bool ask(const QString& t, const QString& x) override {
        add("ask", t, x);
        return answer;
    }
    // The last question's change table: "member before > after", "!" where it stands out.
    std::vector<std::string> changes;
    // Run by askChanges before it answers, which lets a test change the world while the question
    // is still open. An empty function is skipped, and one that is set runs again at every later
    // question.
    std::function<void()> whileAsked;
    bool askChanges(const QString& t, const QString& x, const std::vector<ChangeRow>& c) override {
        if (whileAsked)
            whileAsked();
        // Emptied here so that the rows of an earlier question never mix with those of this one.
        changes.clear();
        for (const ChangeRow& r : c)
            changes.push_back((r.member + " " + r.before + " > " + r.after).toStdString() +
                              (r.standsOut ? " !" : ""));
        // Going through ask puts the question into shown as an "ask" entry as well and uses the
        // same answer field.
        return ask(t, x);
    }
    bool storeFailed(const QString& f, const QString& e) override {
        add("storeFailed", f, e);
        // Counts down at each call and carries on below zero, so once the retries are used up the
        // answer stays no until a test sets the field again.
        return retries-- > 0;
    }
    void history(const QString& e, const QString& t) override { add("history", t, e); }
    void add(const char* kind, const QString& t, const QString& x) {
        shown.push_back(std::string(kind) + "|" + t.toStdString() + "|" + x.toStdString());
    }
};

// Builds a TeachingLogic whose file, pre-processor and clock functions are lambdas over the
// members below. They capture this, so a change a test makes to controller, codes or storeResults
// takes effect at the next call. logic is declared last and is therefore destroyed first, while
// the view and the maps it reaches are still alive.
class TeachingLogicTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    RecordingView view;
    // What the scripted pre-processor returns for each program; a name that is not in the map
    // makes it throw. "gone" has a code but no entry in controller, so its opening gets past the
    // pre-processor and fails in fetch.
    std::map<std::string, int> codes{
        {"pick", 3001}, {"big", 3002}, {"many", 3003}, {"twice", 3004}, {"gone", 3010}};
    // Controller files: name -> fixture text.
    std::map<std::string, std::string> controller;
    // Names handed to the pre-processor and to store, in call order. Tests clear them between
    // steps to count only the calls of the next one.
    std::vector<std::string> preprocessed, stores;
    std::vector<bool> storeResults;  // next results of store, then true
    std::unique_ptr<TeachingLogic> logic;

    void SetUp() override {
        fs::copy_file(fixturePath("current_plain.json"), dir.file("org"));
        controller["pick"] = slurp(fixturePath("current_plain.json"));
        controller["teach_data"] = slurp(fixturePath("current_plain.json"));
        // These hold the same text as "pick", so a different outcome can come only from the name
        // and its code, not from the contents.
        for (const char* n : {"big", "many", "twice"})
            controller[n] = controller["pick"];
        // An old-format file with the same code as "pick": the pre-processor accepts it and the
        // opening fails later, on the missing "teach_data" member.
        controller["legacy"] = slurp(fixturePath("old_plain.json"));
        codes["legacy"] = 3001;
        TeachingIo io;
        io.localFolder = dir.path().string();
        io.listHome = [] { return std::string("b.py\npick.py\nx.py.bak\nx.py.py\n.py\nnotes\n"); };
        io.preProcessor = [this](const std::string& n) {
            // Noted before the throw below, so a failed run also counts as a run; the "nosuch"
            // case relies on this when it expects preprocessed not to be empty.
            preprocessed.push_back(n);
            if (!codes.count(n))
                throw std::runtime_error("the pre-processor could not run");
            return codes.at(n);
        };
        io.fetch = [this](const std::string& n) {
            // A missing file throws before anything is written, which leaves a local copy from an
            // earlier opening as it was.
            if (!controller.count(n))
                throw std::runtime_error("550 " + n + ": no such file");
            // The local copy is written before the text is parsed, so a text that does not parse
            // is on disk all the same when the exception leaves.
            test::spit(dir.file(n), controller.at(n));
            return parseTeachJson(controller.at(n));
        };
        // Only scripts the result: the controller map is not updated, so a later opening fetches
        // the text the test put there and not the edited one. The backup name is filled in on
        // failure too, the error only on failure.
        io.store = [this](const std::string& n, std::string& error, std::string& backup) {
            stores.push_back(n);
            backup = n + "_20261218_201000";
            if (!storeResults.empty()) {
                // Results are used up front to back: {false, true} fails the first store and lets
                // the second through. With the list empty, a store succeeds.
                const bool ok = storeResults.front();
                storeResults.erase(storeResults.begin());
                if (!ok)
                    error = "failed while storing the new copy: 451 disk full";
                return ok;
            }
            return true;
        };
        // The working set's clock and io.clock return the same fixed time, so DateTime members and
        // history lines can be compared as complete strings.
        io.openWorkingSet = [](const std::string& f) {
            return std::make_shared<tempTeachData>(
                test::aux(false), f, [] { return std::string("2026-12-18 20:10:00"); });
        };
        io.clock = [] { return std::string("2026-12-18 20:10:00"); };
        logic = std::make_unique<TeachingLogic>(view, io);
    }
};

// A line that is only ".py" yields no entry and uses up no number: the third line of the text
// becomes "02.". The carriage return at the end is dropped, and the name outside ASCII survives as
// UTF-8.
TEST(TeachingRules, ProgramListAndToolNumber) {
    // The rule itself is programList's (TransferRulesTest); the tree takes its texts whole.
    const ProgramList got = TeachingLogic::programItems("pick.py\n.py\n\xed\x99\x88.py\r\n");
    const ProgramList want = {{"01.", "pick"}, {"02.", QString::fromUtf8("\xed\x99\x88")}};
    EXPECT_EQ(got, want);

    // The digits of the text are joined wherever they stand, so "T1x2" gives 12; a text without
    // digits gives 0.
    const std::pair<const char*, int> tools[] = {
        {"No Tool", 0}, {"Tool 3", 3}, {"Tool 12", 12}, {"", 0}, {"T1x2", 12}};
    for (const auto& [text, n] : tools)
        EXPECT_EQ(TeachingLogic::toolNumber(text), n) << text;
}

// Runs the cases in table order on one TeachingLogic without resetting it, so each starts from the
// state the previous one left. "teach_data" has to stay last, because the openFile checks after
// the loop expect it to be the last opening that succeeded.
TEST_F(TeachingLogicTest, OpeningOutcomesAndTheirMessages) {
    // What an opening did besides what it showed: a new working set, the position list and
    // viewer offered, the loading hop started.
    enum Did { Nothing = 0, Replaced = 1, Offered = 2, Hop = 4 };
    // Chooses the entry point: Programs calls openProgram, Default calls openDefault. In the table
    // the messages of the first arrive through message and those of the second through
    // fileMessage, which gives "file" entries.
    enum Tree { Programs, Default };
    struct Case {
        const char* name;
        Tree tree;
        const char* view;  // joined shown entries
        // Empty when the outcome carries no jog view at all, as for "twice".
        const char* jog;
        // Did bits joined with |, each tested by its own mask. Replaced | Hop is 1 | 4 = 5, and 5
        // & 2 is 0, so positionsOffered must be false.
        int did;
    };
    // The size messages of "big" and "many" still come with a new working set. "gone" and "legacy"
    // fail after the pre-processor and give none, yet the loading hop starts; "nosuch" fails in
    // the pre-processor and starts nothing. "teach_data" shows no loading entry and skips the
    // pre-processor.
    const Case cases[] = {
        {"pick", Programs, "loading", "jog", Replaced | Offered | Hop},
        {"big", Programs,
         "loading;message|Message|Python Teaching data size exceeded 10.\nPlease change it.",
         "jog_fail", Replaced | Hop},
        {"many", Programs,
         "loading;message|Message|The total size of\nPython teaching data exceeds 100.\nPlease "
         "change it.",
         "jog_fail", Replaced | Hop},
        {"twice", Default,
         "loading;file|Message|Python Teaching name is the same. Please change it.", "", Replaced},
        {"gone", Programs,
         "loading;message|Message|Please check your\nPython Teaching Data.\nException=550 gone: "
         "no such file",
         "jog_fail", Hop},
        {"legacy", Programs,
         "loading;message|Message|Please check your\nPython Teaching Data.\nException=the teach "
         "file legacy has no \"teach_data\"",
         "jog_fail", Hop},
        {"nosuch", Default,
         "loading;file|Message|Please check your Python Teaching Data.\n=the pre-processor could "
         "not run",
         "jog_fail", Nothing},
        {"teach_data", Programs, "", "jog", Replaced | Offered | Hop},
    };
    for (const Case& c : cases) {
        view.shown.clear();
        preprocessed.clear();
        const OpenOutcome o =
            c.tree == Default ? logic->openDefault(c.name) : logic->openProgram(c.name);
        std::string joined;
        for (const auto& s : view.shown)
            joined += (joined.empty() ? "" : ";") + s;
        EXPECT_EQ(joined, c.view) << c.name;
        EXPECT_EQ(o.check_jog_view ? jogViewText(*o.check_jog_view).toStdString() : "", c.jog)
            << c.name;
        EXPECT_EQ(o.td != nullptr, (c.did & Replaced) != 0) << c.name;
        EXPECT_EQ(o.positionsOffered, (c.did & Offered) != 0) << c.name;
        EXPECT_EQ(o.startLoadingHop, (c.did & Hop) != 0) << c.name;
        // The name follows the latest attempt even when it failed, unlike openFile below, which
        // stays with the last working set that was opened.
        EXPECT_EQ(logic->getfname().toStdString(), c.name);
        EXPECT_EQ(preprocessed.empty(), std::string(c.name) == "teach_data") << c.name;
    }
    // The last good opening owns the stores, whatever was tried after it.
    EXPECT_EQ(logic->openFile(), "teach_data");
    logic->openProgram("gone");
    EXPECT_EQ(logic->openFile(), "teach_data");
}

// Tries an empty text, JSON cut off before its closing brace, and valid JSON whose lists are
// empty. Each has to end as a message on the view and a null td, never as an exception out of
// openProgram.
TEST_F(TeachingLogicTest, BrokenTeachFilesKeepThePreviousWorkingSet) {
    for (const std::string& text : {std::string(), std::string("{\"version\": \"100\""),
                                    std::string("{\"version\":\"100\",\"teach_data\":[],"
                                                "\"frame_offset\":[],\"tool_offset\":[]}")}) {
        controller["pick"] = text;
        view.shown.clear();
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, and the checks below need the result.
        OpenOutcome o;
        ASSERT_NO_THROW(o = logic->openProgram("pick")) << text;
        EXPECT_EQ(o.td, nullptr) << text;
        EXPECT_EQ(o.check_jog_view, JogView::jog_fail);
        // Entry 0 is "loading" and entry 1 the message. The assertion stops the test before the
        // next line could index past the end.
        ASSERT_EQ(view.shown.size(), 2u) << text;
        EXPECT_NE(view.shown[1].find("Exception="), std::string::npos) << view.shown[1];
    }
}

TEST_F(TeachingLogicTest, ReplaceWritesStoresAndReportsAFailedStore) {
    ASSERT_TRUE(logic->openProgram("pick").td);
    auto td = logic->openProgram("pick").td;
    // Gives every element a value that tells its place: element 0 is 1.5 and element 8 is 1.5 * 9
    // = 13.5, the PosX and Jnt1 expected in the file. Elements 6 and 7 are then replaced by whole
    // numbers, for posture and multi-turn.
    PositionList p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = 1.5 * double(i + 1);
    p[6] = 3;
    p[7] = 0x10;
    td->setCurPositionList(p);

    // Declined, and no row chosen.
    view.answer = false;
    EXPECT_FALSE(logic->Replace_select(*td, 2, "Tool 3", "pick [1]*").replaced);
    view.answer = true;
    EXPECT_FALSE(logic->Replace_select(*td, std::nullopt, "Tool 3", "pick [1]*").replaced);
    EXPECT_EQ(view.shown.back(), "error|ERR!|Select Your Data");
    EXPECT_TRUE(stores.empty());

    // Stored at once.
    view.shown.clear();
    // Makes the replaced record the current one; the check of getCurTD_PositionList at the end of
    // this step reads that record.
    td->setCurIndex(2);
    // The row text ends in a star, which the history line and the success message leave out.
    ReplaceOutcome o = logic->Replace_select(*td, 2, "Tool 3", "pick [1]*");
    EXPECT_TRUE(o.replaced && o.stored);
    EXPECT_EQ(o.toolNo, 3);
    EXPECT_EQ(stores, std::vector<std::string>{"pick"});
    EXPECT_EQ(view.shown.back(), "history|2026-12-18 20:10:00|replace [pick] pick [1] Success");
    EXPECT_EQ(o.message, "pick [1] stored in pick\nbackup: pick_20261218_201000");
    const Json written = parseTeachJson(slurp(dir.file("pick")));
    const Json& r = written["teach_data"][2];
    EXPECT_EQ(r["PosX"], 1.5);
    EXPECT_EQ(r["Jnt1"], 13.5);
    EXPECT_EQ(r["PosPosture"], 3);
    EXPECT_EQ(r["ToolNo"], 3);
    EXPECT_EQ(r["DateTime"], "2026-12-18 20:10:00");
    EXPECT_EQ(td->getCurTD_PositionList()[0], 1.5) << "the current record is refreshed";

    // The store fails: the box names file and error; a retry stores again; refusing the
    // retry leaves the local copy changed and says so in the history.
    stores.clear();
    view.shown.clear();
    // The first store fails, the view answers retry once, and the second store succeeds, hence two
    // entries in stores. shown[0] is the question, so the failure box is shown[1].
    storeResults = {false, true};
    view.retries = 1;
    o = logic->Replace_select(*td, 2, "No Tool", "pick [1]");
    EXPECT_TRUE(o.stored);
    EXPECT_EQ(stores.size(), 2u);
    EXPECT_EQ(view.shown[1], "storeFailed|pick|failed while storing the new copy: 451 disk full");

    stores.clear();
    view.shown.clear();
    storeResults = {false};
    view.retries = 0;
    // A value unlike the 1.5 written before, so that finding -7.25 in the local file proves this
    // replace wrote it although its store failed.
    p[0] = -7.25;
    td->setCurPositionList(p);
    o = logic->Replace_select(*td, 2, "No Tool", "pick [1]");
    EXPECT_TRUE(o.replaced);
    EXPECT_FALSE(o.stored);
    EXPECT_EQ(view.shown.back(), "history|2026-12-18 20:10:00|replace [pick] pick [1] Fail");
    EXPECT_EQ(o.message, "") << "no success to report";
    EXPECT_EQ(parseTeachJson(slurp(dir.file("pick")))["teach_data"][2]["PosX"], -7.25)
        << "the local copy keeps the change";
    // A second Replace stores again.
    stores.clear();
    // storeResults is used up by now, so this store succeeds. It must happen even though the local
    // copy already holds these values.
    EXPECT_TRUE(logic->Replace_select(*td, 2, "No Tool", "pick [1]").stored);
    EXPECT_EQ(stores, std::vector<std::string>{"pick"});
}

// The question before a replace shows each member the record's kind shows, old and new
// value, and marks what moved past 10 mm or 5 degrees; YES writes what was shown.
TEST_F(TeachingLogicTest, ReplaceQuestionShowsWhatChanges) {
    auto td = logic->openProgram("pick").td;
    ASSERT_TRUE(td);
    PositionList p{};
    // Record 2 (pick) is at 101, 201, 301, 0, 0, 0, posture 0, multi-turn 0, tool 0.
    const double pose[] = {106.0, 212.0, 301.0, 4.0, 6.0, 359.0};
    // Fills only the six pose values; the elements not set here or just below stay 0 from the
    // initialiser, which is why the posture row reads 0 > 0.
    for (std::size_t i = 0; i < 6; ++i)
        p[i] = pose[i];
    p[7] = 0x10;
    td->setCurPositionList(p);
    td->setCurIndex(2);
    view.answer = false;
    EXPECT_FALSE(logic->Replace_select(*td, 2, "Tool 3", "pick").replaced);
    EXPECT_EQ(view.shown.back(),
              "ask|Question|Are you sure to save Current Position?\npick becomes:");
    EXPECT_EQ(view.changes, (std::vector<std::string>{
                                "PosX 101.000 > 106.000",    // 5 mm
                                "PosY 201.000 > 212.000 !",  // 11 mm
                                "PosZ 301.000 > 301.000",    // unchanged, shown
                                "PosRz 0.000 > 4.000",       // 4 degrees
                                "PosRy 0.000 > 6.000 !",     // 6 degrees
                                "PosRx 0.000 > 359.000",     // 1 degree the short way
                                "PosPosture 0 > 0",
                                "PosMulti 0x000000 > 0x000010 !",
                                "ToolNo 0 > 3 !",
                            }));
    EXPECT_TRUE(stores.empty()) << "declined: nothing stored";

    // The poller moves on while the question is open: what was shown is what is written.
    view.answer = true;
    // Moves the position to 999 before the answer is given. The 106 expected in the file shows
    // that the values are taken before the question and not read again after YES.
    view.whileAsked = [&] {
        p[0] = 999.0;
        td->setCurPositionList(p);
    };
    ASSERT_TRUE(logic->Replace_select(*td, 2, "Tool 3", "pick").stored);
    EXPECT_EQ(parseTeachJson(slurp(dir.file("pick")))["teach_data"][2]["PosX"], 106.0);
}

// One viewer edit of the Python-written fixture: what is saved, and that every other
// member of every record keeps its value.
TEST_F(TeachingLogicTest, ViewerSaveRules) {
    struct Case {
        // The viewer's column: 2 is Description, 5 PosX, 10 PosRx, 11 PosPosture, 12 PosMulti and
        // 13 Jnt1. Edits in columns 3 and 4 are expected to be turned down.
        int column;
        int row;  // the edited record: home 0, pick [0] 1, pick [2] 3, jnt 4
        const char* text;
        const char* member;  // empty: nothing saved
        Json value;
        const char* fileText = nullptr;  // the controller's file, when not the fixture
    };
    // Two records of one display name ("jnt"): an edit of the second changes the second.
    std::string twoJnt = slurp(fixturePath("current_plain.json"));
    // Renames the first "count" record; 7 is the length of that word with its quotes. If the
    // fixture had no such text, find would return npos and replace would throw.
    twoJnt.replace(twoJnt.find("\"count\""), 7, "\"jnt\"");
    // Positions are rounded to three decimals, so 1.23456 becomes 1.235. PosMulti is read as
    // hexadecimal with or without 0x: both spellings give 0xF010, which is 61456. An unchanged
    // number is saved again, while an unchanged description is not. Text that is no number and a
    // row past the end save nothing.
    const Case cases[] = {
        {5, 3, "1.23456", "PosX", 1.235},
        {5, 3, "102.000", "PosX", 102.0},  // unchanged: saved again, new stamp
        {10, 4, "-0.0004", "PosRx", -0.0},
        {13, 4, "45.5", "Jnt1", 45.5},
        {12, 0, "0x00F010", "PosMulti", 0xF010},
        {12, 0, "f010", "PosMulti", 0xF010},
        {11, 0, "3", "PosPosture", 3},
        {2, 0, "\xec\x83\x88 \xec\x9c\x84\xec\xb9\x98", "Description",
         "\xec\x83\x88 \xec\x9c\x84\xec\xb9\x98"},
        {2, 0, "\xed\x99\x88 \xec\x9c\x84\xec\xb9\x98", "", nullptr},  // unchanged text
        {2, 1, "", "", nullptr},  // unchanged (empty) description
        {5, 3, "abc", "", nullptr},
        {12, 0, "0xZZ", "", nullptr},
        {3, 0, "Joint", "", nullptr},
        {4, 0, "2020-01-01 00:00:00", "", nullptr},
        {5, 99, "1.0", "", nullptr},
        {5, 5, "7.5", "PosX", 7.5, twoJnt.c_str()},
        {5, 4, "8.5", "PosX", 8.5, twoJnt.c_str()},
    };
    for (const Case& c : cases) {
        // Set before the opening, because fetch reads the map at that moment; this also discards
        // the edit of the previous case.
        controller["pick"] = c.fileText ? c.fileText : slurp(fixturePath("current_plain.json"));
        const Json original = parseTeachJson(controller["pick"]);
        auto td = logic->openProgram("pick").td;
        ASSERT_TRUE(td);
        stores.clear();
        const std::string before = slurp(dir.file("pick"));
        const ViewerOutcome o =
            logic->ViewerCellSaved(*td, c.column, c.row, QString::fromUtf8(c.text));
        const std::string what =
            "row " + std::to_string(c.row) + " col " + std::to_string(c.column) + " " + c.text;
        EXPECT_EQ(o.saved, *c.member != 0) << what;
        if (!o.saved) {
            // Compared as raw text, so even a rewrite of the same values in another layout would
            // fail.
            EXPECT_EQ(slurp(dir.file("pick")), before) << what;
            EXPECT_TRUE(stores.empty()) << what;
            continue;
        }
        EXPECT_TRUE(o.stored);
        EXPECT_EQ(o.dateTime, "2026-12-18 20:10:00");
        const Json written = parseTeachJson(slurp(dir.file("pick")));
        ASSERT_EQ(written["teach_data"].size(), original["teach_data"].size());
        for (std::size_t r = 0; r < original["teach_data"].size(); ++r) {
            const Json& was = original["teach_data"][r];
            const Json& now = written["teach_data"][r];
            std::string display = was["PositionName"].get<std::string>();
            if (was.contains("Array") && was["Array"].is_number() && was["Array"] != -1)
                display += " [" + std::to_string(was["Array"].get<long long>()) + "]";
            // The position decides and not the name, so with two "jnt" records an edit that landed
            // in the other one fails here.
            const bool edited = int(r) == c.row;
            for (const auto& [key, value] : was.items()) {
                if (edited && key == c.member) {
                    EXPECT_EQ(now[key], c.value) << what;
                    // 102.0 and 102 compare equal as JSON numbers, so the type is checked apart: a
                    // float member must not turn into an integer.
                    if (c.value.is_number_float()) {
                        EXPECT_TRUE(now[key].is_number_float()) << what;
                    }
                } else if (edited && key == "DateTime") {
                    EXPECT_EQ(now[key], "2026-12-18 20:10:00") << what;
                } else if (value.is_number_float() && std::isnan(value.get<double>())) {
                    // Missing; a typed column holds its fill value since loading.
                    if (key == "Array") {
                        // An Array that is NaN in the Python file comes back as -1, the fill value
                        // of its column.
                        EXPECT_EQ(now[key], -1) << what;
                    } else {
                        // NaN is unequal even to itself, so an equality check could never pass
                        // here.
                        EXPECT_TRUE(now[key].is_number_float() &&
                                    std::isnan(now[key].get<double>()))
                            << what << ": " << display << "." << key;
                    }
                } else {
                    EXPECT_EQ(now[key], value) << what << ": " << display << "." << key;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pendant
