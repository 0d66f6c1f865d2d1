#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "base/Version.h"
#include "controller/host/SshSession.h"

namespace pendant {

class VersionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where the pendant keeps the controller tool files it installs.
struct VersionPaths {
    std::string versionFile;      // local copy of the controller's TP_version
    std::string toolsDir;         // for /opt/m470/tools/
    std::string libDir;           // for /opt/m470/lib/
    std::string sitePackagesDir;  // for /usr/lib/python2.7/site-packages/
    std::string initDir;          // for /etc/init.d/

    static VersionPaths pendant();  // under /home/pi/VP/exeFiles
    static VersionPaths desktop();  // the relative folders of a development computer
    static VersionPaths forForm(DeviceForm form);
};

struct VersionCheck {
    bool match = false;
    std::string controllerVersion;  // the controller's TP_version line
    std::string pendantVersion;     // always VersionUpdate::kPendantVersion
};

// The controller-side tools' version check and installation, over one SSH session with
// the root account (opened by version_check). Errors other than those the installation
// ignores throw HostError or VersionError.
class VersionUpdate {
  public:
    static constexpr const char* kPendantVersion = kSoftwareVersion;

    explicit VersionUpdate(const Settings& s = settings());
    VersionUpdate(const Settings& s, VersionPaths paths);
    // On `session`, the root account's session that start-up shares among its steps: opened
    // here unless it is open already, and left open by disconnect().
    VersionUpdate(const Settings& s, std::shared_ptr<SshSession> session);

    // Opens the connection, creates the controller's version file with "1.0.0.0" when it
    // is missing, fetches it and compares its line with kPendantVersion (a fourth part "0"
    // when it has three). On a difference the local version file is rewritten with
    // kPendantVersion, ready for version_update. A line of fewer than three parts throws.
    VersionCheck version_check();

    // Copies the tool files to the controller (times kept) and sets their modes and line
    // ends, on the connection version_check opened. The shared-memory library and the
    // system module are left alone on controller software 1.5.0 and later (see
    // overwritesLibraries).
    void version_update();

    // Closes the connection (not a shared one); returns true.
    bool disconnect();

    // The local paths of the tool files version_update copies.
    std::vector<std::string> toolFiles() const;
    // Those missing from the local folders. All of them missing means the installation
    // bundles no tool files.
    std::vector<std::string> missingToolFiles() const;

    // The development stand-ins of the tool files (packaging/controller-tools) carry this
    // text near their start; a real tool file never does.
    static constexpr const char* kStandInMarker = "pendant development stand-in";
    static bool isStandIn(const std::string& path);
    // Stand-ins go only to the virtual controller: settings that say so
    // (controller/virtual=true, written by the demo's and the tests' own configuration) and
    // a loopback address.
    static bool mayReceiveStandIns(const Settings& s);

    // The check of start-up and of the software update: without bundled tool files, or
    // with stand-ins for a controller that may not have them, it only says so and leaves the
    // controller as it is (its version file too); a partial bundle throws VersionError
    // before connecting. Otherwise version_check, version_update on a
    // difference and disconnect, each step's line passed to `show`.
    void checkAndInstall(const std::function<void(const std::string&)>& show);

    // Controller software number from the first line of /opt/m470/version: without its
    // line end, its dots and its first character ("v1.5.0" gives 150). Throws VersionError.
    static int softwareNumber(const std::string& versionOutput);
    // Whether version_update copies the library and system module for that output: not for
    // numbers from 150 below 1000 or from 1500; yes for others and unreadable output.
    static bool overwritesLibraries(const std::string& versionOutput);

    SshSession& ssh() { return *ssh_; }

  private:
    void copy(const std::string& dir, const std::string& name, const std::string& remoteDir);

    Settings settings_;
    VersionPaths paths_;
    std::shared_ptr<SshSession> ssh_ = std::make_shared<SshSession>();
    bool shared_ = false;
};

}  // namespace pendant
