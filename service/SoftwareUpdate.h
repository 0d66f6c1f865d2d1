#pragma once

// The settings page's software update: checks that the chosen file is a package of this
// program, runs the package installer (an argument list, never a shell, ended after its
// time-out), reports the outcome and, after success, runs the tool version check.

#include <QString>
#include <QStringList>
#include <functional>

#include "base/Settings.h"
#include "service/UpdateView.h"

namespace pendant {

// The Debian package name of this program: the only package the update installs.
inline constexpr const char* kPackageName = "pendant";

// The "Package" field of a .deb, read with dpkg-deb; empty when the file is not a package.
QString packageName(const QString& path, const QString& packageTool = QStringLiteral("dpkg-deb"));
// The stored update path: every blank written as a backslash and a blank.
QString escapeBlanks(const QString& path);

// True when `path` is a package named kPackageName.
bool isPendantPackage(const QString& path, const QString& packageTool = QStringLiteral("dpkg-deb"));

struct UpdateConfig {
    QString installer;          // program
    QStringList installerArgs;  // before the package path
    int timeoutMs = 600000;
    QString packageTool = QStringLiteral("dpkg-deb");
    // The tool version check and installation after a successful install; its lines go
    // to `log`. Throws on failure. By default VersionUpdate with the process settings.
    std::function<void(const std::function<void(const QString&)>& log)> versionCheck;

    static UpdateConfig fromSettings(const Settings& s);
};

// Steps 3 to 7 of the update, after the operator said Yes: on the calling thread, which it
// blocks until the installer ends or is ended.
void runSoftwareUpdate(const QString& chosenPath, UpdateView& view, const UpdateConfig& config);

}  // namespace pendant
