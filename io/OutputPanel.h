#pragma once

// Output operation without widgets: what a touch on an output tile of the teaching page or
// an output button of the I/O page does in toggle and press mode, how both show the
// controller's states, the outputs the controller drives itself, the history line of each
// switching, and the pendant-connection marker. Main thread only; the I/O watcher's reports
// reach it through IoView calls posted to the main thread.
//
// An output held in press mode is a hold-to-run press (controller/Hold.h): however it ends,
// also when the screen stops confirming it, the connection it was switched on goes or the
// controller stops answering, its "0" is written by the thread that ended it, and what the
// screen shows follows on the main thread.

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "controller/Hold.h"
#include "controller/host/SshSession.h"
#include "io/IOSet.h"
#include "io/IoView.h"

namespace pendant {

enum class Look { On, Off, PreviewOff, PreviewOn, Held, Released };
// Where an output is touched: its teaching tile or its I/O page button.
enum class Place { Tile, Button };

struct OutputId {
    bool arm = false;  // arm output 1..4, else digital output 1..32
    int n = 1;
    bool operator<(const OutputId& o) const { return arm != o.arm ? arm < o.arm : n < o.n; }
    bool operator==(const OutputId& o) const { return arm == o.arm && n == o.n; }
    bool operator!=(const OutputId& o) const { return !(*this == o); }
};

class OutputView {
  public:
    virtual ~OutputView() = default;
    virtual void setLook(Place place, OutputId output, Look look) = 0;
    virtual void setInput(int n, bool on) = 0;
    virtual void setArmInput(int n, bool on) = 0;
    // Digital output n's tile and I/O page button.
    virtual void setOutputEnabled(int n, bool enabled) = 0;
    // Digital output n's I/O page label cell and tile label.
    virtual void setOutputLabel(int n, const std::string& text) = 0;
    virtual void setStatus(const std::string& text) = 0;
    virtual void setStatesCurrent(bool current) = 0;
    // "io DO7 ON": stamped with the pendant clock and saved by the view.
    virtual void addHistory(const std::string& entry) = 0;
    // The YES/NO box; true for YES.
    virtual bool ask(const std::string& title, const std::string& text) = 0;
    virtual void message(const std::string& title, const std::string& text) = 0;
    // The tool bar entry actionIOPress: checked with "ON", or unchecked with "OFF".
    virtual void setPressEntry(bool on) = 0;
};

// The controller's shell (root account) for the marker commands; throws when the
// connection fails, not for a command's exit status.
class RemoteShell {
  public:
    virtual ~RemoteShell() = default;
    virtual ExecResult run(const std::string& command) = 0;
};
// A root SSH session to the controller of settings().
std::unique_ptr<RemoteShell> openRootShell();
using ShellOpener = std::function<std::unique_ptr<RemoteShell>()>;

inline constexpr const char* kPendantMarker = "/tmp/teach_pendant";

// Output k (1..32) to the function index that drives it (0..7), or -1; from the addresses
// 16 to 47 (output address - 15), the later function winning.
std::array<int, 32> assignedOutputMap(const std::array<long long, 8>& addresses);
// Outputs 1, 2, 3 and 6 are on only while touched in press mode.
bool pressOutput(OutputId o);
// "DOUT 4 ON", "AOUT 3 ON" (arm tile), "Arm OUT 3 ON" (arm button).
std::string outputText(Place place, OutputId o, bool on);
// The teaching page's output page after Up or Down: 0..3 digital pages, 4 arm outputs.
int nextOutputPage(int page, bool huv, bool down);

// How the held output's press is watched.
struct OutputHoldOptions {
    // The command channel the press runs on; unset, only the confirmations are watched.
    Hold::Channel channel;
    // Runs a change of the screen on the main thread (at once when unset).
    std::function<void(std::function<void()>)> post;
    // Starts the hold's watch thread.
    bool thread = true;
};

class OutputPanel : public IoView {
  public:
    // `io` writes the outputs (the main window's IOSet); `pressMode` tells press mode.
    OutputPanel(IOSet& io, OutputView& view, std::function<bool()> pressMode,
                ShellOpener shell = {}, OutputHoldOptions hold = {});
    ~OutputPanel() override;

    void clicked(Place place, OutputId o);
    void pressed(Place place, OutputId o);
    void released(Place place, OutputId o);
    // The press of the held output is over, whatever ended it: it goes back to "0".
    void pressLost(PressEnd why = PressEnd::Failed);
    // The screen still holds the output.
    void confirmPress();
    // An output held now, and held outputs whose "0" could not be written yet.
    bool holding() const;
    std::optional<OutputId> heldOutput() const;
    bool releasePending() const { return !pending_.empty(); }
    // Writes "0" again to each output whose release failed.
    void retryReleases();
    const Hold& hold() const { return hold_; }

    // The output's last reported state, 1 on.
    int outputStatus(OutputId o) const { return status(o); }

    // The I/O watcher's reports, on the main thread.
    void inputChanged(int n, bool on) override;
    void armInputChanged(int n, bool on) override;
    void update_DO(const std::string& text) override { update_DO_triggered(text); }
    void update_AO(const std::string& text) override { update_AO_triggered(text); }
    void assignedOutputs(const std::array<long long, 8>& addresses) override;
    void statesCurrent(bool current) override;

    void update_DO_triggered(const std::string& text);
    void update_AO_triggered(const std::string& text);
    void set_text_assigned_output_triggered(int output, int function);
    void clear_text_assigned_output();

    // The tool bar entry: asks, then sets or removes the marker on the controller.
    void Action_IOPress(bool& check_pendant_connection);

    void set_IOHistory(const std::string& name, const std::string& mode);

  private:
    struct Written {
        bool ok = false;
        bool known = true;  // false: no reply, the output may or may not have switched
        std::string error;  // the status text of a failed write
    };
    int status(OutputId o) const;
    void setStatus(OutputId o, int value);
    void showState(OutputId o, bool on);
    // Writes "1" or "0" (any thread: the channel and the log only).
    Written writeBit(Place place, OutputId o, bool on) const;
    // The same, saying why in the status label when the controller did not take it.
    bool write(Place place, OutputId o, bool on, bool& known);
    // The stop of the held output's press `number`: "0", from the thread that ended it.
    void stopHeld(unsigned long long number);
    // What the screen shows once its "0" went out (main thread).
    void showReleased(OutputId o, Place place, const Written& w);
    void toggle(Place place, OutputId o);

    IOSet& io_;
    OutputView& view_;
    std::function<bool()> pressMode_;
    ShellOpener shell_;
    std::string lastDO_ = std::string(32, '0');
    std::string lastAO_ = "0000";
    std::array<int, 32> assigned_;
    bool assignedKnown_ = false;
    std::set<OutputId> pending_;
    std::array<Place, 32> pendingAt_{};
    bool current_ = true;
    std::function<void(std::function<void()>)> post_;
    mutable std::mutex heldMutex_;
    struct Held {
        OutputId output;
        Place place = Place::Tile;
        unsigned long long number = 0;  // the hold's press
    };
    std::optional<Held> held_;  // under heldMutex_
    Hold::Channel channel_;
    // Last: its watch thread ends before the rest goes.
    Hold hold_;
};

}  // namespace pendant
