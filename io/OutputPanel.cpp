#include "io/OutputPanel.h"

#include <QtGlobal>
#include <stdexcept>

#include "base/Log.h"
#include "base/Settings.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"
#include "controller/host/ShellQuote.h"
#include "io/IoState.h"

namespace pendant {

namespace {

class SshShell : public RemoteShell {
  public:
    SshShell() { ssh_.connect(SshEndpoint::root(settings())); }
    ~SshShell() override { ssh_.disconnect(); }
    ExecResult run(const std::string& command) override { return ssh_.exec(command); }

  private:
    SshSession ssh_;
};

std::string outputName(OutputId o) {
    return (o.arm ? "AO" : "DO") + std::to_string(o.n);
}

std::string normalLabel(int n) {
    return "OUT " + std::to_string(n);
}

}  // namespace

std::unique_ptr<RemoteShell> openRootShell() {
    return std::make_unique<SshShell>();
}

// Index k - 1 holds the function that drives output k, or -1 for none: 18 in second place makes
// entry 2 equal to 1, so output 3 belongs to "svon". Addresses outside 16 to 47 are skipped, and
// of two functions with one address the later wins.
std::array<int, 32> assignedOutputMap(const std::array<long long, 8>& addresses) {
    std::array<int, 32> map;
    map.fill(-1);
    for (int i = 0; i < 8; ++i) {
        const long long a = addresses[static_cast<std::size_t>(i)];
        if (a >= 16 && a <= 47)
            map[static_cast<std::size_t>(a - 16)] = i;
    }
    return map;
}

bool pressOutput(OutputId o) {
    return !o.arm && (o.n == 1 || o.n == 2 || o.n == 3 || o.n == 6);
}

std::string outputText(Place place, OutputId o, bool on) {
    std::string head;
    if (!o.arm)
        head = "DOUT ";
    else
        head = place == Place::Tile ? "AOUT " : "Arm OUT ";
    return head + std::to_string(o.n) + (on ? " ON" : " OFF");
}

// HUV steps through pages 0 to 4; other models skip 2 and 3, so down goes 0, 1, 4 and up goes 4,
// 1, 0. At either end the page stays put.
int nextOutputPage(int page, bool huv, bool down) {
    if (down) {
        if (page >= 4)
            return 4;
        if (huv)
            return page + 1;
        return page == 0 ? 1 : 4;
    }
    if (page <= 0)
        return 0;
    if (huv)
        return page - 1;
    return page == 4 ? 1 : 0;
}

OutputPanel::OutputPanel(IOSet& io, OutputView& view, std::function<bool()> pressMode,
                         ShellOpener shell, OutputHoldOptions hold)
    : io_(io),
      view_(view),
      pressMode_(std::move(pressMode)),
      shell_(std::move(shell)),
      post_(std::move(hold.post)),
      channel_(hold.channel),
      hold_([this](PressEnd, unsigned long long n) { stopHeld(n); }, hold.channel, hold.thread) {
    assigned_.fill(-1);
    if (!shell_)
        shell_ = openRootShell;
    if (!post_)
        post_ = [](std::function<void()> f) { f(); };
}

OutputPanel::~OutputPanel() {
    hold_.end(PressEnd::WindowClosed);
}

int OutputPanel::status(OutputId o) const {
    const IoState& s = ioState();
    return o.arm ? s.AO_Status[static_cast<std::size_t>(o.n - 1)].load()
                 : s.DO_Status[static_cast<std::size_t>(o.n - 1)].load();
}

void OutputPanel::setStatus(OutputId o, int value) {
    IoState& s = ioState();
    if (o.arm)
        s.AO_Status[static_cast<std::size_t>(o.n - 1)] = value;
    else
        s.DO_Status[static_cast<std::size_t>(o.n - 1)] = value;
}

void OutputPanel::showState(OutputId o, bool on) {
    setStatus(o, on ? 1 : 0);
    view_.setLook(Place::Tile, o, on ? Look::On : Look::Off);
    view_.setLook(Place::Button, o, on ? Look::On : Look::Off);
}

OutputPanel::Written OutputPanel::writeBit(Place place, OutputId o, bool on) const {
    const IoState& s = ioState();
    const int address = o.arm ? s.AOArr[static_cast<std::size_t>(o.n - 1)].load()
                              : s.DOArr[static_cast<std::size_t>(o.n - 1)].load();
    Written w;
    try {
        const Results r = io_.dout(address, on ? "1" : "0");
        if (r.ok()) {
            w.ok = true;
            return w;
        }
        w.error = outputText(place, o, on) + " refused: " + commandErrorText(r);
        LOG_WARNING("io {} {} refused: {}", outputName(o), on ? "ON" : "OFF", r.json().dump());
    } catch (const std::exception& e) {
        // No reply: the controller may or may not have switched the output.
        w.known = false;
        w.error = outputText(place, o, on) + " failed: " + e.what();
        LOG_WARNING("io {} {} failed: {}", outputName(o), on ? "ON" : "OFF", e.what());
    }
    return w;
}

bool OutputPanel::write(Place place, OutputId o, bool on, bool& known) {
    const Written w = writeBit(place, o, on);
    known = w.known;
    if (!w.ok)
        view_.setStatus(w.error);
    return w.ok;
}

// On success neither the stored state nor the look changes here; that is left to the readings. On
// failure the button loses its preview and shows the former state again.
void OutputPanel::toggle(Place place, OutputId o) {
    const int before = status(o);
    const bool on = before == 0;
    bool known = true;
    if (write(place, o, on, known)) {
        view_.setStatus(outputText(place, o, on));
        set_IOHistory(outputName(o), on ? "ON" : "OFF");
    } else {
        view_.setLook(place, o, before ? Look::On : Look::Off);
    }
}

void OutputPanel::clicked(Place place, OutputId o) {
    // In press mode pressed() and released() have already done the work, and a toggle here would
    // switch the output again.
    if (pressOutput(o) && pressMode_())
        return;
    toggle(place, o);
}

void OutputPanel::pressed(Place place, OutputId o) {
    if (pressOutput(o) && pressMode_()) {
        if (heldOutput() == o && hold_.live())
            return;
        // One output held at a time: the one before ends first, and its "0" goes out now
        // also when the thread that ended it has not come to it yet.
        hold_.end(PressEnd::AnotherPress);
        {
            std::unique_lock<std::mutex> g(heldMutex_);
            if (held_) {
                const unsigned long long before = held_->number;
                g.unlock();
                stopHeld(before);
            }
        }
        bool known = true;
        const bool ok = write(place, o, true, known);
        // An output whose "1" may have arrived counts as held, so that its release ends it.
        if (ok || !known) {
            {
                std::lock_guard<std::mutex> g(heldMutex_);
                held_ = Held{o, place, hold_.number() + 1};
            }
            hold_.begin();
            if (channel_)
                if (auto rb = channel_())
                    hold_.pin(rb->session());
        }
        if (ok) {
            view_.setStatus(outputText(place, o, true));
            set_IOHistory(outputName(o), "ON");
            view_.setLook(place, o, Look::Held);
        } else {
            view_.setLook(place, o, status(o) ? Look::On : Look::Off);
        }
        return;
    }
    view_.setLook(place, o, status(o) ? Look::PreviewOff : Look::PreviewOn);
}

void OutputPanel::released(Place place, OutputId o) {
    (void)place;
    if (heldOutput() == o)
        hold_.end(PressEnd::Released);
}

void OutputPanel::pressLost(PressEnd why) {
    hold_.end(why);
}

void OutputPanel::confirmPress() {
    hold_.confirm();
}

bool OutputPanel::holding() const {
    return hold_.live();
}

std::optional<OutputId> OutputPanel::heldOutput() const {
    std::lock_guard<std::mutex> g(heldMutex_);
    if (!held_)
        return std::nullopt;
    return held_->output;
}

void OutputPanel::stopHeld(unsigned long long number) {
    OutputId o;
    Place place = Place::Tile;
    {
        std::lock_guard<std::mutex> g(heldMutex_);
        if (!held_ || held_->number != number)
            return;
        o = held_->output;
        place = held_->place;
        held_.reset();
    }
    const Written w = writeBit(place, o, false);
    post_([this, o, place, w] { showReleased(o, place, w); });
}

void OutputPanel::showReleased(OutputId o, Place place, const Written& w) {
    if (w.ok) {
        pending_.erase(o);
        view_.setStatus(outputText(place, o, false));
        set_IOHistory(outputName(o), "OFF");
        view_.setLook(place, o, Look::Released);
    } else {
        view_.setStatus(w.error);
        pending_.insert(o);
        pendingAt_[static_cast<std::size_t>(o.n - 1)] = place;
    }
}

void OutputPanel::retryReleases() {
    const std::set<OutputId> pending = pending_;
    for (const OutputId& o : pending) {
        const Place place = pendingAt_[static_cast<std::size_t>(o.n - 1)];
        showReleased(o, place, writeBit(place, o, false));
    }
}

void OutputPanel::inputChanged(int n, bool on) {
    view_.setInput(n, on);
}

void OutputPanel::armInputChanged(int n, bool on) {
    view_.setArmInput(n, on);
}

void OutputPanel::update_DO_triggered(const std::string& text) {
    const bool press = pressMode_();
    const int first = static_cast<int>(std::min<std::size_t>(text.size(), 16));
    for (int n = 1; n <= first; ++n) {
        const OutputId o{false, n};
        const char c = text[static_cast<std::size_t>(n - 1)];
        // A failed release is over once the controller reports the output off.
        if (c == '0' && heldOutput() != o)
            pending_.erase(o);
        if (press && pressOutput(o))
            continue;
        const bool changed = static_cast<std::size_t>(n - 1) >= lastDO_.size() ||
                             lastDO_[static_cast<std::size_t>(n - 1)] != c;
        if (changed)
            showState(o, c == '1');
    }
    if (text.size() >= 32)
        for (int n = 17; n <= 32; ++n) {
            const char c = text[static_cast<std::size_t>(n - 1)];
            if (c == '0')
                pending_.erase(OutputId{false, n});
            showState(OutputId{false, n}, c == '1');
        }
    lastDO_ = text;
}

void OutputPanel::update_AO_triggered(const std::string& text) {
    if (text.size() != 4)
        return;
    for (int n = 1; n <= 4; ++n) {
        // Arm output 1 is the last character: in "0001" only AO1 is on.
        const std::size_t i = static_cast<std::size_t>(4 - n);
        if (text[i] != lastAO_[i])
            showState(OutputId{true, n}, text[i] == '1');
    }
    lastAO_ = text;
}

void OutputPanel::assignedOutputs(const std::array<long long, 8>& addresses) {
    const std::array<int, 32> map = assignedOutputMap(addresses);
    // Only outputs whose assignment changed are touched: the check runs every second.
    for (int k = 1; k <= 32; ++k) {
        const int fn = map[static_cast<std::size_t>(k - 1)];
        if (assignedKnown_ && fn == assigned_[static_cast<std::size_t>(k - 1)])
            continue;
        if (fn < 0) {
            view_.setOutputEnabled(k, true);
            view_.setOutputLabel(k, normalLabel(k));
        } else {
            const OutputId o{false, k};
            if (heldOutput() == o)
                hold_.end(PressEnd::Disabled);
            view_.setOutputEnabled(k, false);
            set_text_assigned_output_triggered(k - 1, fn);
        }
    }
    assigned_ = map;
    assignedKnown_ = true;
}

void OutputPanel::set_text_assigned_output_triggered(int output, int function) {
    // `output` counts from 0 and the view from 1; values out of range are ignored, which guards
    // the lookup in assigned_output.
    if (output < 0 || output >= 32 || function < 0 || function >= 8)
        return;
    view_.setOutputLabel(output + 1, assigned_output[static_cast<std::size_t>(function)]);
}

void OutputPanel::clear_text_assigned_output() {
    for (int k = 1; k <= 32; ++k)
        view_.setOutputLabel(k, normalLabel(k));
}

void OutputPanel::statesCurrent(bool current) {
    if (current == current_)
        return;
    current_ = current;
    view_.setStatesCurrent(current);
}

void OutputPanel::set_IOHistory(const std::string& name, const std::string& mode) {
    view_.addHistory("io " + name + " " + mode);
}

void OutputPanel::Action_IOPress(bool& check_pendant_connection) {
    std::unique_ptr<RemoteShell> shell;
    try {
        shell = shell_();
    } catch (const std::exception& e) {
        LOG_WARNING("pendant connection marker: {}", e.what());
        view_.setStatus(std::string("SSH connection failed: ") + e.what());
        return;
    }
    const bool disconnect = check_pendant_connection;
    if (!view_.ask(QT_TRANSLATE_NOOP("pendant", "IO mode choice"),
                   disconnect ? QT_TRANSLATE_NOOP("pendant", "Are you sure 'Disconnect'?")
                              : QT_TRANSLATE_NOOP("pendant", "Are you sure 'Connect'?")))
        return;
    try {
        const ExecResult ls = shell->run(shellCommand("ls", {kPendantMarker}));
        const bool present = ls.out == std::string(kPendantMarker) + "\n";
        const char* change = nullptr;
        if (disconnect && present)
            change = "rm -rf";
        else if (!disconnect && !present)
            change = "touch";
        if (change) {
            const ExecResult r = shell->run(shellCommand(change, {kPendantMarker}));
            if (r.exitStatus != 0)
                throw std::runtime_error(std::string(change) + " ended with " +
                                         std::to_string(r.exitStatus) + ": " + r.err);
        }
    } catch (const std::exception& e) {
        LOG_WARNING("pendant connection marker: {}", e.what());
        view_.message("ERR!",
                      std::string("The pendant connection could not be changed: ") + e.what());
        return;
    }
    check_pendant_connection = !disconnect;
    view_.setPressEntry(check_pendant_connection);
}

}  // namespace pendant
