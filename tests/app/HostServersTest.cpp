// The pendant against each way the controller's SSH and FTP sides may be served: the virtual
// controller's own servers, and Debian's OpenSSH (passwords, or keyboard-interactive only),
// Dropbear and vsftpd (run as root, as CI does; skipped with the reason otherwise). Each
// checks what the pendant relies on of the host: start-up with the tool update over the
// root account, the state poller with the jog settings over FTP, the link script and the
// loss of the link, the program list and a teach file opened and stored with its backups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Startup.h"
#include "app/StatePoller.h"
#include "app/Watchers.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "controller/host/SshSession.h"
#include "motion/MotionState.h"
#include "service/VersionUpdate.h"
#include "teach/transfer/Transfer.h"
#include "tests/app/RecordingView.h"
#include "tests/controller/host/HostTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/VirtualController.h"
#include "tests/support/WaitFor.h"
#include "ui/forms/FormLoader.h"

namespace pendant {
namespace {

namespace fs = std::filesystem;
using test::HostServers;
using test::waitFor;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OnHostServers : public ::testing::TestWithParam<HostServers> {
  protected:
    void SetUp() override {
        PENDANT_NEED_SERVERS(GetParam());
        const char* stage = std::getenv("PENDANT_STAGE_DIR");
        ASSERT_TRUE(stage);
        ASSERT_EQ(::chdir((std::string(stage) + "/exeFiles").c_str()), 0);
        vc = std::make_unique<test::VirtualController>(test::VirtualControllerConfig{}, GetParam());
        setSettings(vc->settings());
        motionState().tp_jog_setting = false;
    }
    void TearDown() override { motionState().setRb(nullptr); }

    std::string controller(const std::string& path) const {
        return vc->controllerPath(QString::fromStdString(path)).toStdString();
    }

    std::unique_ptr<test::VirtualController> vc;
    QTemporaryDir local;
};

// The start-up window's thread: the command channel, then the tool version check and the
// installation over the root account (SCP both ways, ls, cat, chmod, dos2unix).
TEST_P(OnHostServers, StartUpInstallsTheTools) {
    const std::string base = local.path().toStdString() + "/";
    const VersionPaths paths{base + "dist/TP_version", base + "tools/", base + "lib/",
                             base + "site/", base + "init/"};
    const char* const files[][2] = {
        {"lib/", "libm470shm.so"},       {"tools/", "preprocessor.py"},
        {"tools/", "read_position.py"},  {"tools/", "socket_checker.py"},
        {"tools/", "socket_checker.sh"}, {"site/", "m470sys.py"},
        {"site/", "verkateach.py"},      {"tools/", "mode_checker.py"},
        {"init/", "S99-mode_checker"}};
    for (const auto& [dir, name] : files) {
        fs::create_directories(base + dir);
        std::ofstream(base + dir + name) << "pendant copy of " << name << "\r\n";
    }
    std::ofstream(controller("/opt/m470/tools/TP_version")) << "1.0.4.4";
    std::ofstream(controller("/opt/m470/version")) << "v1.4.9\n";
    StartupIo io;
    io.versionCheck = [&paths](const std::function<void(const QString&)>& show) {
        VersionUpdate update(settings(), paths);
        update.checkAndInstall([&show](const std::string& l) { show(QString::fromStdString(l)); });
    };
    io.sleep = [](double) {};
    initWindow w(io);
    ASSERT_TRUE(w.exec()) << w.error().toStdString();
    const QString text = w.textEdit()->toPlainText();
    EXPECT_TRUE(text.contains("Checking Version : 1.0.4.4")) << text.toStdString();
    EXPECT_TRUE(text.contains("Updating Version : 1.0.4.5")) << text.toStdString();
    EXPECT_TRUE(motionState().rb_opened.load());
    EXPECT_EQ(slurp(controller("/opt/m470/tools/TP_version")), "1.0.4.5");
    for (const char* f : {"/opt/m470/tools/read_position.py", "/opt/m470/lib/libm470shm.so",
                          "/etc/init.d/S99-mode_checker"}) {
        const std::string name = fs::path(f).filename().string();
        const bool library = name == "libm470shm.so";  // only made executable
        EXPECT_EQ(slurp(controller(f)), "pendant copy of " + name + (library ? "\r\n" : "\n")) << f;
        EXPECT_NE(fs::status(controller(f)).permissions() & fs::perms::owner_exec, fs::perms::none)
            << f;
    }
}

// The state poller on its own kept session: the status line, live values, the jog settings
// over FTP; then the robot moves and the screen follows.
TEST_P(OnHostServers, PollerFollowsTheController) {
    test::RecordingView view;
    PollerIo io;
    io.fetch = jogFetch(std::make_shared<FtpClient>(FtpEndpoint::user(settings())));
    io.localFolder = local.path().toStdString();
    auto* k = new KORU(view, io);  // outlives its detached thread on purpose
    k->connect();
    k->start();
    EXPECT_TRUE(waitFor([&] { return view.labelText("Tch_Cur_J2") == "90.000"; }))
        << view.labelText("Tch_Cur_J2");
    EXPECT_TRUE(waitFor([] { return motionState().tp_jog_setting.load(); }));
    vc->set({{"joints", QJsonArray{10.0, 80.0, 5.0, 0.0, 15.0, 0.0, 0.0, 0.0}}});
    EXPECT_TRUE(waitFor([&] { return view.labelText("Tch_Cur_J1") == "10.000"; }))
        << view.labelText("Tch_Cur_J1");
    EXPECT_FALSE(view.programList.empty());
    // One SSH login for the whole poll.
    int logins = 0;
    for (const auto& e : vc->journal("ssh"))
        logins += e.toObject()["event"].toString() == "auth" && e.toObject()["ok"].toBool();
    EXPECT_EQ(logins, 1);
    k->disconnect();
    EXPECT_TRUE(waitFor([k] { return !k->running(); }, 30));
}

// The kept shell channel answers each command as a channel of its own does (output kept
// byte for byte, standard error, exit status), on one channel; after a time-out it opens
// another, and a shell that answers otherwise than asked is left for channels per command.
TEST_P(OnHostServers, KeptShellAnswersAsChannelsDo) {
    SshSession s;
    SshEndpoint ep = SshEndpoint::user(settings());
    s.connect(ep);
    vc->injectFault(
        "ssh_fail",
        {{"command", "ls /x"}, {"exit", 3}, {"stdout", "o"}, {"stderr", "e"}, {"count", -1}});
    const char* const commands[] = {"ls /etc/mcs/SHMDEF.json",
                                    "ls /etc/mcs/none.json",
                                    "ls /x",
                                    "touch /tmp/empty_answer",
                                    "python /opt/m470/tools/read_position.py",
                                    "printf 'no line end'"};
    for (const char* c : commands) {
        const ExecResult kept = s.run(c);
        const ExecResult own = s.exec(c);
        EXPECT_EQ(kept.exitStatus, own.exitStatus) << c;
        EXPECT_EQ(kept.out.substr(0, 40), own.out.substr(0, 40)) << c;
        EXPECT_EQ(kept.out.size(), own.out.size()) << c;
        EXPECT_EQ(kept.err, own.err) << c;
    }
    EXPECT_TRUE(s.keepsShell());
    int shellLines = 0;
    for (const auto& e : vc->journal("ssh"))
        shellLines += e.toObject()["shell"].toBool();
    EXPECT_EQ(shellLines, 1 + static_cast<int>(std::size(commands)));  // with the greeting

    ep.commandTimeout = 0.5;
    s.connect(ep);
    vc->injectFault("ssh_delay", {{"command", "ls /etc/mcs/SHMDEF.json"}, {"seconds", 1.5}});
    EXPECT_THROW(s.run("ls /etc/mcs/SHMDEF.json"), HostError);
    EXPECT_EQ(s.run("ls /etc/mcs/SHMDEF.json").out, "/etc/mcs/SHMDEF.json\n");
    EXPECT_TRUE(s.keepsShell());

    s.connect(ep);
    vc->injectFault("ssh_fail", {{"command", "true"}, {"exit", 1}});
    EXPECT_EQ(s.run("ls /etc/mcs/SHMDEF.json").out, "/etc/mcs/SHMDEF.json\n");
    EXPECT_FALSE(s.keepsShell());
    EXPECT_EQ(s.run("ls /x").exitStatus, 3);
    EXPECT_EQ(test::sshCommands(*vc).back(), "ls /x") << "a channel of its own";
}

// The link watcher arms the link script on the root account, which runs until its session
// ends; a failed ping ends the link.
TEST_P(OnHostServers, LinkScriptRunsUntilTheLinkIsLost) {
    auto rb = std::make_shared<Robot>();
    ASSERT_TRUE(rb->open());
    motionState().setRb(rb);
    int pings = 0;
    bool lost = false;
    LinkIo io;
    io.ping = [&] { return ++pings < 3 ? 0 : 1; };
    io.linkLost = [&] { lost = true; };
    io.sleep = [](double) {};
    Socket_Checker link(io);
    link.connect();
    test::LogCapture log;
    link.run();
    EXPECT_TRUE(lost);
    EXPECT_FALSE(motionState().rb());
    EXPECT_FALSE(log.has("Socket Checker Error")) << log.text();
    bool ended = false;
    EXPECT_TRUE(waitFor([&] {
        for (const auto& e : vc->journal("ssh"))
            ended = ended || (e.toObject()["command"].toString().contains("socket_checker.sh '") &&
                              e.toObject().contains("ended"));
        return ended;
    })) << QJsonDocument(vc->journal("ssh")).toJson().toStdString();
    link.disconnect();
}

// The teaching screen's transfers: the program list, the pre-processor, the fetch, two
// stores with their backups, and a refused login that names what the controller offers.
TEST_P(OnHostServers, TeachFileOpenedAndStored) {
    TransferOptions o;
    o.localFolder = local.path().toStdString();
    o.preprocessorWait = o.storeWait = std::chrono::milliseconds(0);
    o.clock = [] { return std::string("2026-12-18 15:40:07"); };
    Teaching_data td(settings(), o);
    const std::string ls = td.ssh().exec("ls").out;
    EXPECT_NE(ls.find("pick.py\n"), std::string::npos) << ls;
    EXPECT_EQ(td.pre_processor("pick"), 3001);
    EXPECT_TRUE(td.Json_Store("pick").contains("teach_data"));
    const std::string home = vc->homeFolder().toStdString();
    const std::string before = slurp(controller(home + "/pick"));
    std::string error, backup;
    for (int i = 0; i < 2; ++i) {
        std::ofstream(td.localPath("pick")) << "{\"version\": \"100\", \"n\": " << i << "}";
        EXPECT_TRUE(td.Json_Update("pick", error, backup)) << error;
    }
    EXPECT_EQ(backup, "pick_20261218_154008");
    EXPECT_EQ(slurp(controller(home + "/backup_teachdata/pick_20261218_154007")), before);
    EXPECT_EQ(slurp(controller(home + "/pick")), "{\"version\": \"100\", \"n\": 1}");

    SshEndpoint wrong = SshEndpoint::user(settings());
    wrong.account.password += "x";
    SshSession s;
    try {
        s.connect(wrong);
        ADD_FAILURE() << "a wrong password logged in";
    } catch (const HostError& e) {
        EXPECT_EQ(e.kind(), HostError::Kind::Login) << e.what();
        const std::string offered =
            GetParam() == HostServers::OpenSshKbdVsftpd ? "offers keyboard-interactive)"
            : GetParam() == HostServers::DropbearVsftpd ? "offers password, publickey)"
                                                        : "offers password)";
        EXPECT_NE(std::string(e.what()).find(offered), std::string::npos) << e.what();
    }
}

std::string caseName(const ::testing::TestParamInfo<HostServers>& info) {
    static const char* const kNames[] = {"Python", "OpenSsh", "OpenSshKbd", "Dropbear"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Servers, OnHostServers,
                         ::testing::Values(HostServers::Python, HostServers::OpenSshVsftpd,
                                           HostServers::OpenSshKbdVsftpd,
                                           HostServers::DropbearVsftpd),
                         caseName);

}  // namespace
}  // namespace pendant
