/*
 * Checks which signal TriggerSignal::run raises for each combination of arguments, and on which
 * thread and when the slots run. shapes() is the shared table of calls with their expected
 * emission, and a Recorder listens to five signals at once, so a wrong or additional emission
 * shows up as well. One test raises on the main thread and expects the slot to have finished when
 * run returns. The other raises on a worker thread and expects nothing until the main thread
 * processes its events.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/GuiTest.h"
#include "ui/kit/TriggerSignal.h"

namespace pendant {
namespace {

// Records every emission as "signal:args" and the thread each slot ran on. The slots
// belong to an object of the main thread, as every real receiver does.
struct Recorder {
    // note captures this and is copied into every slot, so the Recorder has to stay at one address
    // while connected. Passing context as the receiver makes Qt run the slots on the thread that
    // built the Recorder: directly for a signal raised there, queued for one from another thread.
    explicit Recorder(TriggerSignal& t) {
        auto note = [this](QString line) {
            lines.push_back(line);
            onMain.push_back(QThread::currentThread() == qApp->thread());
        };
        QObject::connect(&t, &TriggerSignal::triggered, &context, [note] { note("none"); });
        QObject::connect(&t, &TriggerSignal::triggered_str, &context,
                         [note](const QString& a) { note("str:" + a); });
        QObject::connect(&t, &TriggerSignal::triggered_int_int, &context, [note](int a, int b) {
            note(QStringLiteral("int_int:%1,%2").arg(a).arg(b));
        });
        QObject::connect(
            &t, &TriggerSignal::triggered_str_str, &context,
            [note](const QString& a, const QString& b) { note("str_str:" + a + "," + b); });
        QObject::connect(&t, &TriggerSignal::triggered_tuple, &context,
                         [note](const QVariantList& r) {
                             QStringList parts;
                             for (const QVariant& v : r)
                                 parts << v.toString();
                             note("tuple:" + parts.join(','));
                         });
    }
    QObject context;
    std::vector<QString> lines;
    std::vector<bool> onMain;
};

// One call of run together with the line a Recorder should note for it.
struct Shape {
    const char* name;
    std::function<void(TriggerSignal&)> raise;
    QString expected;  // empty: nothing may be emitted
};

const std::vector<Shape>& shapes() {
    // Built once, at the first call. The rows with an empty expectation include truth values,
    // characters and reals next to an integer: C++ would convert them to int silently, yet run
    // must emit nothing. A long, in contrast, is accepted as an integer.
    static const std::vector<Shape> all = {
        {"nothing", [](TriggerSignal& t) { t.run(); }, "none"},
        {"one QString", [](TriggerSignal& t) { t.run(QStringLiteral("KTE4C06")); }, "str:KTE4C06"},
        {"one literal", [](TriggerSignal& t) { t.run("RQMNU"); }, "str:RQMNU"},
        {"one std::string", [](TriggerSignal& t) { t.run(std::string("x y")); }, "str:x y"},
        {"one record",
         [](TriggerSignal& t) {
             t.run(TriggerSignal::Record{1, QStringLiteral("a"), 2.5});
         },
         "tuple:1,a,2.5"},
        {"two integers", [](TriggerSignal& t) { t.run(3, 17); }, "int_int:3,17"},
        {"two longs", [](TriggerSignal& t) { t.run(3L, -1L); }, "int_int:3,-1"},
        {"two texts", [](TriggerSignal& t) { t.run("ERR!", QStringLiteral("Failed")); },
         "str_str:ERR!,Failed"},
        {"one integer", [](TriggerSignal& t) { t.run(5); }, ""},
        {"one real", [](TriggerSignal& t) { t.run(5.0); }, ""},
        {"one truth value", [](TriggerSignal& t) { t.run(true); }, ""},
        {"text and integer", [](TriggerSignal& t) { t.run("a", 1); }, ""},
        {"integer and text", [](TriggerSignal& t) { t.run(1, "a"); }, ""},
        {"second without first", [](TriggerSignal& t) { t.run(nullptr, "a"); }, ""},
        {"truth value for an integer", [](TriggerSignal& t) { t.run(true, 1); }, ""},
        {"integer and truth value", [](TriggerSignal& t) { t.run(1, false); }, ""},
        {"character for an integer", [](TriggerSignal& t) { t.run('a', 1); }, ""},
        {"real for an integer", [](TriggerSignal& t) { t.run(1.5, 2); }, ""},
        {"record and text", [](TriggerSignal& t) { t.run(TriggerSignal::Record{1}, "a"); }, ""},
    };
    return all;
}

class TriggerSignalTest : public ::testing::Test {
  protected:
    // Runs before the first test, since the Recorder asks qApp for its thread and processEvents
    // needs the application object.
    static void SetUpTestSuite() { test::app(); }
};

TEST_F(TriggerSignalTest, MainThreadRunsTheSlotInsideRun) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        // A new pair for every row, so that lines holds only this row's emissions.
        TriggerSignal t;
        Recorder r(t);
        s.raise(t);
        if (s.expected.isEmpty()) {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(r.lines.empty()) << r.lines.front().toStdString();
        } else {
            ASSERT_EQ(r.lines.size(), 1u);
            EXPECT_EQ(r.lines[0], s.expected);
            EXPECT_TRUE(r.onMain[0]);
        }
    }
}

TEST_F(TriggerSignalTest, WorkerThreadQueuesToTheMainThreadInRaisingOrder) {
    TriggerSignal t;
    Recorder r(t);
    std::vector<QString> expected;
    for (const Shape& s : shapes())
        if (!s.expected.isEmpty())
            expected.push_back(s.expected);

    // Three rounds over the whole table, including the rows that must stay silent, so a mix-up of
    // order between different signals would show.
    std::thread worker([&t] {
        for (int round = 0; round < 3; ++round)
            for (const Shape& s : shapes())
                s.raise(t);
    });
    // All raising is over after the join, so the emptiness check below does not race with the
    // worker.
    worker.join();
    // The worker does not wait for the slots: nothing has run before the main loop turns.
    EXPECT_TRUE(r.lines.empty());
    // Delivers the queued calls. They share one receiver, context, and Qt hands its events over in
    // the order they were posted, so lines must equal three copies of expected.
    QCoreApplication::processEvents();

    std::vector<QString> all;
    for (int round = 0; round < 3; ++round)
        all.insert(all.end(), expected.begin(), expected.end());
    EXPECT_EQ(r.lines, all);
    for (bool main : r.onMain)
        EXPECT_TRUE(main);
}

}  // namespace
}  // namespace pendant
