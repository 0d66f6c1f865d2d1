#pragma once

// The open program's history on the controller (TeachHistory.ui): its backups newest first
// with the time of the store that replaced each and how many records it changed; a chosen
// backup's differences from the current file, member by member; a record's values across the
// backups; and putting a backup or one record of it back after a question that shows what
// changes. Main thread; every step blocks for the FTP transfers it needs, as the teaching
// page's other transfers do.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "teach/TeachDiff.h"
#include "teach/transfer/TeachBackups.h"
#include "ui/teaching/HistoryLogic.h"

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

namespace pendant {

struct HistoryHooks {
    Teaching_data* transfer = nullptr;  // none: no connection to the controller
    BackupOptions options;
    std::function<QString()> openFile;  // the file the working set came from; empty: none
    std::function<std::shared_ptr<tempTeachData>()> workingSet;
    // A whole backup was put back: the local copy is the backup now; open it again.
    std::function<void()> fileReplaced;
    // One record was put back into the working set: show it.
    std::function<void()> recordChanged;
    std::function<void(const QString& title, const QString& text)> message;
    std::function<HistoryRights()> rights;  // unset: none
    // The question before a put back; unset: the change question over the dialog.
    std::function<bool(const QString& title, const QString& text, const std::vector<ChangeRow>&)>
        ask;
};

class HistoryScreen : public QObject {
    Q_OBJECT
  public:
    HistoryScreen(QWidget* parent, HistoryHooks hooks);
    ~HistoryScreen() override;

    // Lists the open file's backups and runs the screen modally; `selected` is the record
    // chosen on the teaching page (for its history).
    void open(std::optional<RecordKey> selected);
    // The dialog while it is open (tests); null otherwise.
    QDialog* dialog() const { return dialog_; }

    void chooseBackup(int row);
    void showChanges();
    void showPoint();
    void putBackFile();
    void putBackRecord();

  private:
    bool load();
    void fillBackups();
    void updateButtons();
    std::optional<RecordKey> chosenRecord() const;
    QString backupTime() const;
    // The question before a put back; true when it is answered YES by a level that may store.
    bool askPutBack(const QString& text, const std::vector<ChangeRow>& rows);
    void afterPutBack(const RestoreResult& result);
    HistoryRights rights() const { return hooks_.rights ? hooks_.rights() : HistoryRights{}; }

    QWidget* parent_;
    HistoryHooks hooks_;
    std::unique_ptr<TeachBackups> backups_;
    QDialog* dialog_ = nullptr;
    QLabel *title_ = nullptr, *diffLbl_ = nullptr, *pointLbl_ = nullptr, *info_ = nullptr;
    QTableWidget *backupTbl_ = nullptr, *diffTbl_ = nullptr, *pointTbl_ = nullptr;
    QStackedWidget* box_ = nullptr;
    QWidget *diffPage_ = nullptr, *pointPage_ = nullptr;
    QPushButton *restoreBtn_ = nullptr, *restoreRecordBtn_ = nullptr, *pointBtn_ = nullptr,
                *changesBtn_ = nullptr;

    QString file_;
    std::vector<BackupEntry> entries_;
    std::optional<std::size_t> chosen_;  // index into entries_
    std::optional<TeachDiff> diff_;      // chosen backup against the current file
    std::vector<ChangeRow> rows_;        // of diffTbl_
    std::optional<RecordKey> selected_;  // from the teaching page
};

}  // namespace pendant
