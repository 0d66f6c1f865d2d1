#pragma once

// The encoder reset wizard's steps, without widgets: joint choice, servo off and encoder
// reset, the servo-on watch, the confirming servo off, and the pulse offsets.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace pendant {

class Robot;

class EncoderView {
  public:
    virtual ~EncoderView() = default;
    virtual void frameHeight(int height) = 0;
    // svoffLbl, svonLbl, svoffLbl2, resultLbl, resultLbl2 with the success or failure look.
    virtual void label(const std::string& name, const std::string& text, bool ok) = 0;
    virtual void targetOKEnabled(bool on) = 0;
    virtual void targetsDisabled() = 0;  // targetJ1Btn to targetJ8Btn and targetOKBtn
    virtual void adjustDisabled() = 0;
    // The pass is over, finished (`ok`) or failed: the way back (encCloseBtn) is offered.
    virtual void passOver(bool ok) = 0;
    // A box titled "Encoder Resetter"; called from the watch thread too.
    virtual void popup(const std::string& text) = 0;
    // finish_check_svon: from the watch thread; finish() is to run on the main thread.
    virtual void finishCheckSvon() = 0;
    // The watch could not read the servo state (from the watch thread); watchFailed() is to
    // run on the main thread.
    virtual void watchFailed() = 0;
};

struct EncoderIo {
    // Waits on the main thread, keeping the screen responsive (seconds).
    std::function<void(double)> wait;
    // Waits on the watch thread (seconds).
    std::function<void(double)> sleep;
    // Starts the servo-on watch; by default a detached worker thread.
    std::function<void(std::function<void()>)> startThread;
};

class EncoderResetLogic : public std::enable_shared_from_this<EncoderResetLogic> {
  public:
    static constexpr int kServoWord = 128;
    static constexpr int kMaxServoOnQueries = 10;

    EncoderResetLogic(std::shared_ptr<Robot> rb, std::shared_ptr<EncoderView> view,
                      EncoderIo io = {});

    // The joints the robot has (its axis count from the status line; out of 1 to 8, all
    // eight): the others are not offered and their bits are cleared while the choice is
    // open. Returns how many are offered.
    int offerJoints(int axes);
    // Joint n (1 to 8) clicked: flips its bit when the joint is offered; targetOKBtn follows
    // the mask.
    int toggleJoint(int n);
    int mask() const { return mask_; }
    bool over() const { return over_; }
    // targetOKBtn after Yes: servo off, its check, encrst, the watch. Disables the choice.
    void start();
    // finish_check_svon, on the main thread.
    void finish();
    // The servo-on watch gave up (main thread): the pass is over.
    void watchFailed();
    // adjustOKBtn after Yes: 0 finished, 1 calcplsoffset refused, 2 saveparams refused,
    // 3 invalid hardware definition (3/22).
    int adjust();

    // 0 servo off, 1 on, 2 query failed.
    int servoState();
    bool servoOff();
    bool servoOffCheck();

  private:
    std::shared_ptr<Robot> rb_;
    std::shared_ptr<EncoderView> view_;
    EncoderIo io_;
    void endPass(bool ok);

    int mask_ = 0;
    int offered_ = 8;
    bool started_ = false;
    bool watchStarted_ = false;
    std::atomic<bool> over_{false};
};

}  // namespace pendant
