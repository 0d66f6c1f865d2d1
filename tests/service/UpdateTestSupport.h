#pragma once

// Package files and the stand-in installer for the software update's tests.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <mutex>

#include "service/UpdateView.h"

namespace pendant::test {

// Builds DIR/NAME.deb, a package whose Package field is `package`; empty on failure.
inline QString makePackage(const QString& dir, const QString& name, const QString& package) {
    const QString root = dir + "/" + name + "-root";
    QDir().mkpath(root + "/DEBIAN");
    QFile control(root + "/DEBIAN/control");
    if (!control.open(QIODevice::WriteOnly))
        return {};
    control.write(QStringLiteral("Package: %1\nVersion: 1.0.4.5\nArchitecture: all\n"
                                 "Maintainer: Test <test@example.invalid>\nDescription: test\n")
                      .arg(package)
                      .toUtf8());
    // dpkg-deb reads the file from disk, so the buffered text must be written out first.
    control.close();
    const QString deb = dir + "/" + name + ".deb";
    QProcess p;
    p.start(QStringLiteral("dpkg-deb"),
            {QStringLiteral("--root-owner-group"), QStringLiteral("--build"), root, deb});
    // Not starting, taking over 30 s and a non-zero status all end in the empty path.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return deb;
}

inline QString standInInstaller() {
    return qEnvironmentVariable("PENDANT_SOURCE_DIR") + "/scripts/update-stand-in.sh";
}

// Records the update's calls in order; any thread.
class RecordingUpdateView : public UpdateView {
  public:
    void status(const QString& t) override { add("status:" + t); }
    void leaveBusy() override { add("leaveBusy"); }
    void popup(const QString& title, const QString& text) override {
        // Title and text are joined by a bar, as in "popup:File error!|Please set your update
        // file!".
        add("popup:" + title + "|" + text);
    }
    void history(const QString& e) override { add("history:" + e); }
    void log(const QString& l) override { add("log:" + l); }
    void shutdown(const QString& reason) override { add("shutdown:" + reason); }

    // Returns a copy and keeps the list, so repeated calls see all events from the start.
    QStringList events() {
        std::lock_guard<std::mutex> l(m_);
        return events_;
    }

  private:
    void add(const QString& e) {
        std::lock_guard<std::mutex> l(m_);
        events_ << e;
    }
    std::mutex m_;
    QStringList events_;
};

}  // namespace pendant::test
