#pragma once

// The process-wide motion state: single values with one writer each, read by every thread
// without locks. The channel and the texts are replaced whole; a reader takes a copy.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controller/StatusLine.h"

namespace pendant {

class Robot;

inline constexpr int MODE_IDLE = 0;
inline constexpr int MODE_JOG = 1;
inline constexpr int MODE_JNTMOVE = 0;
inline constexpr int MODE_CPMOVE = 1;
inline constexpr int MOVETO_HND = 0;
inline constexpr int MOVETO_LIN = 1;
inline constexpr int MOVETO_PTP = 2;
inline constexpr int JOG_FIRST = 0;
inline constexpr int JOG_MID = 1;
inline constexpr double MOVE_CP_SPD = 100;
inline constexpr double JNT_SPD = 5;
inline constexpr double JOG_CP_SPD = 50;
inline constexpr double JOG_CP_SPD_ROT = 0.05;
inline constexpr double MOVE_POSE_SPD = 40.0;

// The current position (PositionRecord) as the state poller last read it.

class MotionState {
  public:
    // The one command channel client, or null.
    std::shared_ptr<Robot> rb() const { return std::atomic_load(&rb_); }
    void setRb(std::shared_ptr<Robot> r) { std::atomic_store(&rb_, std::move(r)); }
    // Clears `rb` without ending the client: its destructor would release the permission,
    // a request on a link that is gone, and a thread may still be inside a call on it.
    void retireRb() {
        auto old = std::atomic_exchange(&rb_, std::shared_ptr<Robot>());
        std::lock_guard<std::mutex> lock(mutex_);
        if (old)
            retired_.push_back(std::move(old));
    }

    // Model code ("KTE", "RQMNU", ...); empty is none.
    std::string modelname() const { return text(modelname_); }
    void setModelname(const std::string& m) { setText(modelname_, m); }

    // Replaced whole each poll cycle; null before the first one.
    std::shared_ptr<const PositionRecord> position() const { return std::atomic_load(&position_); }
    void setPosition(const PositionRecord& p) {
        std::atomic_store(&position_, std::make_shared<const PositionRecord>(p));
    }

    std::string stsmsg() const { return text(stsmsg_); }
    void setStsmsg(const std::string& m) { setText(stsmsg_, m); }

    std::atomic<bool> rb_opened{false};
    std::atomic<bool> use_aux{false};
    std::atomic<int> num_axes{0};
    std::atomic<bool> tp_jog_setting{false};
    // The command connection (Robot::session) the jog set-up ran on; 0 before it ran.
    std::atomic<unsigned> jog_set_up_session{0};
    std::atomic<double> xyz_val{2.0};
    std::atomic<double> rot_val{0.5};
    std::atomic<double> jnt_val{0.2};
    std::atomic<bool> flag_stsmsg{false};
    // Alarm flags: true means the alarm is absent.
    std::atomic<bool> ret_singular{true};
    std::atomic<bool> near_singular{true};
    std::atomic<bool> ret_spdlimit{true};
    std::atomic<bool> ret_anglimit{true};
    std::atomic<bool> ret_moving{false};
    std::atomic<bool> ret_jnt_moving{false};
    std::atomic<bool> pitch_disabled{false};

  private:
    std::string text(const std::string& t) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return t;
    }
    void setText(std::string& t, const std::string& v) {
        std::lock_guard<std::mutex> lock(mutex_);
        t = v;
    }

    std::shared_ptr<Robot> rb_;
    std::shared_ptr<const PositionRecord> position_;
    std::vector<std::shared_ptr<Robot>> retired_;
    mutable std::mutex mutex_;
    std::string modelname_;
    std::string stsmsg_;
};

// The one instance of the process.
MotionState& motionState();

}  // namespace pendant
