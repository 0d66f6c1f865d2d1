/*
 * Checks that each typed wrapper method of Robot does the same as Robot::run with the wrapper's
 * name. A table pairs names with type-erased calls, sampleArgs makes arguments to match each
 * arity, and sent reduces a call to its request text and outcome so that the two ways can be
 * compared. A second test reads the source that defines the wrappers and compares the names found
 * there with the table. The last one checks the error for an operation name that does not exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "controller/Robot.h"
#include "controller/RobotOperations.h"
#include "tests/controller/TestServer.h"

namespace pendant {
namespace {

using test::Answer;
using test::TestServer;
using J = nlohmann::json;

// One typed wrapper, callable with its arguments as a list.
struct Wrapper {
    // Also the key for Robot::run and findOperation, so it must be the operation's exact name.
    const char* name;
    // Number of parameters of the method, and so the least number of arguments that call needs.
    std::size_t arity;
    std::function<Results(Robot&, const std::vector<Number>&)> call;
};

template <class... Ps, std::size_t... I>
Results callWith(Robot& rb, Results (Robot::*f)(Ps...), const std::vector<Number>& args,
                 std::index_sequence<I...>) {
    return (rb.*f)(args[I]...);
}

// Deduces the parameter types from the method pointer, which is why the table needs no signatures.
// Parameters with default values count in the arity too, because a method pointer knows nothing of
// defaults. An overloaded method could not be deduced here.
template <class... Ps>
Wrapper wrapper(const char* name, Results (Robot::*f)(Ps...)) {
    // f is captured by value, since the lambda is kept in the table long after this function has
    // returned.
    return {name, sizeof...(Ps), [f](Robot& rb, const std::vector<Number>& args) {
                return callWith(rb, f, args, std::index_sequence_for<Ps...>{});
            }};
}

// Name and method pointer come from the same word, so an entry cannot pair a name with another
// method.
#define W(f) wrapper(#f, &Robot::f)

// Built on the first call and shared from then on. A wrapper added to RobotCommands.cpp needs an
// entry here, or TheTableCoversEveryWrapper fails.
const std::vector<Wrapper>& wrappers() {
    static const std::vector<Wrapper> all = {W(nop),
                                             W(svctrl),
                                             W(plsmove),
                                             W(plsmovex),
                                             W(mtrmove),
                                             W(mtrmovex),
                                             W(jntmove),
                                             W(jntmovex),
                                             W(ptpmove),
                                             W(ptpmovex),
                                             W(cpmove),
                                             W(cpmovex),
                                             W(settool),
                                             W(changetool),
                                             W(asyncm),
                                             W(passm),
                                             W(overlap),
                                             W(overlapx),
                                             W(mark),
                                             W(markx),
                                             W(jmark),
                                             W(jmarkx),
                                             W(ioctrl),
                                             W(zone),
                                             W(j2r),
                                             W(j2rx),
                                             W(r2j),
                                             W(r2jx),
                                             W(syssts),
                                             W(trmove),
                                             W(trmovex),
                                             W(abortm),
                                             W(joinm),
                                             W(slspeed),
                                             W(acq_permission),
                                             W(rel_permission),
                                             W(set_mdo),
                                             W(set_mdox),
                                             W(enable_mdo),
                                             W(disable_mdo),
                                             W(pmark),
                                             W(pmarkx),
                                             W(version),
                                             W(encrst),
                                             W(saveparams),
                                             W(calcplsoffset),
                                             W(set_log_level),
                                             W(fsctrl),
                                             W(ptpplan),
                                             W(ptpplanx),
                                             W(cpplan),
                                             W(cpplanx),
                                             W(ptpplan_w_sp),
                                             W(ptpplanx_w_sp),
                                             W(cpplan_w_sp),
                                             W(cpplanx_w_sp),
                                             W(sysctrl),
                                             W(optcpmove),
                                             W(optcpplan),
                                             W(ptpmove_mt),
                                             W(ptpmovex_mt),
                                             W(mark_mt),
                                             W(markx_mt),
                                             W(j2r_mt),
                                             W(j2rx_mt),
                                             W(r2j_mt),
                                             W(r2jx_mt),
                                             W(ptpplan_mt),
                                             W(ptpplanx_mt),
                                             W(ptpplan_w_sp_mt),
                                             W(ptpplanx_w_sp_mt),
                                             W(jntrmove),
                                             W(jntrmovex),
                                             W(jntrmove_wo_chk),
                                             W(jntrmovex_wo_chk),
                                             W(cprmove),
                                             W(cprmovex),
                                             W(cprplan),
                                             W(cprplanx),
                                             W(cprplan_w_sp),
                                             W(cprplanx_w_sp),
                                             W(suspendm),
                                             W(resumem),
                                             W(getmt),
                                             W(relbrk),
                                             W(clpbrk),
                                             W(arcmove),
                                             W(arcmovex),
                                             W(cirmove),
                                             W(cirmovex),
                                             W(mmark),
                                             W(setvenv),
                                             W(set_frame),
                                             W(change_frame),
                                             W(set_conveyor),
                                             W(update_conveyor_org),
                                             W(enable_capture),
                                             W(read_capture_info),
                                             W(read_encoder),
                                             W(override),
                                             W(set_parameter)};
    return all;
}

#undef W

// Distinct values per position, integers and reals in turn, so that a swapped or dropped
// argument changes the request.
std::vector<Number> sampleArgs(std::size_t n) {
    std::vector<Number> args;
    // Four arguments become 1, 1.25, 3, 3.25. Whole numbers are always odd and the others end in
    // .25, so no two are equal, and the mix shows whether integers and reals keep their kind on
    // the way to the request.
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 2 == 0)
            args.emplace_back(static_cast<int>(i + 1));
        else
            args.emplace_back(static_cast<double>(i) + 0.25);
    }
    return args;
}

// What one call did: the request it sent (empty when none), and the converted reply or what
// it threw.
struct Sent {
    std::string request;
    // The results as JSON text, or "error: " and the message, so that a call that throws can be
    // compared like one that returns.
    std::string outcome;
    bool operator==(const Sent& o) const { return request == o.request && outcome == o.outcome; }
};
// Lets a failed EXPECT_EQ print both sides in readable form.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.request << " -> " << s.outcome;
}

// Finds the request by comparing the server's record before and after the call. That works because
// a single thread uses the client here; if a call sent several requests, the last one would be
// kept.
Sent sent(TestServer& server, const std::function<Results()>& call) {
    const std::size_t before = server.requests().size();
    Sent s;
    try {
        s.outcome = call().json().dump();
    } catch (const std::exception& e) {
        // The exception is kept as text and not passed on, so the request is still looked up for a
        // call that sent something and then failed.
        s.outcome = std::string("error: ") + e.what();
    }
    // The server records a request before it answers, so after a reply the entry is there.
    // requests() returns a copy, hence one call for both the size check and the last element.
    const auto requests = server.requests();
    if (requests.size() > before)
        s.request = requests.back();
    return s;
}

// A reply long enough for every reply form, in controller units, so that the conversions
// show in the results.
J longReply() {
    // Gives [true, 0.125, 0.25, ..., 2.5], 21 elements. Multiples of one eighth are exact in
    // binary, so their text form stays short and stable.
    J r = J::array({true});
    for (int i = 1; i <= 20; ++i)
        r.push_back(i * 0.125);
    return r;
}

TEST(RobotWrappers, EachSendsWhatRunByItsNameSends) {
    // With and without linear joint support (the version probe decides).
    for (const J& version : {J{true, 0, 8}, J{true, 0, 7, 9}}) {
        SCOPED_TRACE(version.dump());
        TestServer server([&](const J& req, int) {
            const int id = req.value("cmd", 0);
            // Echoes the id of the request, so the reply passes the client's id check whichever
            // command is being tried.
            return id == 30 ? Answer::reply(30, version) : Answer::reply(id, longReply());
        });
        Robot rb("127.0.0.1", server.port());
        // Some commands print to the console; the empty hook keeps those lines out of the test
        // output.
        rb.setConsole([](const std::string&) {});
        ASSERT_TRUE(rb.open());
        for (const Wrapper& w : wrappers()) {
            SCOPED_TRACE(w.name);
            const std::vector<Number> args = sampleArgs(w.arity);
            // Both calls go through the same client with the same arguments, so a difference comes
            // from the way of calling and not from the setup.
            const Sent typed = sent(server, [&] { return w.call(rb, args); });
            const Sent byName = sent(server, [&] { return rb.run(w.name, args); });
            // Needed before the comparison: two calls that both failed before sending, with the
            // same error, would otherwise count as equal.
            ASSERT_FALSE(typed.request.empty()) << typed.outcome;
            EXPECT_EQ(typed, byName);
            // Ties the request to the catalogue's id as well, since two ways that agree on a wrong
            // command would pass the comparison above.
            EXPECT_EQ(J::parse(typed.request).value("cmd", 0), findOperation(w.name)->id);
        }
    }
}

// The table holds every wrapper that RobotCommands.cpp defines, so a new one cannot go
// unchecked.
TEST(RobotWrappers, TheTableCoversEveryWrapper) {
    const char* source = std::getenv("PENDANT_SOURCE_DIR");
    // The test needs this variable to name the directory that contains controller/; unset, it
    // fails here instead of building a path from a null pointer.
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/controller/RobotCommands.cpp");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    std::set<std::string> defined;
    // Matches a definition whose return type starts in the first column, such as "Results
    // Robot::nop(", and captures nop. A definition that is indented or has its name on another
    // line would not be found, so that layout has to be kept in the source.
    const std::regex definition(R"(\nResults Robot::(\w+)\()");
    for (std::sregex_iterator it(code.begin(), code.end(), definition), end; it != end; ++it)
        defined.insert((*it)[1]);
    std::set<std::string> tabled;
    for (const Wrapper& w : wrappers())
        tabled.insert(w.name);
    // The set drops repeated names, so a smaller size than the table's means a duplicate entry.
    EXPECT_EQ(tabled.size(), wrappers().size()) << "a wrapper is listed twice";
    // Equality works in both directions: it catches a wrapper missing from the table and an entry
    // whose definition has gone.
    EXPECT_EQ(defined, tabled);
}

TEST(RobotWrappers, AnOperationTheCatalogueLacksFailsWhenResolved) {
    EXPECT_NO_THROW(robotOperations());
    try {
        // Two letters are swapped on purpose. The message must quote the name, so that a misspelt
        // operation can be found from the error alone.
        RobotOperations::need("ptpmvoe");
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "the command catalogue has no operation \"ptpmvoe\"");
    }
}

}  // namespace
}  // namespace pendant
