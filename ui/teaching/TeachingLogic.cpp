/*
 * Decides what opening, replacing and editing teach data do, and leaves the showing to
 * TeachingView and the outside work to the functions in TeachingIo. Opening fetches a file, makes
 * sure a local copy exists and builds a working set on it; from then on openFile_ names the target
 * of stores. A replace or a viewer edit changes the working set, writes the local file and then
 * calls storeOpenFile, in that order, so a failed write never reaches the controller. The outcome
 * structs keep local success and controller success apart.
 */
#include "ui/teaching/TeachingLogic.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "base/Log.h"
#include "teach/TeachDiff.h"
#include "teach/WorkingSet.h"
#include "teach/transfer/ProgramList.h"
#include "ui/kit/ToolField.h"

namespace pendant {

namespace {

// The macro only marks the text for the translation tools; the string stays English and the view
// receives it that way.
const QString kMessage = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Message"));

std::string localPath(const std::string& folder, const QString& name) {
    return (std::filesystem::path(folder) / name.toStdString()).string();
}

double roundedTo3(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return std::strtod(text, nullptr);
}

}  // namespace

// The view is held by reference and has to outlive this object.
TeachingLogic::TeachingLogic(TeachingView& view, TeachingIo io) : view_(view), io_(std::move(io)) {}

ProgramList TeachingLogic::programItems(const std::string& ls) {
    ProgramList items;
    for (const auto& [number, name] : programList(ls))
        items.emplace_back(QString::fromStdString(number), QString::fromStdString(name));
    return items;
}

// Without a listHome function the result is an empty list, not an error.
ProgramList TeachingLogic::Teach_file_select() {
    if (!io_.listHome)
        return {};
    return programItems(io_.listHome());
}

// oneLine changes only the line breaks, not the wording. A code without a text of its own falls to
// the default, which prints the number: 3010 ends in "PreMsg=3010".
QString TeachingLogic::preMsgText(int code, bool oneLine) {
    switch (code) {
        case 3001:
            return {};
        case 3002:
            return oneLine
                       ? QStringLiteral(QT_TRANSLATE_NOOP(
                             "pendant", "Python Teaching data size exceeded 10. Please change it."))
                       : QStringLiteral(QT_TRANSLATE_NOOP(
                             "pendant",
                             "Python Teaching data size exceeded 10.\nPlease change it."));
        case 3003:
            return oneLine ? QStringLiteral(
                                 "The total size of Python teaching data exceeds 100. Please "
                                 "change it.")
                           : QStringLiteral(
                                 "The total size of\nPython teaching data exceeds 100.\nPlease "
                                 "change it.");
        case 3004:
            return oneLine
                       ? QStringLiteral(QT_TRANSLATE_NOOP(
                             "pendant", "Python Teaching name is the same. Please change it."))
                       : QStringLiteral(QT_TRANSLATE_NOOP(
                             "pendant", "Python Teaching name is the same.\nPlease change it."));
        default:
            return (oneLine ? QStringLiteral("Please check your Python Teaching Data.\nPreMsg=%1")
                            : QStringLiteral("Please check your\nPython Teaching Data.\nPreMsg=%1"))
                .arg(code);
    }
}

int TeachingLogic::toolNumber(const QString& text) {
    return toolFieldNumber(text);
}

OpenOutcome TeachingLogic::openProgram(const QString& name) {
    return open(name, false);
}

OpenOutcome TeachingLogic::openDefault(const QString& name) {
    return open(name, true);
}

// Shared by both trees. The program tree reports through message and starts from jog_fail; the
// default tree reports through fileMessage and leaves the jog view unset unless the code is 3001
// or something throws. Exceptions from the steps inside the try end up as a message and a null td.
OpenOutcome TeachingLogic::open(const QString& name, bool defaultTree) {
    OpenOutcome out;
    // Set before anything can fail, so getfname names the file last asked for, while openFile_ may
    // still name the one before.
    getfname_ = name;
    if (!defaultTree)
        out.check_jog_view = JogView::jog_fail;
    try {
        const std::string file = name.toStdString();
        // teach_data skips the pre-processor, so it goes on with 3001, the code treated as success
        // below.
        int code = 3001;
        if (name != kTeachData) {
            view_.showLoading();
            code = io_.preProcessor(file);
            // Recorded straight away, so PreMsg() reports this code even if the fetch then throws.
            preMsg_ = code;
            if (!defaultTree)
                LOG_INFO("Pre_processor {}", code);
            const Json doc = io_.fetch(file);
            // A robot program has to carry "teach_data" at its top level. The throw lands in the
            // catch below, before the local file or openFile_ is touched here.
            if (!doc.is_object() || !doc.contains("teach_data"))
                throw std::runtime_error("the teach file " + file + " has no \"teach_data\"");
        } else {
            io_.fetch(file);
        }
        preMsg_ = code;
        const std::string local = localPath(io_.localFolder, name);
        // When the fetch leaves no local file of that name, the template "org" is copied in its
        // place. copy_file throws if the template is missing, which counts as a failed opening.
        if (!std::filesystem::exists(local))
            std::filesystem::copy_file(localPath(io_.localFolder, QStringLiteral("org")), local);
        out.td = io_.openWorkingSet(local);
        // Follows openWorkingSet on purpose: if that throws, openFile_ still matches the old
        // working set, which the caller keeps because td is null.
        openFile_ = name;
        out.PreMsg = code;
        // Any other code still hands over the new working set; it brings up a message, and the
        // positions are not offered.
        if (code == 3001) {
            out.check_jog_view = JogView::jog;
            out.positionsOffered = true;
            out.startLoadingHop = true;
        } else if (defaultTree) {
            view_.fileMessage(preMsgText(code, true));
        } else {
            view_.message(kMessage, preMsgText(code, false));
        }
    } catch (const std::exception& e) {
        out.td = nullptr;
        out.positionsOffered = false;
        out.check_jog_view = JogView::jog_fail;
        const QString why = QString::fromStdString(e.what());
        if (defaultTree)
            view_.fileMessage(
                QStringLiteral("Please check your Python Teaching Data.\n=%1").arg(why));
        else
            view_.message(
                kMessage,
                QStringLiteral("Please check your\nPython Teaching Data.\nException=%1").arg(why));
    }
    // From the program tree the hop starts whatever the result, even after an exception. From the
    // default tree it needs code 3001.
    if (!defaultTree)
        out.startLoadingHop = true;
    return out;
}

std::shared_ptr<tempTeachData> TeachingLogic::reopenOpenFile() {
    if (openFile_.isEmpty())
        throw std::runtime_error("no teach file is open");
    // Built from openFile_, not getfname_, because the last name asked for may belong to an
    // opening that failed.
    return io_.openWorkingSet(localPath(io_.localFolder, openFile_));
}

bool TeachingLogic::storeOpenFile(std::string* backup) {
    if (openFile_.isEmpty()) {
        view_.errorBox(QStringLiteral("ERR!"),
                       QStringLiteral(QT_TRANSLATE_NOOP(
                           "pendant", "No teach file is open.\nThe change stays on the pendant.")));
        return false;
    }
    // Repeats until a store succeeds or the operator declines; there is no limit on the attempts.
    // Error and backup name are fresh in each round, and the caller's backup is written on success
    // alone. A missing store function takes the same path as a failed store.
    for (;;) {
        std::string error, backupName;
        if (io_.store && io_.store(openFile_.toStdString(), error, backupName)) {
            if (backup)
                *backup = backupName;
            return true;
        }
        if (!io_.store)
            error = "no connection to the controller";
        LOG_WARNING("{} not stored on the controller: {}", openFile_.toStdString(), error);
        if (!view_.storeFailed(openFile_, QString::fromStdString(error)))
            return false;
    }
}

// Works in the order question, working set, local file, controller. Declining returns before
// anything is changed.
ReplaceOutcome TeachingLogic::Replace_select(tempTeachData& td, std::optional<int> row,
                                             const QString& toolText, const QString& positionName) {
    ReplaceOutcome out;
    // The values are taken once: the question shows what replaceWith then writes.
    std::vector<std::pair<std::string, Cell>> values;
    std::vector<ChangeRow> changes;
    QString record;
    // Without a row the values and changes stay empty, so the plain question is asked first and
    // the "Select Your Data" box follows a YES.
    if (row) {
        out.toolNo = toolNumber(toolText);
        values = td.replaceValues(out.toolNo);
        const DataTable& teach = td.get_dataFrame();
        const auto at = static_cast<std::size_t>(td.getCurIndex());
        // An index past the table leaves changes empty, and the question falls back to the plain
        // text without a change table.
        if (at < teach.rowCount()) {
            const RecordKey key = recordKeys(teach, TeachPart::Teach)[at];
            record = QString::fromStdString(key.displayName());
            changes = memberRows(key, replaceChanges(teach, at, values), changeLimits());
        }
    }
    const QString question =
        QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Are you sure to save Current Position?"));
    if (!view_.askChanges(QStringLiteral("Question"),
                          changes.empty() ? question : replaceQuestion(record), changes))
        return out;
    if (!row) {
        view_.errorBox(QStringLiteral("ERR!"),
                       QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Select Your Data")));
        return out;
    }
    LOG_INFO("strToolNo={},toolNo={}", toolText.toStdString(), out.toolNo);
    // A failure here returns with replaced false and skips the store, so the controller keeps its
    // file.
    try {
        td.replaceWith(values);
        td.setCurIndex(*row);
        td.codec().writeDataFrame();
    } catch (const std::exception& e) {
        view_.message(QStringLiteral("ERR!"),
                      QStringLiteral("The teach file could not be written.\n%1").arg(e.what()));
        return out;
    }
    out.replaced = true;
    QString name = positionName;
    // Drops one trailing asterisk from the displayed name: "P1*" is reported as "P1".
    if (name.endsWith(QLatin1Char('*')))
        name.chop(1);
    std::string backup;
    // replaced is already true at this point, so a store that fails in the end gives replaced
    // without stored, and the message stays empty.
    out.stored = storeOpenFile(&backup);
    if (out.stored)
        out.message =
            QStringLiteral("%1 stored in %2\n%3")
                .arg(name, openFile_,
                     backup.empty()
                         ? QStringLiteral(
                               QT_TRANSLATE_NOOP("pendant", "(no earlier file to back up)"))
                         : QStringLiteral("backup: %1").arg(QString::fromStdString(backup)));
    LOG_INFO("Teach Replace: {}", name.toStdString());
    // Written for failed stores too, for example "replace [teach_data] P1 Fail". Without a pendant
    // clock the time comes from localDateTime.
    view_.history(QStringLiteral("replace [%1] %2 %3")
                      .arg(openFile_, name,
                           out.stored ? QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Success"))
                                      : QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Fail"))),
                  QString::fromStdString(io_.clock ? io_.clock() : localDateTime()));
    return out;
}

// Columns 11 and 12 fall between the two ranges because viewerValue reads them as an integer and
// as hexadecimal. The second range ends at 18, or at 24 with auxiliary axes, so column 20 is real
// only with them.
bool TeachingLogic::realColumn(int c, bool useAux) {
    return (c >= 5 && c <= 10) || (c >= 13 && c <= (useAux ? 24 : 18));
}

std::optional<Cell> TeachingLogic::viewerValue(int column, const QString& text, bool useAux) {
    const std::string t = text.trimmed().toStdString();
    if (realColumn(column, useAux)) {
        const std::optional<double> v = parseDecimal(t);
        if (!v)
            return std::nullopt;
        return Cell(roundedTo3(*v));
    }
    // The prefix is optional: "0x1A" and "1A" both give 26. A bare "0x" is too short to be
    // stripped and fails the pattern on its "x". The limit of 16 digits keeps the value within 64
    // bits; sixteen F's come out as -1 in the signed cell.
    if (column == 12) {
        std::string hex = t;
        if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
            hex = hex.substr(2);
        static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{1,16}$"));
        if (!re.match(QString::fromStdString(hex)).hasMatch())
            return std::nullopt;
        return Cell(static_cast<std::int64_t>(std::strtoull(hex.c_str(), nullptr, 16)));
    }
    // Column 25 is an integer with auxiliary axes; without them it reaches the end and is refused.
    if (column == 11 || (useAux && column == 25)) {
        const std::optional<std::int64_t> v = parseDecimalInteger(t);
        if (!v)
            return std::nullopt;
        return Cell(*v);
    }
    // Takes the text as typed, not the trimmed copy, so spaces around a name are kept.
    if (column == 2)
        return Cell(text.toStdString());
    return std::nullopt;
}

ViewerOutcome TeachingLogic::ViewerCellSaved(tempTeachData& td, int column, int record,
                                             const QString& text) {
    ViewerOutcome out;
    const auto& labels = td.get_dispLabels();
    // editableColumn merely excludes 0, 1, 3 and 4, so a negative or too large column passes it;
    // the bounds tests protect the index into labels.
    if (!editableColumn(column) || column < 0 || column >= int(labels.size()))
        return out;
    DataTable& table = td.get_dataFrame();
    if (record < 0 || std::size_t(record) >= table.rowCount())
        return out;
    const std::optional<std::size_t> row = std::size_t(record);
    // Read before the edit, so the log line at the end gives the name the record had until now.
    const std::string wanted = cellText(table.at("Position Name", *row));
    const std::optional<Cell> value = viewerValue(column, text, td.use_aux());
    if (!value) {
        view_.message(QStringLiteral("ERR!"),
                      QStringLiteral("\"%1\" does not fit %2.\nNothing was saved.")
                          .arg(text, QString::fromStdString(labels[column])));
        return out;
    }
    const std::string& name = labels[column];
    // A column 2 text equal to the old one returns with saved false and leaves DateTime alone.
    // Other columns are written even when the value is the same.
    if (column == 2 && cellText(table.at(name, *row)) == text.toStdString())
        return out;
    // One time text serves both the record and out.dateTime, so the viewer shows exactly what was
    // stored.
    const std::string now = io_.clock ? io_.clock() : localDateTime();
    try {
        table.set(name, *row, *value);
        table.set("DateTime", *row, Cell(now));
        td.codec().writeDataFrame();
    } catch (const std::exception& e) {
        view_.message(QStringLiteral("ERR!"),
                      QStringLiteral("The teach file could not be written.\n%1").arg(e.what()));
        return out;
    }
    out.saved = true;
    out.dateTime = QString::fromStdString(now);
    // saved stays true whatever happens here; stored tells whether the controller has the edit as
    // well.
    out.stored = storeOpenFile();
    LOG_INFO("{} is saved at {}", cellText(*value), wanted);
    return out;
}

}  // namespace pendant
