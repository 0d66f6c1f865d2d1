/*
 * Sends catalogue commands to the controller as JSON over one TCP connection and turns the replies
 * into Results. run() builds the request text, transact() sends it and waits under lock_,
 * readObject() pulls whole objects off the socket through framer_, and chkRes() matches the reply
 * to the command id before run() converts it. When replies may no longer line up with requests,
 * drop() closes the connection but leaves wanted_ set, so a later unbound call reconnects. open()
 * must come first, since no transaction connects while wanted_ is false.
 */
#include "controller/Robot.h"

#include <cstdio>
#include <stdexcept>

#include "base/Log.h"
#include "controller/RobotOperations.h"

namespace pendant {

namespace {

// A peer that half-closes but keeps reading would otherwise make the resend loop spin
// under the lock, sending a relative move again and again.
constexpr int kMaxResends = 3;

void toStdout(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Connection numbers are unique in the process, so that one client's connection is never
// taken for another's.
std::atomic<unsigned> connectionsMade{0};

std::string excerpt(const std::string& text) {
    return text.size() <= 80 ? text : text.substr(0, 80) + "...";
}

}  // namespace

Robot::Robot(std::string host, int port, Timeouts timeouts)
    : host_(std::move(host)), port_(port), timeouts_(timeouts), console_(toStdout) {
    // Called for its check alone: an operation missing from the catalogue throws here, at
    // construction, rather than at the first command that needs it.
    robotOperations();
}

Robot::Robot() : Robot(settings().controllerAddress, settings().commandPort, settings().timeouts) {}

Robot::~Robot() {
    // Destruction can wait on the network, because close() still sends rel_permission over an open
    // connection.
    close();
}

// Reports the wish to be connected, not the socket: it stays true after drop(), and it waits for
// lock_ while a transaction runs.
bool Robot::isOpen() const {
    std::lock_guard<std::mutex> g(lock_);
    return wanted_;
}

bool Robot::open() {
    {
        std::lock_guard<std::mutex> g(lock_);
        if (!conn_.isOpen()) {
            try {
                conn_.open(host_, port_, timeouts_.connect, timeouts_.send, timeouts_.reply);
            } catch (const ConnectionError& e) {
                connectLog_.warn(e.what(), std::string("Robot open: ") + e.what());
                wanted_ = false;
                return false;
            }
            connectLog_.succeeded();
            session_ = ++connectionsMade;
        }
        wanted_ = true;
    }
    // The lock is released by now because transact() takes the same non-recursive mutex. The
    // request is built without linear joints, whose support only this probe's answer tells.
    const Operation& version = robotOperations().version;
    Outcome o;
    try {
        o = transact(version, buildRequest(version, {}, false));
    } catch (const RobotError& e) {
        LOG_WARNING("Robot open: version probe: {}", e.what());
        o.clientFailure = true;
    }
    if (o.clientFailure || !o.results.isArray()) {
        std::lock_guard<std::mutex> g(lock_);
        conn_.close();
        wanted_ = false;
        return false;
    }
    if (!o.results.ok())
        throw RobotOpenError();
    // Element 1 is the major number and element 2 the minor: 0.7 gives false, while 0.8 and 1.0
    // give true. A missing element counts as 0.
    linear_ = o.results.integer(1, 0) >= 1 || o.results.integer(2, 0) >= 8;
    LOG_INFO("Robot version {}.{}, linear joints {}", o.results.integer(1, 0),
             o.results.integer(2, 0), linearJoints());
    return true;
}

void Robot::close() noexcept {
    try {
        {
            std::lock_guard<std::mutex> g(lock_);
            // With no connection there is nothing to release on; going on would make
            // rel_permission() reconnect just to give up a permission.
            if (!conn_.isOpen()) {
                wanted_ = false;
                return;
            }
        }
        try {
            rel_permission();
        } catch (const std::exception& e) {
            // A failed release is only logged, so the socket is closed and wanted_ cleared all the
            // same.
            LOG_WARNING("Robot close: {}", e.what());
        }
        std::lock_guard<std::mutex> g(lock_);
        conn_.close();
        framer_.clear();
        wanted_ = false;
    } catch (...) {
    }
}

Results Robot::run(std::string_view name, const std::vector<Number>& args) {
    const Operation* op = findOperation(name);
    if (!op)
        throw std::invalid_argument("unknown operation " + std::string(name));
    return run(*op, args);
}

Results Robot::run(const Operation& op, const std::vector<Number>& args) {
    return run(op, args, Call{});
}

Results Robot::run(std::string_view name, const std::vector<Number>& args, const Call& call) {
    const Operation* op = findOperation(name);
    if (!op)
        throw std::invalid_argument("unknown operation " + std::string(name));
    return run(*op, args, call);
}

Results Robot::run(const Operation& op, const std::vector<Number>& args, const Call& call) {
    std::string request = buildRequest(op, args, linearJoints());
    if (op.printRequest)
        console_(request);
    Outcome o = transact(op, request, call);
    // A bare false has no elements to convert and goes back as it is; the client's own [false, 99,
    // 1] is an array and does pass through convertReply().
    if (!o.results.isArray())
        return o.results;
    return convertReply(op, std::move(o.results), linearJoints());
}

std::chrono::steady_clock::duration Robot::waitingFor() const {
    const long long at = sentAt_.load();
    if (at == 0)
        return std::chrono::steady_clock::duration::zero();
    return std::chrono::steady_clock::now().time_since_epoch() - std::chrono::nanoseconds(at);
}

void Robot::abandon() noexcept {
    // Works without lock_, which the waiting transaction holds until its reply or time-out; taking
    // it here would block for just the wait this call is meant to cut short.
    if (conn_.shutdownNow())
        LOG_WARNING("Robot: the connection to {}:{} was cut by the pendant", host_, port_);
}

// The caller holds lock_. The framer is emptied with the socket, since half an object from the old
// stream would corrupt the first reply of the next.
void Robot::drop() {
    conn_.close();
    framer_.clear();
}

// The caller holds lock_. A reconnect does not repeat the version probe, so linear_ keeps its
// value from open(); the new session number is what tells bound calls that their connection was
// replaced.
void Robot::ensureConnected() {
    if (conn_.isOpen())
        return;
    if (!wanted_)
        throw ConnectionError("the command channel is not open");
    try {
        conn_.open(host_, port_, timeouts_.connect, timeouts_.send, timeouts_.reply);
    } catch (const ConnectionError& e) {
        connectLog_.warn(e.what(), std::string("Robot reconnect: ") + e.what());
        throw;
    }
    connectLog_.succeeded();
    session_ = ++connectionsMade;
    LOG_INFO("Robot reconnected to {}:{}", host_, port_);
}

Robot::Outcome Robot::transact(const Operation& op, const std::string& request) {
    return transact(op, request, Call{});
}

Robot::Outcome Robot::transact(const Operation& op, const std::string& request, const Call& call) {
    std::lock_guard<std::mutex> g(lock_);
    if (call.session) {
        // Compared under lock_, so the connection cannot be replaced between this check and the
        // send.
        if (!conn_.isOpen() || session_.load() != *call.session)
            throw ConnectionGone("the connection of this call is gone");
    } else {
        ensureConnected();
    }
    // Bytes left over from an earlier transaction belong to no one now.
    framer_.clear();
    if (!conn_.drain()) {
        drop();
        if (call.session)
            throw ConnectionGone("the connection of this call is gone");
        ensureConnected();
    }
    if (call.ranOn)
        *call.ranOn = session_.load();
    // Clears sentAt_ on every way out, exceptions included. Being declared after the lock guard,
    // it is destroyed before the unlock and cannot wipe the time set by the next transaction.
    struct Waiting {
        std::atomic<long long>& at;
        ~Waiting() { at = 0; }
    } waiting{sentAt_};
    bool announced = false;
    for (int attempt = 0;; ++attempt) {
        std::size_t sent = 0;
        try {
            sent = conn_.send(request);
        } catch (const ConnectionError&) {
            drop();
            throw;
        }
        if (sent == 0) {
            console_("tx error");
            drop();
            return {Results::bareFalse(), true};
        }
        // The controller may hold the first part of this request, and the next one would be read
        // as its continuation, so the connection cannot be kept.
        if (sent < request.size()) {
            LOG_WARNING("Robot: command {} only partly sent within {} s", op.id, timeouts_.send);
            drop();
            return {Results::failure(), true};
        }
        if (op.printTxOk)
            console_("tx ok");
        sentAt_ = std::chrono::steady_clock::now().time_since_epoch().count();

        // The socket's own time-out is the configured one, so a call with its own limit, say 0.5
        // s, has even its first read bounded by the deadline instead.
        const bool ownLimit = call.replySeconds > 0;
        Deadline deadline = deadlineAfter(ownLimit ? call.replySeconds : timeouts_.reply);
        std::string received;
        Got got = readObject(deadline, received, !ownLimit);
        if (got == Got::Object)
            return chkRes(op.id, received, deadline);
        if (got == Got::Timeout) {
            LOG_WARNING("Robot: command {} timed out after {} s (no reply)", op.id,
                        ownLimit ? call.replySeconds : timeouts_.reply);
            drop();
            return {Results::failure(), true};
        }
        // The read gave no bytes: the controller closed the stream.
        if (op.resendOnEmpty && attempt < kMaxResends && !call.session) {
            if (!announced)
                console_("buffer is empty!!!!!");
            announced = true;
            continue;
        }
        if (!op.resendOnEmpty)
            console_("chkRes buff is empty");
        LOG_WARNING("Robot: command {}: the controller closed the connection without a reply",
                    op.id);
        drop();
        // A call bound to its connection lost that connection: for a press this is the cut
        // connection, not a failed command (the controller aborts motion with it).
        if (call.session)
            throw ConnectionGone("the controller closed the connection of this call");
        return {Results::failure(), true};
    }
}

// Asks the framer before the socket, so a second reply that shared a read with the first is found
// without waiting. Timeout and Closed leave the connection open for the caller to deal with,
// whereas a framing error, or a close in the middle of an object, drops it and throws.
Robot::Got Robot::readObject(const Deadline& deadline, std::string& out, bool first) {
    for (;;) {
        try {
            if (auto obj = framer_.next()) {
                out = std::move(*obj);
                return Got::Object;
            }
        } catch (const FramingError& e) {
            drop();
            throw ReplyError(e.what());
        }
        char buf[1024];
        std::size_t got = 0;
        Connection::Read r;
        try {
            r = first ? conn_.readFirst(buf, sizeof buf, got)
                      : conn_.read(buf, sizeof buf, got, deadline);
            first = false;
        } catch (const ConnectionError&) {
            drop();
            throw;
        }
        if (r == Connection::Read::Timeout)
            return Got::Timeout;
        if (r == Connection::Read::Closed) {
            if (framer_.partial()) {
                drop();
                throw ConnectionError("the controller closed the connection in a reply");
            }
            return Got::Closed;
        }
        framer_.feed(buf, got);
    }
}

Reply Robot::parse(const std::string& text) {
    Reply reply = readReply(text);
    if (!reply.json) {
        drop();
        throw ReplyError("reply is not valid JSON: " + excerpt(text));
    }
    return reply;
}

// The connection is kept here: the reply was whole and carried the right id, so the stream is
// still in step.
Robot::Outcome Robot::resultsOf(Reply& reply, int id) {
    if (!reply.results) {
        LOG_WARNING("Robot: reply to command {} has no results array", id);
        return {Results::failure(), true};
    }
    return {Results(std::move(*reply.results)), false};
}

// One reply for another command is skipped. For id 19, a reply with cmd 5 followed by one with cmd
// 19 gives the second one's results. The second read shares the first's deadline, so a stray reply
// does not buy a full new wait.
Robot::Outcome Robot::chkRes(int id, const std::string& received, const Deadline& deadline) {
    auto matches = [id](const Reply& reply) { return reply.cmd.is_number() && reply.cmd == id; };
    Reply msg = parse(received);
    if (matches(msg))
        return resultsOf(msg, id);
    std::string second;
    if (readObject(deadline, second) == Got::Object) {
        msg = parse(second);
        if (matches(msg))
            return resultsOf(msg, id);
    }
    // The right reply may still come, after the next request went out, and be taken for
    // that request's when both have the same id (a status poll).
    drop();
    console_("chkRes cmd ID error");
    LOG_WARNING(
        "Robot: command {}: the reply was for another command ({}) and its own did not "
        "follow",
        id, msg.cmd.is_null() ? std::string("no id") : msg.cmd.dump());
    return {Results::failure(), true};
}

}  // namespace pendant
