#include "service/VersionUpdate.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "base/Log.h"

namespace pendant {

namespace {

const char* const kControllerVersionFile = "/opt/m470/tools/TP_version";

// Adds a slash only when one is missing, so folders may be given with or without it; an empty
// folder gives the bare name.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

void makeParent(const std::string& path) {
    const std::filesystem::path p(path);
    std::error_code ec;
    // An error here is dropped on purpose of the ec overload, which does not throw; writeText()
    // then fails when it tests its stream.
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
}

void writeText(const std::string& path, const std::string& text) {
    makeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails only at that
    // point, such as on a full disk.
    out.close();
    if (!out)
        throw VersionError("cannot write the version file " + path);
}

std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    // Files with Windows line ends leave a carriage return, which would make the last version part
    // differ: "1.5.0\r\n" must give "1.5.0".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// 127.0.0.0/8: the virtual controller's only home.
bool isLoopbackAddress(const std::string& address) {
    return isValidHostOrAddress(address) && address.compare(0, 4, "127.") == 0 &&
           address.find_first_not_of("0123456789.") == std::string::npos;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    // Empty parts are kept: "1..2" gives "1", "" and "2", and an empty string gives one empty
    // part. The result therefore has at least one element.
    for (;;) {
        const std::size_t j = s.find(sep, i);
        parts.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos)
            return parts;
        i = j + 1;
    }
}

}  // namespace

VersionPaths VersionPaths::pendant() {
    const std::string base = "/home/pi/VP/exeFiles/";
    return {base + "dist/TP_version", base + "Update_files/opt_m470_tools/",
            base + "Update_files/opt_m470_lib/",
            base + "Update_files/usr_lib_python2.7_sitepackage/",
            base + "Update_files/etc_init.d/"};
}

VersionPaths VersionPaths::desktop() {
    return {"home_pi_VP_exeFiles_dist/TP_version", "opt_m470_tools/", "opt_m470_lib/",
            "usr_lib_python2.7_sitepackage/", "etc_init.d/"};
}

VersionPaths VersionPaths::forForm(DeviceForm form) {
    return form == DeviceForm::Pendant ? pendant() : desktop();
}

VersionUpdate::VersionUpdate(const Settings& s)
    : VersionUpdate(s, VersionPaths::forForm(s.deviceForm)) {}

VersionUpdate::VersionUpdate(const Settings& s, VersionPaths paths)
    : settings_(s), paths_(std::move(paths)) {}

VersionUpdate::VersionUpdate(const Settings& s, std::shared_ptr<SshSession> session)
    : settings_(s),
      paths_(VersionPaths::forForm(s.deviceForm)),
      ssh_(std::move(session)),
      shared_(true) {}

VersionCheck VersionUpdate::version_check() {
    if (!shared_ || !ssh_->isConnected())
        ssh_->connect(SshEndpoint::root(settings_));
    const ExecResult ls = ssh_->exec(std::string("ls ") + kControllerVersionFile);
    if (!ls.err.empty()) {
        writeText(paths_.versionFile, "1.0.0.0");
        ssh_->upload(paths_.versionFile, kControllerVersionFile);
    }
    try {
        makeParent(paths_.versionFile);
        ssh_->download(kControllerVersionFile, paths_.versionFile);
    } catch (const HostError& e) {
        LOG_WARNING(e.what());
    }
    std::ifstream in(paths_.versionFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string line = firstLine(text.str());
    std::vector<std::string> parts = split(line, '.');
    if (parts.size() < 3)
        throw VersionError("the controller's tool version \"" + line +
                           "\" has fewer than three parts");
    if (parts.size() == 3)
        parts.push_back("0");
    const std::vector<std::string> mine = split(kPendantVersion, '.');
    bool same = true;
    for (std::size_t i = 0; i < 4; ++i)
        same = same && parts[i] == mine[i];
    if (same)
        return {true, line, kPendantVersion};
    writeText(paths_.versionFile, kPendantVersion);
    return {false, line, kPendantVersion};
}

int VersionUpdate::softwareNumber(const std::string& output) {
    std::string digits;
    for (char c : firstLine(output))
        if (c != '.')
            digits += c;
    if (!digits.empty())
        digits.erase(0, 1);
    const char* begin = digits.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise be
    // mistaken for one here.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    // The end pointer rejects trailing text: "v1.5b" becomes "15b", where reading stops at the b.
    // The int limits are tested separately because long may be wider than int.
    if (digits.empty() || *end != '\0' || errno == ERANGE || v > INT_MAX || v < INT_MIN)
        throw VersionError("the controller software version \"" + firstLine(output) +
                           "\" is not readable");
    return static_cast<int>(v);
}

bool VersionUpdate::overwritesLibraries(const std::string& output) {
    try {
        const int n = softwareNumber(output);
        return !((n >= 150 && n < 1000) || n >= 1500);
    } catch (const VersionError&) {
        return true;
    }
}

void VersionUpdate::copy(const std::string& dir, const std::string& name,
                         const std::string& remoteDir) {
    ssh_->upload(join(dir, name), remoteDir + name);
}

void VersionUpdate::version_update() {
    bool overwrite = true;
    try {
        overwrite = overwritesLibraries(ssh_->exec("cat /opt/m470/version").out);
    } catch (const HostError& e) {
        LOG_WARNING(e.what());
    }
    if (overwrite)
        copy(paths_.libDir, "libm470shm.so", "/opt/m470/lib/");
    for (const char* f :
         {"preprocessor.py", "read_position.py", "socket_checker.py", "socket_checker.sh"})
        copy(paths_.toolsDir, f, "/opt/m470/tools/");
    if (overwrite)
        copy(paths_.sitePackagesDir, "m470sys.py", "/usr/lib/python2.7/site-packages/");
    copy(paths_.sitePackagesDir, "verkateach.py", "/usr/lib/python2.7/site-packages/");
    copy(paths_.toolsDir, "mode_checker.py", "/opt/m470/tools/");
    copy(paths_.initDir, "S99-mode_checker", "/etc/init.d/");
    // Last: a copy that fails on the way leaves the controller's old version, so the next
    // start-up installs again instead of trusting tools that are not all there.
    ssh_->upload(paths_.versionFile, kControllerVersionFile);

    ssh_->exec("dos2unix /opt/m470/tools/TP_version");
    ssh_->exec("chmod 755 /opt/m470/lib/libm470shm.so");
    for (const char* f : {"/opt/m470/tools/preprocessor.py", "/opt/m470/tools/read_position.py",
                          "/opt/m470/tools/socket_checker.py", "/opt/m470/tools/socket_checker.sh",
                          "/usr/lib/python2.7/site-packages/m470sys.py",
                          "/usr/lib/python2.7/site-packages/verkateach.py",
                          "/opt/m470/tools/mode_checker.py", "/etc/init.d/S99-mode_checker"}) {
        ssh_->exec(std::string("chmod 755 ") + f);
        ssh_->exec(std::string("dos2unix ") + f);
    }
}

std::vector<std::string> VersionUpdate::toolFiles() const {
    const std::pair<const std::string*, const char*> files[] = {
        {&paths_.libDir, "libm470shm.so"},          {&paths_.toolsDir, "preprocessor.py"},
        {&paths_.toolsDir, "read_position.py"},     {&paths_.toolsDir, "socket_checker.py"},
        {&paths_.toolsDir, "socket_checker.sh"},    {&paths_.sitePackagesDir, "m470sys.py"},
        {&paths_.sitePackagesDir, "verkateach.py"}, {&paths_.toolsDir, "mode_checker.py"},
        {&paths_.initDir, "S99-mode_checker"},
    };
    std::vector<std::string> paths;
    for (const auto& [dir, name] : files)
        paths.push_back(join(*dir, name));
    return paths;
}

std::vector<std::string> VersionUpdate::missingToolFiles() const {
    std::vector<std::string> missing;
    for (const std::string& path : toolFiles()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            missing.push_back(path);
    }
    return missing;
}

bool VersionUpdate::isStandIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find(kStandInMarker) != std::string::npos;
}

bool VersionUpdate::mayReceiveStandIns(const Settings& s) {
    return s.virtualController && isLoopbackAddress(s.controllerAddress);
}

void VersionUpdate::checkAndInstall(const std::function<void(const std::string&)>& show) {
    const std::vector<std::string> missing = missingToolFiles();
    if (missing.size() == 9) {
        LOG_INFO(
            "no controller tool files are bundled (none in {}): the controller's tools "
            "and version file are left as they are",
            paths_.toolsDir);
        show("No controller tool files bundled");
        return;
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing)
            list += (list.empty() ? "" : ", ") + m;
        throw VersionError("the bundled controller tool files are incomplete, missing: " + list);
    }
    // Only real tool files ever reach a real controller.
    std::vector<std::string> standIns;
    for (const std::string& path : toolFiles())
        if (isStandIn(path))
            standIns.push_back(path);
    if (!standIns.empty() && !mayReceiveStandIns(settings_)) {
        LOG_WARNING(
            "the controller tool files in {} are development stand-ins ({} of them, such as "
            "{}): they go only to the virtual controller (controller/virtual=true on a "
            "loopback address), not to {}; the controller's tools and version file are left "
            "as they are",
            paths_.toolsDir, standIns.size(), standIns.front(), settings_.controllerAddress);
        show("Stand-in tool files are not for this controller");
        return;
    }
    const VersionCheck c = version_check();
    show("Checking Version : " + c.controllerVersion);
    if (!c.match) {
        version_update();
        show("Updating Version : " + c.pendantVersion);
    }
    disconnect();
}

bool VersionUpdate::disconnect() {
    if (!shared_)
        ssh_->disconnect();
    return true;
}

}  // namespace pendant
