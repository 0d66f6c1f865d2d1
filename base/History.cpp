/*
 * Records operations in two independent places: lines sent to a GUI object through its slots, and
 * lines appended to three text files used as a ring. Saving an entry finds the current file
 * number, counts that file's lines, moves to the next file when it is full and then appends, all
 * under one mutex per object. The serial number in the file lines is shared by all objects and has
 * a mutex of its own.
 */
#include "base/History.h"

#include <QFile>
#include <QMetaObject>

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

void History::writeNum(int number) {
    QFile f(folder_ + "/historyNum.txt");
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::number(number) + "\n");
    else
        LOG_WARNING("history: cannot write {}", f.fileName().toStdString());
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
    // Built before mutex_ is taken, so the two mutexes are never held together.
    const QByteArray line = (time + " " + controllerData() + "\t" + entry + "\n").toUtf8();
    std::lock_guard<std::mutex> lock(mutex_);
    int number = checkHistoryNumLocked();
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    if (countLines(fileName(number)) >= kMaxLines) {
        // Goes 1, 2, 3 and back to 1; truncating then discards the oldest lines.
        number = number % 3 + 1;
        writeNum(number);
        mode = QIODevice::WriteOnly | QIODevice::Truncate;
    }
    QFile f(fileName(number));
    if (!f.open(mode) || f.write(line) != line.size())
        LOG_WARNING("history: cannot write {}", f.fileName().toStdString());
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
