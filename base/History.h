#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <mutex>
#include <string>

namespace pendant {

// The operation history: box lines on the main window's history box and file lines in three
// rotating files of at most 10000 lines ("history.txt", "history2.txt", "history3.txt"), the
// current one named by "historyNum.txt".
class History {
  public:
    static constexpr int kMaxLines = 10000;

    // `box` is the history box: any object with the slots append(QString) and clear()
    // (a QTextEdit). It is changed on its own thread only. `folder` holds the files.
    explicit History(QObject* box = nullptr, QString folder = QStringLiteral("."));

    void setBox(QObject* box);

    // Box line: time, a blank, the entry.
    void set_historyFile(const QString& entry, const QString& time);
    // File line: time, a blank, the serial number, a tab, the entry. Serialised across threads.
    // Checked and whole: an entry that cannot be written (a full disk) is logged as a warning
    // and leaves every history file as it was.
    void save_historyFile(const QString& entry, const QString& time);
    // The current file number, 1 to 3; repairs "historyNum.txt".
    int check_historyNum();
    // Empties the box; the files are kept.
    void clear_historyFile();

    // The controller serial number of the file lines; empty until model identification.
    static void setControllerData(const QString& serial);
    static QString controllerData();

    QString fileName(int number) const;

  private:
    int checkHistoryNumLocked();
    bool writeNum(int number);

    QPointer<QObject> box_;
    QString folder_;
    std::mutex mutex_;
};

}  // namespace pendant
