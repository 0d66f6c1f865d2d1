#pragma once

#include <atomic>
#include <cstdint>

namespace pendant {

// Which press acts on the controller's motion queue: at most one of the jog, the moves and
// the path check, moved by named transitions only. Each state belongs to the press it began
// with, so the motion thread, finding a press over, clears only that press's state and never
// the state of one that began meanwhile.
enum class Motion { None, Jog, Step, Move, Cycle, PathStep };

class Interlock {
  public:
    struct Ticket {
        Motion motion = Motion::None;
        unsigned long long press = 0;  // the number of the press (Hold::begin()) it belongs to
    };
    Motion current() const { return ticket().motion; }
    Ticket ticket() const { return unpack(w_.load()); }
    void jogPressed(unsigned long long press = 0) { set(Motion::Jog, press); }
    void stepPressed(unsigned long long press = 0) { set(Motion::Step, press); }
    void movePressed(unsigned long long press = 0) { set(Motion::Move, press); }
    void pathArmed() { set(Motion::None, 0); }
    void cycleHeld(unsigned long long press = 0) { set(Motion::Cycle, press); }
    void pathStepHeld(unsigned long long press = 0) { set(Motion::PathStep, press); }
    // The press of `m` is over (released, lost, done): nothing acts until the next one.
    void finished(Motion m) {
        std::uint64_t w = w_.load();
        while (unpack(w).motion == m && !w_.compare_exchange_weak(w, pack({Motion::None, 0}))) {
        }
    }
    // The press of `t` is over: unless another press set the interlock since.
    void finished(const Ticket& t) {
        std::uint64_t expected = pack(t);
        w_.compare_exchange_strong(expected, pack({Motion::None, 0}));
    }
    void disarmed() { set(Motion::None, 0); }

  private:
    static std::uint64_t pack(const Ticket& t) {
        return (t.press << 3) | static_cast<std::uint64_t>(t.motion);
    }
    static Ticket unpack(std::uint64_t w) { return {static_cast<Motion>(w & 7u), w >> 3}; }
    void set(Motion m, unsigned long long press) { w_ = pack({m, press}); }
    std::atomic<std::uint64_t> w_{0};
};

}  // namespace pendant
