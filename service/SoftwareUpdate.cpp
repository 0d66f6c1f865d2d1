#include "service/SoftwareUpdate.h"

#include <QProcess>
#include <QtGlobal>

#include "base/Log.h"
#include "service/VersionUpdate.h"

namespace pendant {

QString escapeBlanks(const QString& path) {
    return QString(path).replace(QLatin1Char(' '), QStringLiteral("\\ "));
}

QString packageName(const QString& path, const QString& packageTool) {
    QProcess p;
    p.start(packageTool, {QStringLiteral("-f"), path, QStringLiteral("Package")});
    // False on a time-out and also when the tool could not be started; both give an empty name.
    // After the kill, the short wait lets the process end before its QProcess is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // The tool ends its output with a newline, which would make the comparison with kPackageName
    // fail if it were kept.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool isPendantPackage(const QString& path, const QString& packageTool) {
    return packageName(path, packageTool) == QLatin1String(kPackageName);
}

UpdateConfig UpdateConfig::fromSettings(const Settings& s) {
    UpdateConfig c;
    // The first word is the program and the rest are its arguments: "sudo dpkg -i" gives "sudo"
    // with "dpkg" and "-i". Repeated blanks are skipped, but quotes have no meaning, so an
    // argument cannot contain a blank.
    QStringList words =
        QString::fromStdString(s.installer).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        c.installer = words.takeFirst();
    c.installerArgs = words;
    // The setting is in seconds: 600.0 becomes 600000 ms.
    c.timeoutMs = static_cast<int>(s.timeouts.installer * 1000.0);
    return c;
}

namespace {

void versionCheckWithSettings(const std::function<void(const QString&)>& log) {
    VersionUpdate update;
    update.checkAndInstall([&log](const std::string& line) { log(QString::fromStdString(line)); });
}

struct Installed {
    enum class How { Exited, Failed, TimedOut } how = How::Failed;
    // Holds an exit code only when how is Exited; otherwise it stays -1.
    int code = -1;
    QString errors;
};

Installed install(const UpdateConfig& c, const QString& path) {
    Installed r;
    QProcess p;
    // The path goes last, as an argument of its own, so blanks in it need no escaping.
    p.start(c.installer, QStringList(c.installerArgs) << path);
    // A program that does not start leaves how at Failed, with Qt's description as the error text.
    if (!p.waitForStarted(10000)) {
        r.errors = p.errorString();
        return r;
    }
    if (!p.waitForFinished(c.timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.how = Installed::How::TimedOut;
        r.errors = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    r.errors = QString::fromUtf8(p.readAllStandardError());
    // An installer that crashed also stays Failed, but with whatever it wrote to its error output.
    if (p.exitStatus() == QProcess::NormalExit) {
        r.how = Installed::How::Exited;
        r.code = p.exitCode();
    }
    return r;
}

}  // namespace

void runSoftwareUpdate(const QString& chosenPath, UpdateView& view, const UpdateConfig& config) {
    const QString stored = escapeBlanks(chosenPath);
    const QString failed = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Update Failed!"));
    if (chosenPath.isEmpty()) {
        view.status(failed);
        view.leaveBusy();
        view.popup(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "File error!")),
                   QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please set your update file!")));
        return;
    }
    auto fail = [&](const QString& title, const QString& text) {
        view.history(QStringLiteral("update [") + stored + QStringLiteral("] Fail"));
        view.status(failed);
        view.leaveBusy();
        view.popup(title, text);
    };
    const QString name = packageName(chosenPath, config.packageTool);
    if (name != QLatin1String(kPackageName)) {
        LOG_WARNING("update file {} is not a package of {} (package name \"{}\")",
                    chosenPath.toStdString(), kPackageName, name.toStdString());
        fail(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "File error!")),
             name.isEmpty()
                 ? QStringLiteral("This file is no software package:\n") + chosenPath
                 : QStringLiteral("This is a package of \"%1\", not of the teaching pendant "
                                  "(\"%2\"):\n%3")
                       .arg(name, QLatin1String(kPackageName), chosenPath));
        return;
    }

    const Installed r = install(config, chosenPath);
    if (r.how == Installed::How::Exited && r.code == 0) {
        view.history(QStringLiteral("update [") + stored + QStringLiteral("] Success"));
        view.status(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Update Success!")));
        view.leaveBusy();
        view.status(QStringLiteral(" "));
        try {
            if (config.versionCheck)
                config.versionCheck([&view](const QString& l) { view.log(l); });
            else
                versionCheckWithSettings([&view](const QString& l) { view.log(l); });
        } catch (const std::exception& e) {
            // The package is in; the next start checks the tools again.
            view.log(QStringLiteral("Fail to Check Version.. ") + QString::fromUtf8(e.what()));
        }
        view.popup(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Success!")),
                   QStringLiteral("Teaching Pendant has been updated\nProgram will be shutdown\n"
                                  "(Controller must be rebooted after update)"));
        view.shutdown(
            QStringLiteral("Teaching Pendant has been updated: the program has ended "
                           "for its new version.\n(Controller must be rebooted after "
                           "update)"));
        return;
    }
    if (r.how == Installed::How::Exited && r.code == 1) {
        // The installer's own first words say which check refused the package.
        QStringList why;
        for (const QString& line : r.errors.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty() && why.size() < 3)
                why << line.trimmed();
        LOG_WARNING("update [{}] refused by the installer: {}", stored.toStdString(),
                    r.errors.trimmed().toStdString());
        fail(
            QStringLiteral(QT_TRANSLATE_NOOP("pendant", "File error!")),
            QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please check your update file version!")) +
                (why.isEmpty() ? QString() : "\n" + why.join(QLatin1Char('\n')).left(300)));
        return;
    }
    QString text = r.errors.trimmed();
    if (r.how == Installed::How::TimedOut)
        text = QStringLiteral("The installer did not end within %1 s and was stopped.\n")
                   .arg(config.timeoutMs / 1000) +
               text;
    else if (text.isEmpty())
        text =
            r.how == Installed::How::Exited
                ? QStringLiteral("The installer ended with status %1.").arg(r.code)
                : QStringLiteral(QT_TRANSLATE_NOOP("pendant", "The installer could not be run."));
    LOG_WARNING("update [{}] failed: {}", stored.toStdString(), text.toStdString());
    fail(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Error!")), text);
}

}  // namespace pendant
