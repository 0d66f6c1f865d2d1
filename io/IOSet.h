#pragma once

// The controller's digital and arm I/O over the command channel's `ioctrl`: reading and
// writing I/O words by address, and the refresh that the I/O watcher runs once a second.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "io/IoView.h"

namespace pendant {

class Results;
class Robot;

// One `ioctrl` exchange: word, data low, mask low, data high, mask high.
using IoChannel = std::function<Results(long long, long long, long long, long long, long long)>;
// The command channel is gone: cleared by the link watcher on the way out of the program.
class NoCommandChannel : public std::runtime_error {
  public:
    NoCommandChannel() : std::runtime_error("no command channel") {}
};

// `ioctrl` on the client that `rb` gives at each call; throws NoCommandChannel when there is
// none.
IoChannel robotIoChannel(std::function<std::shared_ptr<Robot>()> rb);

// A read that gave no usable I/O word: refused, or a reply not of the form
// [true, low, high] with both halves 32-bit unsigned integers.
class IoReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The names of the controller functions that can drive an output, in status line order.
inline constexpr std::array<const char*, 8> assigned_output = {
    "running", "svon", "emo", "hw_err", "sw_err", "abs_lost", "in_pause", "error"};

struct ParsedData {
    bool ok = false;
    std::string data;  // the text with unknown characters replaced by "*"
    std::string bits;  // data bits, one character per character of `data`
    std::string mask;  // mask bits: 0 writes the bit, 1 leaves it
};

// The ioctrl parameters of one write.
struct IoWrite {
    long long word = 0, dataL = 0, maskL = 0, dataH = 0, maskH = 0;
};

class IOSet {
  public:
    // `view` receives the refresh's results; the button-side instance has none.
    explicit IOSet(IoChannel channel, IoView* view = nullptr);

    // Model code: the main window's is set by model identification, the watcher's every
    // cycle from the poller. Used on one thread each.
    std::string model;

    // 64 characters, character 63 - k is bit k of the word's low half. Throws IoReadError
    // for a refusal or a malformed reply, and what the channel throws.
    std::string rcvd(long long word);
    std::string din(int address);
    // From `last` down to `first` (the first address is the last character); both in one word.
    std::string din(int first, int last);
    // Writes the bits of `data` so that its last character lands on `address`. Returns the
    // reply, or none when the text is refused (nothing sent).
    Results dout(int address, const std::string& data);

    static ParsedData pars(const std::string& data);
    static std::string repl(const std::string& text, const std::string& replacement, std::size_t n);
    static std::string i2bs(unsigned long long value);
    // The ioctrl parameters of dout, or nothing for a refused text.
    static std::optional<IoWrite> doutRequest(int address, const std::string& data);

    // The main window's model setting of the process-wide address map.
    void match_IOType();

    // Refresh operations (the I/O watcher's thread). check_DI throws what rcvd throws and
    // leaves the last reading in place.
    bool check_DI(double pause);
    void check_AI(long long armWord);
    void check_DO(long long digitalWord);
    void check_AO(long long armWord);
    void disable_assigned_output(const std::array<long long, 8>& addresses);

    // The output state texts of the status line words.
    static std::string doStateText(const std::string& model, long long digitalWord);
    static std::string aoStateText(long long armWord);

    // Pause between posted input changes (seconds); the watcher's sleep by default.
    std::function<void(double)> sleep;

  private:
    IoChannel channel_;
    IoView* view_;
    std::optional<std::string> lastDI_;
    std::optional<unsigned> lastAI_;
    std::string last_DOChkArr = std::string(32, '0');
    std::string last_AOChkArr = "0000";
};

}  // namespace pendant
