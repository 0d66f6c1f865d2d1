/*
 * Runs the modal history dialog of the open teach file. open checks rights, file and transfer,
 * builds the form and calls load, which lists the backups and selects the first. That selection
 * reaches chooseBackup, which reads the differences into diff_ and rows_ and fills the change
 * table. From there the buttons show one record across the versions, or put a backup or a single
 * record back after a question, and afterPutBack loads the list again. chosen_, diff_ and rows_
 * describe one selection and are reset together; updateButtons has to run after they or the
 * visible page change.
 */
#include "ui/teaching/HistoryScreen.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

#include "base/Log.h"
#include "teach/WorkingSet.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"
#include "ui/teaching/ChangeQuestion.h"

namespace pendant {

namespace {

// Looks the text up at the moment of the call, so kTitle can stay an English constant and still
// follow the language in force.
QString tx(const char* english) {
    return QCoreApplication::translate(kTextContext, english);
}

const char* const kTitle = QT_TRANSLATE_NOOP("pendant", "History");
const char* const kQuestion = QT_TRANSLATE_NOOP("pendant", "Question");

// The flags leave out ItemIsEditable, so the cell can be selected but not typed into. The table
// the item is set on takes ownership of it.
QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignCenter) {
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setTextAlignment(align);
    return it;
}

void tableLook(QTableWidget* t) {
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
}

}  // namespace

// The parent does double duty: it owns this object, and it is handed to the form loader and gives
// the dialog its size.
HistoryScreen::HistoryScreen(QWidget* parent, HistoryHooks hooks)
    : QObject(parent), parent_(parent), hooks_(std::move(hooks)) {}

HistoryScreen::~HistoryScreen() = default;

// Each check that fails ends in a message and a return before a form is built. Otherwise the call
// blocks in exec until the dialog closes.
void HistoryScreen::open(std::optional<RecordKey> selected) {
    const auto say = [this](const QString& text) {
        if (hooks_.message)
            hooks_.message(tx(kTitle), text);
    };
    if (!rights().view) {
        say(tx(QT_TRANSLATE_NOOP("pendant", "The history needs a login.")));
        return;
    }
    // Taken once per opening: the listing, the title and the questions use this name until open is
    // called again.
    file_ = hooks_.openFile ? hooks_.openFile() : QString();
    if (file_.isEmpty()) {
        say(tx(QT_TRANSLATE_NOOP("pendant", "No teach file is open.")));
        return;
    }
    if (!hooks_.transfer) {
        say(tx(QT_TRANSLATE_NOOP("pendant", "No connection to the controller.")));
        return;
    }
    // Built at the first opening that gets this far and kept for later ones, so the transfer has
    // to outlive this object.
    if (!backups_)
        backups_ = std::make_unique<TeachBackups>(*hooks_.transfer, hooks_.options);
    selected_ = std::move(selected);

    // The unique_ptr destroys the dialog when open returns. The widget members set below are
    // borrowed from it and must not be used after that.
    std::unique_ptr<QDialog> d(
        forms::loadFormAs<QDialog>(QStringLiteral("TeachHistory.ui"), parent_));
    d->setWindowFlags(MsgBox::kFlags);
    d->setModal(true);
    using forms::child;
    title_ = child<QLabel>(d.get(), "histTitleLbl");
    diffLbl_ = child<QLabel>(d.get(), "histDiffLbl");
    pointLbl_ = child<QLabel>(d.get(), "histPointLbl");
    info_ = child<QLabel>(d.get(), "histInfoLbl");
    backupTbl_ = child<QTableWidget>(d.get(), "histBackupTbl");
    diffTbl_ = child<QTableWidget>(d.get(), "histDiffTbl");
    pointTbl_ = child<QTableWidget>(d.get(), "histPointTbl");
    box_ = child<QStackedWidget>(d.get(), "histBox");
    diffPage_ = child<QWidget>(d.get(), "histDiffPage");
    pointPage_ = child<QWidget>(d.get(), "histPointPage");
    restoreBtn_ = child<QPushButton>(d.get(), "histRestoreBtn");
    restoreRecordBtn_ = child<QPushButton>(d.get(), "histRestoreRecordBtn");
    pointBtn_ = child<QPushButton>(d.get(), "histPointBtn");
    changesBtn_ = child<QPushButton>(d.get(), "histChangesBtn");
    tableLook(backupTbl_);
    tableLook(diffTbl_);
    tableLook(pointTbl_);
    title_->setText(tx(QT_TRANSLATE_NOOP("pendant", "History of %1")).arg(file_));

    // Connected before load runs, because load selects the first row and relies on this signal to
    // read that backup's differences.
    connect(backupTbl_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { chooseBackup(row); });
    connect(diffTbl_, &QTableWidget::currentCellChanged, this,
            [this](int, int, int, int) { updateButtons(); });
    connect(restoreBtn_, &QPushButton::clicked, this, [this] { putBackFile(); });
    connect(restoreRecordBtn_, &QPushButton::clicked, this, [this] { putBackRecord(); });
    connect(pointBtn_, &QPushButton::clicked, this, [this] { showPoint(); });
    connect(changesBtn_, &QPushButton::clicked, this, [this] { showChanges(); });
    connect(child<QPushButton>(d.get(), "histCloseBtn"), &QPushButton::clicked, d.get(),
            &QDialog::reject);

    // Set before load, since updateButtons returns at once while dialog_ is null.
    dialog_ = d.get();
    // When the listing fails the dialog is never shown; the reason load left in info_ goes out as
    // a message instead.
    if (load()) {
        if (QWidget* top = parent_ ? parent_->window() : nullptr)
            d->setGeometry(top->geometry());
        d->exec();
    } else {
        say(info_->text());
    }
    // Cleared before d destroys the widgets. Without diff_, putBackFile and putBackRecord return
    // early, and a null diffTbl_ makes chosenRecord fall back to selected_.
    dialog_ = nullptr;
    title_ = diffLbl_ = pointLbl_ = info_ = nullptr;
    backupTbl_ = diffTbl_ = pointTbl_ = nullptr;
    box_ = nullptr;
    diffPage_ = pointPage_ = nullptr;
    restoreBtn_ = restoreRecordBtn_ = pointBtn_ = changesBtn_ = nullptr;
    diff_.reset();
    rows_.clear();
}

// Used by open and again after a put back. False means the listing itself threw; an empty list or
// an error with the current file still counts as loaded and is explained in info_.
bool HistoryScreen::load() {
    // chosen_ is an index into entries_, so it has to go before the list is replaced by one of
    // another length or order.
    chosen_.reset();
    diff_.reset();
    rows_.clear();
    try {
        entries_ = backups_->list(file_.toStdString());
    } catch (const std::exception& e) {
        entries_.clear();
        info_->setText(QString::fromStdString(e.what()));
        LOG_WARNING("history of {}: {}", file_.toStdString(), e.what());
        return false;
    }
    fillBackups();
    if (!backups_->currentError().empty())
        info_->setText(QString::fromStdString(backups_->currentError()));
    else if (entries_.empty())
        info_->setText(
            tx(QT_TRANSLATE_NOOP("pendant", "No backups of %1 on the controller yet.")).arg(file_));
    else
        info_->clear();
    // Starts from an empty change table, so an empty list does not leave the rows of an earlier
    // selection standing.
    fillChangeTable(diffTbl_, {});
    diffLbl_->clear();
    box_->setCurrentWidget(diffPage_);
    // Selecting the cell emits currentCellChanged, which runs chooseBackup(0). With no backups
    // nothing is selected, and the updateButtons call below is what greys the buttons.
    if (!entries_.empty())
        backupTbl_->setCurrentCell(0, 0);
    updateButtons();
    return true;
}

void HistoryScreen::fillBackups() {
    // Clearing the table drops its current cell. Unblocked, that signal would call chooseBackup
    // with row -1 in the middle of the refill.
    const QSignalBlocker quiet(backupTbl_);
    backupTbl_->clearContents();
    const std::vector<BackupRow> rows = backupRows(entries_);
    backupTbl_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        backupTbl_->setRowHeight(r, 48);
        backupTbl_->setItem(r, 0, cell(rows[std::size_t(r)].when));
        backupTbl_->setItem(r, 1, cell(rows[std::size_t(r)].changed));
    }
    backupTbl_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Empty while no backup is chosen, as there is no entry to index.
QString HistoryScreen::backupTime() const {
    return chosen_ ? QString::fromStdString(entries_[*chosen_].time) : QString();
}

// Row r of the table is entries_[r]. A row outside the list, such as -1 for no current cell, just
// clears the selection.
void HistoryScreen::chooseBackup(int row) {
    chosen_.reset();
    diff_.reset();
    rows_.clear();
    if (row >= 0 && std::size_t(row) < entries_.size()) {
        chosen_ = std::size_t(row);
        try {
            // If the backup cannot be read, diff_ stays empty, the reason appears in diffLbl_ and
            // both put back buttons end up disabled. With three changed records the label ends in
            // "now: 3 records".
            diff_ = backups_->diff(entries_[*chosen_].name);
            rows_ = changeRows(*diff_, changeLimits());
            diffLbl_->setText(
                diff_->empty()
                    ? tx(QT_TRANSLATE_NOOP("pendant", "Before the store of %1 it was as now."))
                          .arg(backupTime())
                    : tx(QT_TRANSLATE_NOOP("pendant", "Before the store of %1 and now: %2"))
                          .arg(backupTime(), tx(QT_TRANSLATE_NOOP("pendant", "%1 records"))
                                                 .arg(diff_->changedRecords())));
        } catch (const std::exception& e) {
            diffLbl_->setText(QString::fromStdString(e.what()));
        }
    }
    fillChangeTable(diffTbl_, rows_);
    box_->setCurrentWidget(diffPage_);
    updateButtons();
}

// Relies on diffTbl_ showing rows_ in the same order. A record may take several lines, but each
// line carries its key, so selecting any member of it is enough. The fallback is the record handed
// to open, if there was one.
std::optional<RecordKey> HistoryScreen::chosenRecord() const {
    const int r = diffTbl_ ? diffTbl_->currentRow() : -1;
    if (r >= 0 && std::size_t(r) < rows_.size() && box_->currentWidget() == diffPage_)
        return rows_[std::size_t(r)].key;
    return selected_;
}

void HistoryScreen::updateButtons() {
    if (!dialog_)
        return;
    // Asked anew at each update, since a logout can happen while the dialog is open. The put back
    // methods check again themselves, so a button left enabled is not enough to store.
    const bool mayPutBack = rights().putBack;
    const bool readable = diff_.has_value();
    restoreBtn_->setEnabled(mayPutBack && readable && !diff_->empty());
    const std::optional<RecordKey> key = chosenRecord();
    // The order of the tests matters: readable and key guard the two dereferences in
    // putBackMembers. A record that equals its backup yields no members and keeps the button off.
    restoreRecordBtn_->setEnabled(mayPutBack && readable && key &&
                                  !putBackMembers(*diff_, *key).empty());
    pointBtn_->setEnabled(key.has_value() && box_->currentWidget() == diffPage_);
    changesBtn_->setEnabled(box_->currentWidget() == pointPage_);
}

void HistoryScreen::showChanges() {
    box_->setCurrentWidget(diffPage_);
    updateButtons();
}

void HistoryScreen::showPoint() {
    const std::optional<RecordKey> key = chosenRecord();
    if (!key)
        return;
    const PointTable t = pointTable(backups_->pointHistory(*key), changeLimits());
    const QSignalBlocker quiet(pointTbl_);
    // clear also drops the header labels; the columns depend on the members the record shows, so
    // they are set up again each time.
    pointTbl_->clear();
    pointTbl_->setColumnCount(t.columns.size());
    pointTbl_->setHorizontalHeaderLabels(t.columns);
    pointTbl_->setRowCount(int(t.rows.size()));
    for (int r = 0; r < int(t.rows.size()); ++r) {
        pointTbl_->setRowHeight(r, 44);
        for (int c = 0; c < t.rows[std::size_t(r)].size(); ++c) {
            pointTbl_->setItem(r, c,
                               cell(t.rows[std::size_t(r)][c],
                                    c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter));
            // t.changed has the same shape as t.rows, so one pair of indexes serves both.
            if (t.changed[std::size_t(r)][std::size_t(c)])
                markStandsOut(pointTbl_, r, c);
        }
    }
    pointTbl_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pointLbl_->setText(tx(QT_TRANSLATE_NOOP("pendant", "%1 across the backups (newest first):"))
                           .arg(QString::fromStdString(key->displayName())));
    box_->setCurrentWidget(pointPage_);
    updateButtons();
}

bool HistoryScreen::askPutBack(const QString& text, const std::vector<ChangeRow>& rows) {
    const QString title = QString::fromUtf8(kQuestion);
    const bool yes =
        hooks_.ask ? hooks_.ask(title, text, rows) : askChanges(dialog_, title, text, rows);
    // The login may have ended while the question was open (the key switch to auto).
    return yes && rights().putBack;
}

void HistoryScreen::afterPutBack(const RestoreResult& r) {
    // load goes first because it writes or clears info_ and would wipe the text set below. It also
    // reads the list again after the store.
    load();
    if (r.stored)
        info_->setText(
            tx(QT_TRANSLATE_NOOP("pendant", "Put back. The replaced file is kept as %1."))
                .arg(QString::fromStdString(r.backup)));
    else if (hooks_.message)
        hooks_.message(tx(kTitle), QString::fromStdString(r.error));
}

void HistoryScreen::putBackFile() {
    if (!chosen_ || !diff_ || !rights().putBack)
        return;
    // A copy, so the name to restore does not hang on chosen_ or entries_ while the question is
    // open.
    const BackupEntry entry = entries_[*chosen_];
    // diff_ runs from the backup to the current file, the put back the other way. With PosX
    // 100.000 in the backup and 120.000 now, the question shows 120.000 becoming 100.000, and a
    // record added since then is listed as removed.
    if (!askPutBack(restoreBackupQuestion(file_, backupTime(), diff_->changedRecords()),
                    changeRows(reversed(*diff_), changeLimits())))
        return;
    const RestoreResult r = backups_->restoreBackup(entry.name);
    // Runs before afterPutBack, so the teaching page can reopen the replaced file before the list
    // is read again.
    if (r.stored && hooks_.fileReplaced)
        hooks_.fileReplaced();
    afterPutBack(r);
}

void HistoryScreen::putBackRecord() {
    const std::optional<RecordKey> key = chosenRecord();
    if (!chosen_ || !diff_ || !key || !rights().putBack)
        return;
    // The shared pointer keeps this working set alive during the question and the store, even if
    // its owner lets go of it meanwhile. Without one the call ends silently.
    const std::shared_ptr<tempTeachData> td = hooks_.workingSet ? hooks_.workingSet() : nullptr;
    if (!td)
        return;
    const BackupEntry entry = entries_[*chosen_];
    if (!askPutBack(restoreRecordQuestion(QString::fromStdString(key->displayName()), backupTime()),
                    memberRows(*key, putBackMembers(*diff_, *key), changeLimits())))
        return;
    const RestoreResult r = backups_->restoreRecord(*td, entry.name, *key);
    // Depends on r.members, not r.stored: the teaching page is told about changed members even
    // when the store failed and afterPutBack shows the error.
    if (!r.members.empty() && hooks_.recordChanged)
        hooks_.recordChanged();
    afterPutBack(r);
}

}  // namespace pendant
