#pragma once

// The process-wide I/O state: the address map of the model and the last known output
// states. Each value is replaced whole; any thread may read it.

#include <array>
#include <atomic>
#include <string>

namespace pendant {

inline constexpr int kDigitalInputs = 16;
inline constexpr int kDigitalOutputs = 32;
inline constexpr int kArmInputs = 8;
inline constexpr int kArmOutputs = 4;

struct IoState {
    IoState();

    // Last known state of digital output 1..32 and arm output 1..4 (index n - 1), 1 on.
    std::array<std::atomic<int>, kDigitalOutputs> DO_Status{};
    std::array<std::atomic<int>, kArmOutputs> AO_Status{};
    // Addresses of digital output 1..32 and arm output 1..4.
    std::array<std::atomic<int>, kDigitalOutputs> DOArr{};
    std::array<std::atomic<int>, kArmOutputs> AOArr{};
    std::atomic<int> DIStartAddr{0};
    std::atomic<int> DIEndAddr{15};

    // The address map of a model code: HUV keeps its I/O at 512 and 768.
    void match_IOType(const std::string& model);
    // Back to the start values (tests).
    void reset();
};

IoState& ioState();

inline bool isHuv(const std::string& model) {
    return model == "HUV";
}

}  // namespace pendant
