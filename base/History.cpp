#include "base/History.h"

#include <unistd.h>

#include <QFile>
#include <QMetaObject>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/Log.h"

namespace pendant {

namespace {

std::mutex gSerialMutex;
QString gSerial;

// A file that cannot be read counts as empty. A last line without a line end counts.
int countLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int lines = 0;
    // Starting as a line end makes an empty file count 0. The value outlives each chunk, so only
    // the file's final byte decides: "a\nb" has one line end and ends in 'b', which gives 2.
    char last = '\n';
    char buf[65536];
    qint64 n;
    while ((n = f.read(buf, sizeof buf)) > 0) {
        for (qint64 i = 0; i < n; ++i)
            if (buf[i] == '\n')
                ++lines;
        last = buf[n - 1];
    }
    if (last != '\n')
        ++lines;
    return lines;
}

}  // namespace

History::History(QObject* box, QString folder) : box_(box), folder_(std::move(folder)) {}

void History::setBox(QObject* box) {
    box_ = box;
}

QString History::fileName(int number) const {
    static const char* names[] = {"history.txt", "history2.txt", "history3.txt"};
    return folder_ + "/" + names[(number >= 1 && number <= 3) ? number - 1 : 0];
}

void History::set_historyFile(const QString& entry, const QString& time) {
    // The QPointer turns null once the box is destroyed, so late entries are dropped.
    QObject* box = box_.data();
    if (!box)
        return;
    // Runs the slot directly on the box's own thread and queues it from any other.
    QMetaObject::invokeMethod(box, "append", Qt::AutoConnection,
                              Q_ARG(QString, time + " " + entry));
}

void History::clear_historyFile() {
    if (QObject* box = box_.data())
        QMetaObject::invokeMethod(box, "clear", Qt::AutoConnection);
}

namespace {

// `text` fully into `path` + ".new", flushed to the disk; false, with `error`, when it is not
// all there (a full disk), and then no ".new" is left.
bool writeBeside(const QString& path, const QByteArray& text, QString& error) {
    QFile f(path + ".new");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = f.errorString();
        return false;
    }
    const bool ok = f.write(text) == text.size() && f.flush() && ::fsync(f.handle()) == 0;
    if (!ok)
        error = f.errorString();
    f.close();
    if (!ok)
        QFile::remove(f.fileName());
    return ok;
}

// Puts the ".new" files in place; renames need no room on the disk.
bool putInPlace(const QStringList& paths, QString& error) {
    for (const QString& p : paths)
        if (std::rename((p + ".new").toLocal8Bit().constData(), p.toLocal8Bit().constData()) != 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    return true;
}

}  // namespace

// The number file is replaced whole or not at all: a full disk leaves the old one.
bool History::writeNum(int number) {
    const QString path = folder_ + "/historyNum.txt";
    QString error;
    if (writeBeside(path, QByteArray::number(number) + "\n", error) && putInPlace({path}, error))
        return true;
    LOG_WARNING("history: {} not written: {}", path.toStdString(), error.toStdString());
    return false;
}

// The caller must hold mutex_. It is not recursive, so save_historyFile calls this and not
// check_historyNum.
int History::checkHistoryNumLocked() {
    QFile f(folder_ + "/historyNum.txt");
    // writeNum closes its own handle on return, so the read below finds the new number.
    if (!f.exists())
        writeNum(1);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray first = f.readLine().trimmed();
        if (first == "1" || first == "2" || first == "3")
            return first.toInt();
        f.close();
    }
    writeNum(1);
    return 1;
}

int History::check_historyNum() {
    std::lock_guard<std::mutex> lock(mutex_);
    return checkHistoryNumLocked();
}

void History::save_historyFile(const QString& entry, const QString& time) {
    const QByteArray line = (time + " " + controllerData() + "\t" + entry + "\n").toUtf8();
    std::lock_guard<std::mutex> lock(mutex_);
    const int number = checkHistoryNumLocked();
    QString error;
    if (countLines(fileName(number)) >= kMaxLines) {
        // The next file starts over with this entry and the number moves to it, both or
        // neither: a full disk leaves every file as it was.
        const int next = number % 3 + 1;
        const QString file = fileName(next), num = folder_ + "/historyNum.txt";
        if (writeBeside(file, line, error)) {
            if (writeBeside(num, QByteArray::number(next) + "\n", error) &&
                putInPlace({file, num}, error))
                return;
            QFile::remove(file + ".new");
        }
        LOG_WARNING("history: entry \"{}\" not saved, {} not started: {}", entry.toStdString(),
                    file.toStdString(), error.toStdString());
        return;
    }
    // An append that does not fit is taken back, so no torn line stays behind.
    QFile f(fileName(number));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const qint64 size = f.size();
        if (f.write(line) == line.size() && f.flush())
            return;
        error = f.errorString();
        f.resize(size);
    } else {
        error = f.errorString();
    }
    LOG_WARNING("history: entry \"{}\" not saved in {}: {}", entry.toStdString(),
                f.fileName().toStdString(), error.toStdString());
}

void History::setControllerData(const QString& serial) {
    std::lock_guard<std::mutex> lock(gSerialMutex);
    gSerial = serial;
}

QString History::controllerData() {
    std::lock_guard<std::mutex> lock(gSerialMutex);
    return gSerial;
}

}  // namespace pendant
