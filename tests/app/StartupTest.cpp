#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/Startup.h"
#include "app/Watchers.h"
#include "base/Settings.h"
#include "controller/Robot.h"
#include "motion/MotionState.h"
#include "tests/support/LogCapture.h"
#include "ui/forms/FormLoader.h"

namespace pendant {
namespace {

// ASSERT macros need a function returning void, and a failure here leaves only this helper, not
// the calling test.
void useStagedForms() {
    const char* stage = std::getenv("PENDANT_STAGE_DIR");
    ASSERT_TRUE(stage);
    // Forms and their images are found from the working folder, as installed.
    ASSERT_EQ(::chdir((std::string(stage) + "/exeFiles").c_str()), 0);
    Settings s;
    s.controllerAddress = "127.0.0.1";
    setSettings(s);
}

TEST(AddressCheck, GivesUpAfter181Checks) {
    struct Case {
        int rightAt;  // 0: never
        int checks;
        bool fails;
    } cases[] = {{1, 1, false}, {2, 2, false}, {181, 181, false}, {182, 181, true}, {0, 181, true}};
    for (const auto& c : cases) {
        int reads = 0, pauses = 0;
        std::vector<std::string> told;  // what the wait says, and before which pause
        auto read = [&] {
            return ++reads == c.rightAt ? std::string("127.0.0.1") : std::string("127.0.0.2");
        };
        auto pause = [&](double s) {
            EXPECT_DOUBLE_EQ(s, 0.3);
            ++pauses;
        };
        auto wrong = [&](const std::string& found, const std::string& expected) {
            told.push_back(found + " " + expected + " after " + std::to_string(pauses));
        };
        if (c.fails) {
            try {
                addressCheck(read, "127.0.0.1", pause, wrong);
                ADD_FAILURE() << "no error for " << c.rightAt;
            } catch (const StartupError& e) {
                EXPECT_STREQ(e.what(),
                             "Teaching Pendant's IP address is not correct: the pendant has "
                             "127.0.0.2, not the configured 127.0.0.1 (pendant/address)");
            }
        } else {
            EXPECT_EQ(addressCheck(read, "127.0.0.1", pause, wrong), c.checks);
        }
        EXPECT_EQ(reads, c.checks) << c.rightAt;
        EXPECT_EQ(pauses, c.checks - 1) << c.rightAt;
        // Said at once, before the first pause, and once.
        EXPECT_EQ(told, c.rightAt == 1 ? std::vector<std::string>{}
                                       : std::vector<std::string>{"127.0.0.2 127.0.0.1 after 0"})
            << c.rightAt;
    }
    EXPECT_EQ(addressMismatch("", "127.0.0.123"),
              "the pendant has no address, not the configured 127.0.0.123 (pendant/address)");
}

// The start-up window with a controller that answers on a given attempt.
struct StartupRun {
    // Guards sleeps and opens, which the window's thread changes; the tests read them without it
    // only after exec() has returned.
    std::mutex m;
    std::vector<double> sleeps;
    int opens = 0;
    int answerOn = 1;  // open() succeeds on this call
    bool refuseProbe = false;
    bool versionFails = false;

    // The functions keep a pointer to this object, so it must outlive the window that is given
    // them.
    StartupIo io() {
        StartupIo io;
        io.makeRobot = [] { return std::make_shared<Robot>("127.0.0.1", 1); };
        io.open = [this](Robot&) {
            // Thrown before the counter is raised: a refused probe is not an attempt that may
            // succeed later.
            if (refuseProbe)
                throw RobotOpenError();
            std::lock_guard<std::mutex> l(m);
            // With answerOn at 26, calls 1 to 25 return false and call 26 returns true; the
            // default 1 succeeds at once.
            return ++opens >= answerOn;
        };
        io.versionCheck = [this](const std::function<void(const QString&)>& show) {
            if (versionFails)
                throw std::runtime_error("no TP_version");
            show("Checking Version : 1.0.4.4");
            show("Updating Version : 1.0.4.5");
        };
        io.sleep = [this](double s) {
            std::lock_guard<std::mutex> l(m);
            sleeps.push_back(s);
        };
        return io;
    }
};

QStringList lines(QTextEdit* t) {
    return t->toPlainText().split('\n');
}

TEST(InitWindow, RetriesUntilTheControllerAnswers) {
    useStagedForms();
    StartupRun run;
    run.answerOn = 26;  // the first attempt and 24 retries fail; the 25th retry answers
    // This state is shared by the whole process. Clearing it makes the check at the end prove that
    // this run set it.
    motionState().rb_opened = false;
    test::LogCapture log;
    initWindow w(run.io());
    EXPECT_EQ(w.dialog()->windowTitle(), "KORU Wizard");
    EXPECT_EQ(w.dialog()->size(), QSize(1280, 800));
    EXPECT_EQ(w.textEdit()->geometry(), QRect(780, 100, 480, 260));
    ASSERT_TRUE(w.exec());
    EXPECT_EQ(lines(w.textEdit()),
              (QStringList{"Opening Robot... 127.0.0.1", "Keep Trying to Open Robot..",
                           "Keep Trying to Open Robot..", "Keep Trying to Open Robot..",
                           "Robot is Opened Successfully.", "Checking Version : 1.0.4.4",
                           "Updating Version : 1.0.4.5", "VTP will start soon.. Please Wait!"}));
    EXPECT_EQ(run.opens, 26);
    // The retries are in the log too, not only on the screen.
    for (const char* n : {"(1 attempts)", "(11 attempts)", "(21 attempts)"})
        EXPECT_TRUE(log.has(std::string("command channel to 127.0.0.1:1 did not open ") + n))
            << log.text();
    // Each of the 25 failed attempts is followed by a 1 s sleep. The successful one leads to 5 s,
    // then 1 s after the version check and 3 s before the end.
    std::vector<double> expected(25, 1.0);
    expected.insert(expected.end(), {5.0, 1.0, 3.0});
    EXPECT_EQ(run.sleeps, expected);
    EXPECT_TRUE(motionState().rb_opened.load());
    EXPECT_TRUE(motionState().rb());
}

// A real client on a port where nothing listens: it keeps trying, a line every 10 retries.
TEST(InitWindow, KeepsTryingAControllerThatNeverOpens) {
    useStagedForms();
    std::atomic<int> sleeps{0};
    StartupIo io;
    io.makeRobot = [] { return std::make_shared<Robot>("127.0.0.1", 1); };
    io.sleep = [&](double) {
        // Sleeps return at once here, and the twelfth throws to end an otherwise endless retry
        // loop. Twelve attempts have failed by then, so the "Keep Trying" line has appeared for
        // attempts 1 and 11.
        if (++sleeps == 12)
            throw std::runtime_error("test ends the wait");
    };
    io.versionCheck = [](const std::function<void(const QString&)>&) {};
    initWindow w(io);
    EXPECT_FALSE(w.exec());
    EXPECT_EQ(lines(w.textEdit()),
              (QStringList{"Opening Robot... 127.0.0.1", "Keep Trying to Open Robot..",
                           "Keep Trying to Open Robot..", "test ends the wait"}));
    EXPECT_FALSE(motionState().rb_opened.load());
}

// Closed before the thread is done (Escape), the window opens again: the thread still
// writes to it, and start-up must not go on without the controller.
TEST(InitWindow, ClosedEarlyItWaitsForTheThread) {
    useStagedForms();
    StartupRun run;
    std::atomic<bool> rejected{false};
    StartupIo io = run.io();
    // The recording sleep is kept and called from the new one, so the wait is added to it.
    const auto record = io.sleep;
    io.sleep = [&](double s) {
        record(s);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Holds the thread in its 5 s sleep, the one after a successful open, until the dialog has
        // been rejected. That places the early close before the thread's end; the ten second limit
        // keeps a failing test from hanging.
        while (s == 5.0 && !rejected && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    initWindow w(io);
    // A zero timer fires only once exec() runs the event loop, so the reject meets an open dialog.
    QTimer::singleShot(0, w.dialog(), [&] {
        w.dialog()->reject();
        rejected = true;
    });
    ASSERT_TRUE(w.exec());
    EXPECT_TRUE(rejected.load());
    EXPECT_EQ(lines(w.textEdit()).last(), "VTP will start soon.. Please Wait!");
}

TEST(InitWindow, FailedVersionCheckGoesOn) {
    useStagedForms();
    StartupRun run;
    run.versionFails = true;
    initWindow w(run.io());
    ASSERT_TRUE(w.exec());
    EXPECT_EQ(lines(w.textEdit()),
              (QStringList{"Opening Robot... 127.0.0.1", "Robot is Opened Successfully.",
                           "Fail to Check Version.."}));
    // The 1 s sleep that follows a completed version check is absent, as is the "VTP will start
    // soon" line.
    EXPECT_EQ(run.sleeps, (std::vector<double>{5.0, 3.0}));
}

// The link watch is armed on the start-up window after the tools: a silent link script is
// shown there and waited for; a watch that cannot be armed ends start-up with its reason.
TEST(InitWindow, ArmsTheLinkWatchAfterTheTools) {
    useStagedForms();
    struct Case {
        const char* what;
        bool versionFails;
        bool armFails;
        bool ok;
        QStringList tail;  // after "Robot is Opened Successfully."
    } cases[] = {
        {"silent, then armed",
         false,
         false,
         true,
         {"Checking Version : 1.0.4.4", "Updating Version : 1.0.4.5",
          "Waiting for the link script.. (silent for 10 s)",
          "Waiting for the link script.. (silent for 20 s)", "VTP will start soon.. Please Wait!"}},
        {"armed after a failed version check",
         true,
         false,
         true,
         {"Fail to Check Version..", "Waiting for the link script.. (silent for 10 s)",
          "Waiting for the link script.. (silent for 20 s)"}},
        {"cannot be armed",
         false,
         true,
         false,
         {"Checking Version : 1.0.4.4", "Updating Version : 1.0.4.5", "root login refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartupRun run;
        run.versionFails = c.versionFails;
        StartupIo io = run.io();
        io.armLink = [&c](const std::function<void(const QString&)>& show) {
            if (c.armFails)
                throw std::runtime_error("root login refused");
            show(QString::fromStdString(linkSilenceText(10)));
            show(QString::fromStdString(linkSilenceText(20.2)));
        };
        initWindow w(io);
        EXPECT_EQ(w.exec(), c.ok);
        EXPECT_EQ(w.error(), c.ok ? QString() : QString("root login refused"));
        EXPECT_EQ(
            lines(w.textEdit()),
            QStringList({"Opening Robot... 127.0.0.1", "Robot is Opened Successfully."}) + c.tail);
    }
}

// Unlike an open that returns false, RobotOpenError is not retried: exec() returns false and
// error() holds its text, which is also the last line shown.
TEST(InitWindow, RefusedVersionProbeEndsStartUp) {
    useStagedForms();
    StartupRun run;
    run.refuseProbe = true;
    motionState().rb_opened = false;
    initWindow w(run.io());
    EXPECT_FALSE(w.exec());
    EXPECT_EQ(w.error(), "Error! Unable to open rblib.");
    EXPECT_EQ(lines(w.textEdit()).last(), "Error! Unable to open rblib.");
    EXPECT_FALSE(motionState().rb_opened.load());
}

TEST(TerminateWindow, LoadedHiddenShowsTheReason) {
    useStagedForms();
    TerminateWindow t;
    EXPECT_FALSE(t.dialog()->isVisible());
    EXPECT_TRUE(t.dialog()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(t.dialog()->geometry(), QRect(0, 0, 1280, 800));
    EXPECT_FALSE(t.dialog()->styleSheet().contains("TP_GUI_BG"));  // decoded only once shown
    t.show("Exception : Teaching Pendant's IP address is not correct");
    EXPECT_TRUE(t.dialog()->isVisible());
    EXPECT_TRUE(t.dialog()->styleSheet().contains(
        "QDialog#terminateWindow { background-image: url(../image/Main/TP_GUI_BG.png); }"));
    EXPECT_EQ(t.label()->text(), "Exception : Teaching Pendant's IP address is not correct");
}

TEST(PlatformEnvironment, NoGlIntegrationUnlessOneIsNamed) {
    qunsetenv("QT_XCB_GL_INTEGRATION");
    setPlatformEnvironment();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "none");
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    setPlatformEnvironment();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "xcb_egl");
    qunsetenv("QT_XCB_GL_INTEGRATION");
}

TEST(EntryOptions, Parsed) {
    const char* argv[] = {"pendant", "--config",  "x.ini",    "--terminate-after",
                          "1.5",     "-platform", "offscreen"};
    const EntryOptions o = parseEntryOptions(7, const_cast<char**>(argv));
    EXPECT_EQ(o.config, "x.ini");
    EXPECT_TRUE(o.configGiven);
    EXPECT_DOUBLE_EQ(o.terminateAfter, 1.5);
    EXPECT_FALSE(o.help || o.version);
    const char* none[] = {"pendant"};
    EXPECT_EQ(parseEntryOptions(1, const_cast<char**>(none)).config, "pendant.ini");
    for (const char* flag : {"--help", "-h", "--version"}) {
        const char* one[] = {"pendant", flag};
        const EntryOptions f = parseEntryOptions(2, const_cast<char**>(one));
        EXPECT_EQ(f.help || f.version, true) << flag;
    }
}

TEST(EntryOptions, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--confg", "x.ini"}, "unknown option --confg"},
        {{"-v"}, "unknown option -v"},
        {{"x.ini"}, "unknown option x.ini"},
        {{"--config"}, "--config needs a value"},
        {{"--terminate-after", "soon"}, "--terminate-after takes seconds"},
        {{"--terminate-after", "-1"}, "--terminate-after takes seconds"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"pendant"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        try {
            parseEntryOptions(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pendant
