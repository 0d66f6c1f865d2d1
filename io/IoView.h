#pragma once

#include <array>
#include <string>

namespace pendant {

// What the I/O watcher's refresh reports. Called on the watcher's thread: an implementation
// that touches widgets posts each call to the main thread, in order.
class IoView {
  public:
    virtual ~IoView() = default;
    // Digital input 1..16 or arm input 1..8 read `on`; only changed ones after the first read.
    virtual void inputChanged(int n, bool on) = 0;
    virtual void armInputChanged(int n, bool on) = 0;
    // A new output state text (16 characters, 32 on HUV; character n - 1 is output n) and
    // arm output state text (character 3 is arm output 1).
    virtual void update_DO(const std::string& text) = 0;
    virtual void update_AO(const std::string& text) = 0;
    // The controller's output addresses of its eight functions ("running" .. "error").
    virtual void assignedOutputs(const std::array<long long, 8>& addresses) = 0;
    // False while the states shown can no longer be taken as the controller's.
    virtual void statesCurrent(bool current) = 0;
};

}  // namespace pendant
