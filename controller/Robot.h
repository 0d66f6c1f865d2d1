#pragma once

// The command channel client: one TCP connection to the controller's command server, one
// JSON request and one JSON reply per command, every transaction under one lock.
//
// Every operation returns the reply's Results (Results.h): test ok() (element 0) and, when it
// is false, show commandErrorText(r) (ErrorTables.h). Values go in and come back in pendant
// units (mm, degrees, mm/s); the client converts to and from the controller's (m, radians).
//
//   pendant::Robot rb;                       // address, port and time-outs from settings()
//   if (!rb.open()) ...                      // retry later
//   if (rb.acq_permission().ok()) {
//       Results r = rb.ptpmove(100, -50, 300, 90, 0, 180, 5, 1, 40, 0.4, 0.4);
//       if (!r.ok()) show(commandErrorText(r));
//       rb.rel_permission();
//   }
//
// Errors that are not results: ConnectionError (refused, reset, broken, not open: the
// transaction that meets it throws, the next one reconnects), ReplyError (a reply that is not
// JSON), RobotOpenError (the controller refused the version probe), std::invalid_argument
// (wrong argument count, a value that cannot be sent such as NaN).
//
// Time-outs (Timeouts in base/Settings.h; zero or less waits without end): a reply that
// does not arrive in time gives [false, 99, 1] and the connection is dropped, so a late reply
// can never be taken for a later command; so does a reply for another command twice in a
// row. The next transaction connects again. Any thread may
// call any operation; they run one at a time.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FaultLog.h"
#include "base/Settings.h"
#include "controller/Catalogue.h"
#include "controller/Connection.h"
#include "controller/ReplyFramer.h"
#include "controller/ReplyReader.h"
#include "controller/Results.h"

namespace pendant {

class ReplyError : public RobotError {
  public:
    using RobotError::RobotError;
};

// A call bound to one connection found it closed or replaced (nothing was sent), or the
// controller closed it before the reply.
class ConnectionGone : public ConnectionError {
  public:
    using ConnectionError::ConnectionError;
};

class RobotOpenError : public RobotError {
  public:
    RobotOpenError() : RobotError("Error! Unable to open rblib.") {}
};

class Robot {
  public:
    // Console lines ("tx error", "tx ok", the request of nop, ...); standard output unless set.
    using Console = std::function<void(const std::string&)>;

    // No connection is made until open(). Throws std::logic_error when an operation that the
    // client sends by name is missing from the catalogue (RobotOperations.h).
    Robot(std::string host, int port, Timeouts timeouts = Timeouts{});
    // The controller address, command port and time-outs of pendant::settings().
    Robot();
    ~Robot();
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    // Connects when not connected and probes the version (id 30), which sets linear joint
    // support. True when connected and the probe succeeded; false when the connection cannot
    // be made or the probe got no usable reply; throws RobotOpenError when the controller
    // answers the probe with a false success flag.
    bool open();
    // Releases the permission (rel_permission) and closes the connection. Never throws.
    void close() noexcept;
    bool isOpen() const;
    bool linearJoints() const { return linear_.load(std::memory_order_relaxed); }
    // The connection in use (a number no other connection of the process had). The
    // controller's motion permission belongs to one connection: a holder that sees this
    // change has lost it.
    unsigned session() const { return session_.load(); }

    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const Timeouts& timeouts() const { return timeouts_; }
    // Set before the client is shared between threads.
    void setConsole(Console console) { console_ = std::move(console); }

    // Runs one operation of the catalogue with its arguments in pendant units and order.
    Results run(const Operation& op, const std::vector<Number>& args);
    // The same by operation name; throws std::invalid_argument for an unknown name.
    Results run(std::string_view name, const std::vector<Number>& args);

    // How one call goes out, for callers that hold the permission across calls.
    struct Call {
        // Only on this connection (a session() value): never connects or reconnects, and
        // throws ConnectionGone when that connection is closed (also while the reply is
        // awaited) or another replaced it.
        std::optional<unsigned> session;
        // The reply time-out of this call (seconds) instead of the configured one.
        double replySeconds = 0;
        // Set to the connection the request went out on.
        unsigned* ranOn = nullptr;
    };
    Results run(std::string_view name, const std::vector<Number>& args, const Call& call);
    Results run(const Operation& op, const std::vector<Number>& args, const Call& call);

    // How long the request now waiting for its reply has been out; zero while none is.
    std::chrono::steady_clock::duration waitingFor() const;
    // Cuts the connection from any thread, also while a transaction waits on it: that
    // transaction ends as a failure at once and its late reply is never read. The next
    // transaction connects again.
    void abandon() noexcept;

    // --- the catalogue: one operation per command, "x" forms with auxiliary axes or eight
    // joints. Real parameters are sent as reals, Int ones as integers (a real is cut), Raw
    // ones in the caller's form. ---
    // 1
    Results nop();
    // 2
    Results svctrl(Int sw);
    // 3
    Results plsmove(Int p1, Int p2, Int p3, Int p4, Int p5, Int p6, Real spd, Real acct,
                    Real dacct);
    Results plsmovex(Int p1, Int p2, Int p3, Int p4, Int p5, Int p6, Int p7, Int p8, Real spd,
                     Real acct, Real dacct);
    // 4
    Results mtrmove(Real m1, Real m2, Real m3, Real m4, Real m5, Real m6, Real spd, Real acct,
                    Real dacct);
    Results mtrmovex(Real m1, Real m2, Real m3, Real m4, Real m5, Real m6, Real m7, Real m8,
                     Real spd, Real acct, Real dacct);
    // 5
    Results jntmove(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd, Real acct,
                    Real dacct);
    Results jntmovex(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                     Real spd, Real acct, Real dacct);
    // 6
    Results ptpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                    Real spd, Real acct, Real dacct);
    Results ptpmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                     Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct, Real dacct);
    // 7
    Results cpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                   Real spd, Real acct, Real dacct);
    Results cpmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                    Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct, Real dacct);
    // 8
    Results settool(Int tid, Real offx, Real offy, Real offz, Real offrz, Real offry, Real offrx);
    // 9
    Results changetool(Int tid);
    // 10
    Results asyncm(Int sw);
    // 11
    Results passm(Int sw);
    // 12
    Results overlap(Real distance);
    Results overlapx(Real rb = 0.0, Real aux1 = 0.0, Real aux2 = 0.0, Real aux3 = 0.0,
                     Real aux4 = 0.0, Int rbcoord = 1);
    // 13
    Results mark();
    Results markx();
    // 14
    Results jmark();
    Results jmarkx();
    // 15
    Results ioctrl(Raw wordno, Raw dataL, Raw maskL, Raw dataH, Raw maskH);
    // 16
    Results zone(Raw pulse);
    // 17
    Results j2r(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Raw rbcoord);
    Results j2rx(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                 Raw rbcoord);
    // 18
    Results r2j(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord);
    Results r2jx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                 Real aux1, Real aux2, Real aux3, Real aux4);
    // 19
    Results syssts(Int typ);
    // 20
    Results trmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real spd, Real acct,
                   Real dacct);
    Results trmovex(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real aux1, Real aux2,
                    Real aux3, Real aux4, Real spd, Real acct, Real dacct);
    // 21
    Results abortm();
    // 22
    Results joinm();
    // 23
    Results slspeed(Real spd);
    // 24
    Results acq_permission();
    // 25
    Results rel_permission();
    // 26
    Results set_mdo(Int mdoid, Int portno, Int value, Int kind, Real distance);
    Results set_mdox(Int mdoid, Int portno, Int value, Int kind, Real distance, Int ref = 0,
                     Int rbcoord = 1);
    // 27
    Results enable_mdo(Int bitfield);
    // 28
    Results disable_mdo(Int bitfield);
    // 29
    Results pmark(Int sw);
    Results pmarkx(Int sw);
    // 30
    Results version();
    // 31
    Results encrst(Int bitfield);
    // 32
    Results saveparams();
    // 33
    Results calcplsoffset(Int typ, Int bitfield);
    // 34
    Results set_log_level(Int level);
    // 35
    Results fsctrl(Int cmd);
    // 36
    Results ptpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                    Real spd, Real acct, Real dacct);
    Results ptpplanx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                     Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct, Real dacct);
    // 37
    Results cpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                   Real spd, Real acct, Real dacct);
    Results cpplanx(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                    Real aux1, Real aux2, Real aux3, Real aux4, Real spd, Real acct, Real dacct);
    // 38
    Results ptpplan_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                         Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                         Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct);
    Results ptpplanx_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                          Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                          Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2,
                          Int rbcoord2, Real aux12, Real aux22, Real aux32, Real aux42, Real spd,
                          Real acct, Real dacct);
    // 39
    Results cpplan_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                        Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                        Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct);
    Results cpplanx_w_sp(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                         Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2,
                         Real y2, Real z2, Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2,
                         Real aux12, Real aux22, Real aux32, Real aux42, Real spd, Real acct,
                         Real dacct);
    // 40
    Results sysctrl(Int ctrlid, Int arg);
    // 41
    Results optcpmove(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                      Real spd, Real acct, Real dacct);
    // 42
    Results optcpplan(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                      Real spd, Real acct, Real dacct);
    // 43
    Results ptpmove_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Int counter, Raw ikopt, Real spd, Real acct, Real dacct);
    Results ptpmovex_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                        Int counter, Raw ikopt, Real aux1, Real aux2, Real aux3, Real aux4,
                        Real spd, Real acct, Real dacct);
    // 44
    Results mark_mt();
    Results markx_mt();
    // 45
    Results j2r_mt(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Raw rbcoord);
    Results j2rx_mt(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                    Raw rbcoord);
    // 46
    Results r2j_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                   Raw counter, Raw ikopt);
    Results r2jx_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Raw posture, Raw rbcoord,
                    Raw counter, Raw ikopt, Real aux1, Real aux2, Real aux3, Real aux4);
    // 47
    Results ptpplan_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                       Int counter, Int ikopt, Real spd, Real acct, Real dacct);
    Results ptpplanx_mt(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture, Int rbcoord,
                        Int counter, Int ikopt, Real aux1, Real aux2, Real aux3, Real aux4,
                        Real spd, Real acct, Real dacct);
    // 48
    Results ptpplan_w_sp_mt(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                            Int rbcoord1, Int counter1, Int ikopt1, Real x2, Real y2, Real z2,
                            Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2, Int counter2,
                            Int ikopt2, Real spd, Real acct, Real dacct);
    Results ptpplanx_w_sp_mt(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                             Int rbcoord1, Int counter1, Int ikopt1, Real aux11, Real aux21,
                             Real aux31, Real aux41, Real x2, Real y2, Real z2, Real rz2, Real ry2,
                             Real rx2, Int posture2, Int rbcoord2, Int counter2, Int ikopt2,
                             Real aux12, Real aux22, Real aux32, Real aux42, Real spd, Real acct,
                             Real dacct);
    // 49
    Results jntrmove(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd, Real acct,
                     Real dacct);
    Results jntrmovex(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                      Real spd, Real acct, Real dacct);
    // 50
    Results jntrmove_wo_chk(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real spd,
                            Real acct, Real dacct);
    Results jntrmovex_wo_chk(Real j1, Real j2, Real j3, Real j4, Real j5, Real j6, Real j7, Real j8,
                             Real spd, Real acct, Real dacct);
    // 51
    Results cprmove(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real spd, Real acct,
                    Real dacct);
    Results cprmovex(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1,
                     Real daux2, Real daux3, Real daux4, Real spd, Real acct, Real dacct);
    // 52
    Results cprplan(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real spd, Real acct,
                    Real dacct);
    Results cprplanx(Real dx, Real dy, Real dz, Real drz, Real dry, Real drx, Real daux1,
                     Real daux2, Real daux3, Real daux4, Real spd, Real acct, Real dacct);
    // 53
    Results cprplan_w_sp(Real x, Real y, Real z, Real rz, Real ry, Real rx, Int posture,
                         Int rbcoord, Real dx, Real dy, Real dz, Real drz, Real dry, Real drx,
                         Real spd, Real acct, Real dacct);
    Results cprplanx_w_sp(Real x, Real y, Real z, Real rz, Real ry, Real rx, Real aux1, Real aux2,
                          Real aux3, Real aux4, Int posture, Int rbcoord, Real dx, Real dy, Real dz,
                          Real drz, Real dry, Real drx, Real daux1, Real daux2, Real daux3,
                          Real daux4, Real spd, Real acct, Real dacct);
    // 54
    Results suspendm(Real tmout);
    // 55
    Results resumem();
    // 56
    Results getmt(Real bx, Real by, Real bz, Real brz, Real bry, Real brx, Int posture, Int rbcoord,
                  Int multiturn, Raw str_x, Raw str_y, Raw str_z, Raw str_rz, Raw str_ry,
                  Raw str_rx);
    // 57
    Results relbrk(Int bitfield);
    // 58
    Results clpbrk(Int bitfield);
    // 59
    Results arcmove(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                    Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                    Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct, Int ori);
    Results arcmovex(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                     Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2, Real y2,
                     Real z2, Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2, Real aux12,
                     Real aux22, Real aux32, Real aux42, Real spd, Real acct, Real dacct, Int ori);
    // 60
    Results cirmove(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                    Int rbcoord1, Real x2, Real y2, Real z2, Real rz2, Real ry2, Real rx2,
                    Int posture2, Int rbcoord2, Real spd, Real acct, Real dacct, Int ori);
    Results cirmovex(Real x1, Real y1, Real z1, Real rz1, Real ry1, Real rx1, Int posture1,
                     Int rbcoord1, Real aux11, Real aux21, Real aux31, Real aux41, Real x2, Real y2,
                     Real z2, Real rz2, Real ry2, Real rx2, Int posture2, Int rbcoord2, Real aux12,
                     Real aux22, Real aux32, Real aux42, Real spd, Real acct, Real dacct, Int ori);
    // 61
    Results mmark();
    // 62
    Results setvenv(Int venv_type, Real ts, Real te);
    // 63
    Results set_frame(Int id, Int srctype, Int srcno);
    // 64
    Results change_frame(Int id, Real transient_time = 0.001);
    // 65
    Results set_conveyor(Int id, Real flowx, Real flowy, Real flowz, Real resolution, Int port,
                         Int polarity, Int tap);
    // 66
    Results update_conveyor_org(Int id, Int org);
    // 67
    Results enable_capture(Int id, Int sw);
    // 68
    Results read_capture_info(Int id, Int clear);
    // 69
    Results read_encoder(Int id, Int relative);
    // 70
    Results override(Int percent, Int accel = 200);
    // 71
    Results set_parameter(Int bitfield);

  private:
    struct Outcome {
        Results results;
        bool clientFailure = false;  // made by the client, not sent by the controller
    };
    enum class Got { Object, Timeout, Closed };

    Outcome transact(const Operation& op, const std::string& request, const Call& call);
    Outcome transact(const Operation& op, const std::string& request);
    Outcome chkRes(int id, const std::string& received, const Deadline& deadline);
    Outcome resultsOf(Reply& reply, int id);
    Reply parse(const std::string& text);
    // `first`: the reply's first read, bounded by the socket's reply time-out.
    Got readObject(const Deadline& deadline, std::string& out, bool first = false);
    void ensureConnected();
    void drop();

    std::string host_;
    int port_;
    Timeouts timeouts_;
    Console console_;
    std::atomic<bool> linear_{false};
    std::atomic<unsigned> session_{0};
    // Steady-clock nanoseconds of the request waiting for its reply; 0 while none is.
    std::atomic<long long> sentAt_{0};

    mutable std::mutex lock_;  // held for a whole transaction; guards everything below
    Connection conn_;
    ReplyFramer framer_;
    bool wanted_ = false;  // open() succeeded and close() was not called: reconnect on demand
    // Failed connection attempts: the watchers ask every 0.1 s while a controller is away.
    FaultLog connectLog_;
};

}  // namespace pendant
