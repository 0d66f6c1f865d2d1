#include "app/StatePoller.h"

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "base/History.h"
#include "base/Log.h"
#include "base/Worker.h"
#include "controller/ErrorTables.h"
#include "controller/host/SshSession.h"
#include "motion/JogSegments.h"
#include "motion/MotionState.h"

namespace pendant {

namespace {

const char* const kPoseLabels[] = {"Tch_Cur_X",  "Tch_Cur_Y",  "Tch_Cur_Z",
                                   "Tch_Cur_RZ", "Tch_Cur_RY", "Tch_Cur_RX"};

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// A figure the device form has no source for is shown bare, not as a reading with a unit.
std::string figureLabel(const std::string& figure, const char* unit) {
    return figure == kNoFigure ? figure : figure + unit;
}

}  // namespace

KORU::KORU(PollerView& view, PollerIo io) : view_(view), io_(std::move(io)) {
    if (!io_.sleep)
        io_.sleep = [](double s) { workerSleep(s); };
}

KORU::~KORU() = default;

std::string KORU::exec(const std::string& command) {
    if (io_.exec)
        return io_.exec(command);
    if (!ssh_)
        throw std::runtime_error("state poller is not connected");
    return run(command, 0).out;
}

// The poll's commands go through the session's kept shell channel: a channel set-up per
// command costs the controller as much as the command itself.
ExecResult KORU::run(const std::string& command, double timeoutSeconds) {
    try {
        ExecResult r = ssh_->run(command, timeoutSeconds);
        noteShell();
        return r;
    } catch (...) {
        noteShell();
        throw;
    }
}

void KORU::noteShell() {
    if (!ssh_->keepsShell() && !shellFallbackLogged_) {
        shellFallbackLogged_ = true;
        LOG_INFO(
            "state poller: the controller keeps no shell channel open; each command "
            "runs on a channel of its own");
    }
}

void KORU::pause(double seconds) {
    io_.sleep(seconds);
}

void KORU::connect() {
    if (!io_.exec) {
        std::shared_ptr<SshSession> ssh = std::move(io_.session);
        if (!ssh || !ssh->isConnected()) {
            ssh = std::make_shared<SshSession>();
            ssh->connect(SshEndpoint::user(settings()));
        }
        // The exit path may close it from another thread.
        std::lock_guard<std::mutex> lock(mutex_);
        ssh_ = std::move(ssh);
    }
    view_.programs(updateFile(exec("ls")));
    view_.teachDataEntry();
}

bool KORU::disconnect() {
    stopping_ = true;
    std::shared_ptr<SshSession> ssh;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ssh = ssh_;
    }
    if (ssh)
        ssh->disconnect();
    return true;
}

ProgramItems KORU::updateFile(const std::string& lsOutput) {
    return programList(lsOutput);
}

std::string KORU::modelCode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return modelCode_;
}

std::string KORU::teachModeFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return teachModeFile_;
}

Registers KORU::registers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registers_;
}

void KORU::start(bool connectFirst, std::function<void(const std::string&)> failed) {
    running_ = true;
    startWorker("koru", [this, connectFirst, failed = std::move(failed)] {
        if (connectFirst) {
            try {
                connect();
            } catch (const std::exception& e) {
                running_ = false;
                LOG_WARNING("state poller: {}", e.what());
                if (failed)
                    failed(e.what());
                return;
            }
        }
        run();
    });
}

void KORU::run() {
    running_ = true;
    while (!stopping_ && !workersStopping()) {
        try {
            if (reconnect_ && ssh_) {
                const SshEndpoint endpoint = ssh_->endpoint();
                ssh_->connect(endpoint);
                reconnect_ = false;
                LOG_INFO("state poller: SSH session to the controller opened again");
            }
            cycle();
            if (health_.succeeded()) {
                LOG_INFO("state poller: controller data current again");
                view_.dataCurrent(true);
            }
        } catch (const HostError& e) {
            const auto kind = e.kind();
            cycleFailed(e.what(),
                        kind == HostError::Kind::Dropped || kind == HostError::Kind::Timeout ||
                            kind == HostError::Kind::Connect,
                        e.what());
        } catch (const StatusLineError& e) {
            // One fault however the line's other fields change meanwhile.
            cycleFailed(e.what(), false, e.fault());
        } catch (const std::exception& e) {
            cycleFailed(e.what(), false, e.what());
        }
    }
    running_ = false;
}

void KORU::cycleFailed(const std::string& what, bool reconnect, const std::string& fault) {
    if (stopping_)
        return;  // the exit path closed the session under the cycle
    reconnect_ = reconnect_ || reconnect || (ssh_ && !ssh_->isConnected());
    const PollerHealth::Failure f = health_.failed(fault, FaultLog::steadyNow());
    if (f.log)
        LOG_WARNING("Socket Checker Error\n{}{}", what, FaultLog::repeatsText(f.repeats));
    if (f.markNotCurrent)
        view_.dataCurrent(false);
    pause(0.5);
}

std::string KORU::readStatusLine() {
    if (io_.exec || !ssh_)
        return firstLine(exec(kPositionScript));
    const ExecResult r =
        run(kPositionScript, std::min(kStatusLineTimeout, ssh_->endpoint().commandTimeout));
    if (r.exitStatus > 0) {
        std::string err = r.err;
        while (!err.empty() && (err.back() == '\n' || err.back() == '\r'))
            err.pop_back();
        throw std::runtime_error(std::string(kPositionScript) + " exited with status " +
                                 std::to_string(r.exitStatus) +
                                 (err.empty() ? std::string(", nothing on standard error")
                                              : ", standard error: " + err.substr(0, 1024)));
    }
    return firstLine(r.out);
}

void KORU::cycle() {
    MotionState& ms = motionState();

    // 1, 2: the status line and the shared-memory layout file of newer controllers.
    const std::string line = readStatusLine();
    StatusLine s;
    try {
        s = parseStatusLine(line);
    } catch (const StatusLineError& e) {
        throw StatusLineError(
            std::string(e.what()) + "; the line: \"" + line.substr(0, 1024) + "\"", e.fault());
    }
    // A version without a number fails the version check instead of ending the poller.
    const std::string versionText = mcsVersionText(s.mcsVersion);
    const std::optional<int> versionNo = versionNumber(versionText);
    if (versionNo && needsShmdefTest(*versionNo) &&
        exec(std::string("ls ") + kShmdefFile) != std::string(kShmdefFile) + "\n")
        throw std::runtime_error("SHMDEF.json file does not exist");

    // 3 to 6: position, shared values, axes.
    const std::string code = pendant::modelCode(s.model);
    LabelTexts texts;
    for (int i = 0; i < 6; ++i)
        texts.emplace_back(kPoseLabels[i], positionText(s.pose[i]));
    texts.emplace_back("Tch_Cur_Posture", std::to_string(s.posture));
    texts.emplace_back("Tch_Cur_Mt", crossoverText(s.crossover));
    for (int i = 0; i < 8; ++i)
        texts.emplace_back("Tch_Cur_J" + std::to_string(i + 1), positionText(s.joints[i]));
    for (int i = 0; i < 4; ++i)
        texts.emplace_back("Tch_Cur_Aux" + std::to_string(i + 1),
                           positionText(auxShown(code, i, s.aux[i])));
    for (int i = 0; i < 3; ++i)
        checkFlags[i] = s.checkFlags[i];
    svon = s.servoOn();
    armIo = s.armIo;
    digitalIo = digitalIoWord(code, s);
    for (int i = 0; i < 8; ++i)
        assignedOutputs[i] = s.assignedOutputs[i];
    const PositionRecord record = positionRecord(s);
    ms.setPosition(record);
    view_.labels(texts);

    ms.num_axes = static_cast<int>(s.numAxes);
    const bool aux = usesAuxAxes(code);
    use_aux = aux;
    ms.use_aux = aux;
    view_.useAux(aux);
    view_.position(record);
    ms.setModelname(code);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        modelCode_ = code;
    }

    // 7: the controller's jog increments, once. A bad file does not make the live values
    // stale: it is logged and tried again some 10 s later.
    if (!ms.tp_jog_setting && --jogSettingsRetry_ <= 0) {
        try {
            loadJogSettings();
        } catch (const std::exception& e) {
            LOG_WARNING("jog settings {}: {}", kJogSettingFile, e.what());
            jogSettingsRetry_ = 50;
        }
    }

    // 8: servo lamp and the servo-dependent buttons.
    if (auto lamp = logic_.servoLamp(s.servoOn())) {
        io_.lamp(*lamp);
        view_.setServo(*lamp);
    }

    // 9, 10: emergency stop and the status message's expiry. An announced stop stays on
    // the label, re-asserted each cycle, until it is released.
    const EstopShow estop = logic_.emergencyStop(s.emergencyStop());
    switch (estop) {
        case EstopShow::Announce:
            ms.flag_stsmsg = true;
            ms.setStsmsg(QT_TRANSLATE_NOOP("pendant", "Emergency Stop"));
            view_.statusMessage(QT_TRANSLATE_NOOP("pendant", "Emergency Stop"));
            pause(1.0);
            break;
        case EstopShow::Hold:
            ms.flag_stsmsg = true;
            ms.setStsmsg(QT_TRANSLATE_NOOP("pendant", "Emergency Stop"));
            view_.statusMessage(QT_TRANSLATE_NOOP("pendant", "Emergency Stop"));
            break;
        case EstopShow::Release:
            ms.flag_stsmsg = false;
            ms.setStsmsg("");
            view_.statusMessage("");
            break;
        case EstopShow::None:
            ms.flag_stsmsg = false;
            break;
    }
    const bool estopShown = estop == EstopShow::Announce || estop == EstopShow::Hold;
    if (logic_.statusMessageExpired(ms.flag_stsmsg)) {
        ms.setStsmsg("");
        view_.statusMessage("");
    }

    // 11: identification, first cycle; then the servo-button watcher may start.
    const int status = s.systemStatus(), errorCode = s.errorCode();
    const Registers regs = decodeRegisters(s);
    if (logic_.firstCycle()) {
        Identification id;
        id.serial = firstLine(s.serial);
        id.model = s.model;
        id.hardwareVersion = regs.hardwareVersion;
        id.versionText = versionText;
        id.build = s.mcsBuild;
        History::setControllerData(QString::fromStdString(id.serial));
        view_.identify(id);
        view_.releaseServoWatcher();
    }

    // 12: the settings page's clock display.
    try {
        view_.dateTime(io_.clock());
    } catch (const std::exception& e) {
        LOG_WARNING("mainwindow-print_dateTime:{}", e.what());
    }

    // 13: registers and the key switch.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        registers_ = regs;
        teachModeFile_ = s.teachModeFile;
    }
    const int mode = regs.I_CPU_MODE21;
    view_.keyMode(mode);

    // 14, 15: the controller status.
    if (logic_.firstCycle()) {
        showStatus(status, errorCode);
        switch (PollerLogic::firstCycleMode(mode, status)) {
            case FirstCycleMode::CheckLogout:
                view_.checkLogout(mode);
                break;
            case FirstCycleMode::ErrorResetAndLogin:
                view_.keyToTeach(false);
                break;
            case FirstCycleMode::None:
                break;
        }
    }
    switch (logic_.statusChanged(status, errorCode)) {
        case StatusChange::Status:
            showStatus(status, errorCode);
            break;
        case StatusChange::Code: {
            // A new error in the same status: its text, not the sequence again.
            const std::string text = statusText(status, errorCode);
            const StatusShow show = statusShow(status, text);
            view_.controllerStatus(show.text, show.resetEnabled);
            LOG_WARNING("{}", statusLogText(status, text));
            break;
        }
        case StatusChange::None:
            break;
    }

    // 16: key-switch transitions.
    switch (logic_.keySwitch(mode)) {
        case KeyTransition::ToAuto:
            LOG_INFO("Turn to Auto mode");
            view_.keyToAuto();
            break;
        case KeyTransition::ToTeach:
            LOG_INFO("Turn to Teach mode");
            view_.keyToTeach(true);
            break;
        case KeyTransition::None:
            break;
    }

    // 17: the pendant's own figures (about 0.1 s: the CPU sample).
    const PendantFigures f = io_.figures();
    if (logic_.figuresDue())
        view_.labels({{"TempertureStat", figureLabel(f[0], "℃")},
                      {"CPUStat", figureLabel(f[1], "%")},
                      {"MemoryStat", figureLabel(f[3], " GiB")}});
    double degrees = 0;
    try {
        degrees = std::stod(f[0]);
    } catch (const std::exception&) {
        degrees = 0;  // no reading: nothing to warn about
    }
    if (PollerLogic::temperatureWarning(degrees)) {
        if (!estopShown)
            view_.statusMessage(QT_TRANSLATE_NOOP("pendant", "Pendant Temperature Warning"));
        LOG_WARNING("Pendant Temperature Warning {:f}", degrees);
    }

    logic_.endCycle();
    ++cycles_;
    pause(0.1);
}

void KORU::showStatus(int status, int code) {
    const std::string text = statusText(status, code);
    const StatusShow show = statusShow(status, text);
    // Each change once, so a log reader sees when the controller needed what.
    if (status == 3 || status == 10 || status == 11)
        LOG_WARNING("{}", statusLogText(status, text));
    else
        LOG_INFO("{}", statusLogText(status, text));
    view_.controllerStatus(show.text, show.resetEnabled);
    if (show.action == StatusShow::Action::CriticalError) {
        view_.actionHome();
        pause(3.0);
        view_.criticalError();
    } else if (show.action == StatusShow::Action::EncoderReset) {
        view_.encoderReset();
    }
}

void KORU::loadJogSettings() {
    if (exec(std::string("ls ") + kJogSettingFile) != std::string(kJogSettingFile) + "\n")
        return;
    if (!io_.fetch)
        throw std::runtime_error("no FTP connection for the jog settings file");
    const std::string local =
        (std::filesystem::path(io_.localFolder) / "TP_JOG_SETTING.json").string();
    io_.fetch(kJogSettingFile, local);
    pause(1.0);
    nlohmann::json j;
    {
        std::ifstream in(local);
        if (!in)
            throw std::runtime_error("jog settings file " + local + " cannot be read");
        try {
            j = nlohmann::json::parse(in);
            const double xyz = j.at("xyz_val").get<double>();
            const double rot = j.at("rot_val").get<double>();
            const double jnt = j.at("jnt_val").get<double>();
            if (!validIncrements({xyz, rot, jnt})) {
                in.close();
                std::filesystem::remove(local);
                throw std::runtime_error("jog settings file: values must be numbers above 0");
            }
            MotionState& ms = motionState();
            ms.xyz_val = xyz;
            ms.rot_val = rot;
            ms.jnt_val = jnt;
            ms.tp_jog_setting = true;
        } catch (const nlohmann::json::exception& e) {
            in.close();
            std::filesystem::remove(local);
            throw std::runtime_error(std::string("jog settings file: ") + e.what());
        }
    }
    std::filesystem::remove(local);
}

}  // namespace pendant
