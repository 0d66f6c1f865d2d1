/*
 * Turns clicks and typed text from the selection dialogs into values for the screen, and carries a
 * tool change through to the controller. The counter, posture and coordinate functions keep no
 * state and only map text, numbers and button names to choices and back. Tool offsets go from the
 * working set's table into a ToolOffsets array, to the controller through sendTool, and back into
 * the table through storeOffsets. ToolLogic reaches that array through a pointer, and accepts
 * typed offsets into it only after the controller has taken them. Teach_Tool_Set_Open must run
 * before TchToolSetOK_clicked, because it records the tool being edited.
 */
#include "ui/motion/SelectionLogic.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "base/Log.h"
#include "controller/ErrorTables.h"
#include "controller/Robot.h"
#include "teach/DataTable.h"
#include "teach/WorkingSet.h"

namespace pendant {

namespace {

const char* const kOffsetColumns[6] = {"OfsX", "OfsY", "OfsZ", "OfsRz", "OfsRy", "OfsRx"};
constexpr std::size_t kToolRows = 8;

bool counterLetter(char c) {
    return c == 'F' || c == '0' || c == '1';
}

SelectionWrite selection(const char* what, int n, bool intoCell) {
    SelectionWrite w;
    w.intoCell = intoCell;
    w.text = QString::number(n);
    w.history = QStringLiteral("%1 Changed to %2").arg(QLatin1String(what)).arg(n);
    return w;
}

// One line of column names, then one line per row that starts with the row index, so that the log
// shows the whole tool table.
std::string tableText(const DataTable& t) {
    std::string s;
    for (const std::string& c : t.columns())
        s += c + ' ';
    for (std::size_t r = 0; r < t.rowCount(); ++r) {
        s += '\n' + std::to_string(r);
        for (std::size_t c = 0; c < t.columnCount(); ++c)
            s += ' ' + cellText(t.at(c, r));
    }
    return s;
}

}  // namespace

// ---- crossover counter ----------------------------------------------------------------

char counterChar(const QString& text, int joint) {
    // The text is "0x" followed by J6 down to J1, so J6 sits at index 2 and J1 at index 7.
    const int at = 8 - joint;
    if (joint < 1 || joint > 6 || at >= text.size())
        return 0;
    const QChar c = text.at(at);
    // A character outside ASCII becomes '?', which counterLetter rejects and counterText replaces
    // with '0', instead of being cut down to an unrelated char.
    return c.unicode() < 128 ? char(c.unicode()) : '?';
}

CounterChoice counterChoice(const QString& text) {
    CounterChoice choice{};
    for (int j = 1; j <= 6; ++j) {
        const char c = counterChar(text, j);
        // For "0x12" only J6 gets a choice, '1': the '2' of J5 has no button, and J4 to J1 are
        // missing from the text.
        choice[std::size_t(j - 1)] = counterLetter(c) ? c : 0;
    }
    return choice;
}

bool counterButton(CounterChoice& choice, const QString& name) {
    if (name.size() != 4 || name.at(0) != QLatin1Char('J') || name.at(2) != QLatin1Char('_'))
        return false;
    // digitValue gives -1 for a non-digit and toLatin1 gives 0 outside Latin-1. The check below
    // refuses both before `choice` is touched.
    const int joint = name.at(1).digitValue();
    const char c = char(name.at(3).toLatin1());
    if (joint < 1 || joint > 6 || !counterLetter(c))
        return false;
    choice[std::size_t(joint - 1)] = c;
    return true;
}

// With `shown` "0x12" and only J1 chosen as 'F' the result is "0x12000F": J6 and J5 come from
// `shown`, J4 to J2 fall back to '0'.
QString counterText(const CounterChoice& choice, const QString& shown) {
    QString text = QStringLiteral("0x");
    for (int j = 6; j >= 1; --j) {
        char c = choice[std::size_t(j - 1)];
        if (!c) {
            c = counterChar(shown, j);
            // Only characters the counter text can carry survive a joint left open.
            if (!c || c == '?')
                c = '0';
        }
        text += QLatin1Char(c);
    }
    return text;
}

// ---- posture and coordinate system ------------------------------------------------------

SelectionWrite Sel_Posture_clicked(int n, bool targetIsSelectedCell) {
    return selection("posture", n, targetIsSelectedCell);
}

SelectionWrite Sel_Rbcoord_clicked(int n, bool targetIsSelectedCell) {
    return selection("rbcoord", n, targetIsSelectedCell);
}

// ---- tool offsets -------------------------------------------------------------------------

QString offsetText(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    return QString::fromStdString(formatReal(value));
}

// Stops at the first bad field, so `error` describes one field and no partly read set is returned.
std::optional<std::array<double, 6>> parseOffsets(const std::array<QString, 6>& fields,
                                                  QString& error) {
    static const char* const names[6] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
    std::array<double, 6> v{};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<double> d = parseDecimal(fields[i].toStdString());
        const bool mm = i < 3;
        // Indices 0 to 2 are lengths, 3 to 5 angles. The limit itself is accepted: 360 passes for
        // Rz, 360.5 does not.
        const double limit = mm ? kMaxOffsetMm : kMaxOffsetDeg;
        if (!d) {
            error = QStringLiteral("%1 offset \"%2\" is not a number.")
                        .arg(QLatin1String(names[i]), fields[i]);
            return std::nullopt;
        }
        if (std::fabs(*d) > limit) {
            error = QStringLiteral("%1 offset %2 is beyond +-%3 %4.")
                        .arg(QLatin1String(names[i]), fields[i])
                        .arg(limit)
                        .arg(mm ? QStringLiteral("mm") : QStringLiteral("deg"));
            return std::nullopt;
        }
        v[i] = *d;
    }
    return v;
}

// A table that lacks even one offset column changes nothing. Row 2 fills entry 3, and entry 0 is
// not touched.
void loadOffsets(const DataTable& dfTool, ToolOffsets& offsets) {
    for (const char* c : kOffsetColumns)
        if (!dfTool.hasColumn(c))
            return;
    for (std::size_t r = 0; r < dfTool.rowCount() && r < kToolRows; ++r) {
        // Collected locally first, so that a row failing at its fourth cell does not leave a tool
        // with three new and three old offsets.
        std::array<double, 6> v{};
        bool ok = true;
        for (std::size_t i = 0; i < 6 && ok; ++i) {
            const std::optional<double> d = cellReal(dfTool.at(kOffsetColumns[i], r));
            ok = d && std::isfinite(*d);
            if (ok)
                v[i] = *d;
        }
        if (ok)
            offsets[r + 1] = v;
        else
            LOG_WARNING("tool_offset row {} does not hold six numbers; tool {} keeps its offsets",
                        r, r + 1);
    }
}

void storeOffsets(const ToolOffsets& offsets, DataTable& dfTool, int tool) {
    for (const char* c : kOffsetColumns)
        dfTool.addColumn(c);
    // With 3 rows and tool 5, rows 3 and 4 are appended with "idx" 4 and 5, and the last loop
    // fills both from `offsets`. Tool 0 adds no row.
    while (tool > 0 && dfTool.rowCount() < std::min(std::size_t(tool), kToolRows)) {
        const std::size_t r = dfTool.appendRow();
        dfTool.set(dfTool.addColumn("idx"), r, Cell(std::int64_t(r + 1)));
        dfTool.set(dfTool.addColumn("RobotNo"), r, Cell(std::int64_t{1}));
        dfTool.set(dfTool.addColumn("Description"), r, Cell(std::string()));
    }
    for (std::size_t r = 0; r < dfTool.rowCount() && r < kToolRows; ++r)
        for (std::size_t i = 0; i < 6; ++i)
            dfTool.set(kOffsetColumns[i], r, Cell(offsets[r + 1][i]));
}

QString toolFieldText(int n) {
    return n == 0 ? QStringLiteral("No Tool") : QStringLiteral("Tool ") + QString::number(n);
}

// Only stores the reference and the pointer, so both targets must outlive this object. The screen
// can therefore pass itself while it is still being constructed.
ToolLogic::ToolLogic(ToolView& view, ToolOffsets& offsets, ToolIo io)
    : view_(view), offsets_(&offsets), io_(std::move(io)) {}

// Without a working set the offsets already in memory stay in use.
void ToolLogic::load() {
    const std::shared_ptr<tempTeachData> td = io_.workingSet ? io_.workingSet() : nullptr;
    if (td)
        loadOffsets(td->get_dfTool(), *offsets_);
}

// Deselects the tool, rewrites entry n, then selects it. After acq_permission each way out must
// reach rel_permission, either directly or through `restore`. `values` is not used for tool 0.
bool ToolLogic::sendTool(int n, const std::array<double, 6>& values, int inForce) {
    const std::shared_ptr<Robot> rb = io_.robot ? io_.robot() : nullptr;
    const auto refuse = [&](const char* what, const std::string& error) {
        LOG_WARNING("tool {}: {} refused: {}", n, what, error);
        view_.errorBox(QStringLiteral("ERR!"), QString::fromStdString(error));
        return false;
    };
    if (!rb)
        return refuse("the send", "no connection to the controller");
    if (n < 0 || n > 8 || inForce < 0 || inForce > 8)
        return refuse("the send", "no such tool");
    rb->acq_permission();
    // If tool 3 is in force and being edited, a refused changetool(3) comes after settool has
    // replaced entry 3. The old values are then read from *offsets_, so callers must not overwrite
    // them before the send succeeds.
    const auto restore = [&](bool tableChanged) {
        // The controller goes back to the tool the pendant shows, with the offsets it had.
        if (tableChanged && inForce == n && n != 0) {
            const auto& o = (*offsets_)[std::size_t(inForce)];
            rb->settool(inForce, o[0], o[1], o[2], o[3], o[4], o[5]);
        }
        rb->changetool(inForce);
        rb->rel_permission();
    };
    Results r = rb->changetool(0);
    // No change has been accepted at this point, so there is nothing to restore and releasing the
    // permission is enough.
    if (!r.ok()) {
        const std::string e = commandErrorText(r);
        rb->rel_permission();
        return refuse("changetool 0", e);
    }
    if (n != 0) {
        r = rb->settool(n, values[0], values[1], values[2], values[3], values[4], values[5]);
        if (!r.ok()) {
            const std::string e = commandErrorText(r);
            restore(false);
            return refuse("settool", e);
        }
        r = rb->changetool(n);
        if (!r.ok()) {
            const std::string e = commandErrorText(r);
            restore(true);
            return refuse("changetool", e);
        }
    }
    rb->rel_permission();
    return true;
}

ToolOpen ToolLogic::Teach_Tool_Set_Open(int n, int inForce) {
    ToolOpen out;
    if (n < 0 || n > 8)
        return out;
    load();
    // Kept for TchToolSetOK_clicked, which receives only the field texts. Tool 0 is recorded too,
    // and an OK would then just close the dialog.
    chosen_ = n;
    // Tool 0 has no offsets to edit, so it is sent at once. On refusal toolField stays empty and
    // the screen keeps its text.
    if (n == 0) {
        if (sendTool(0, {}, inForce))
            out.toolField = toolFieldText(0);
        return out;
    }
    out.dialog = true;
    out.label = QStringLiteral("Tool %1 Offset").arg(n);
    for (std::size_t i = 0; i < 6; ++i)
        out.fields[i] = offsetText((*offsets_)[std::size_t(n)][i]);
    return out;
}

// Each stage needs the one before it: parse, send, keep in memory, save, store. A bad field or a
// refused send leaves the dialog open. A failed save still closes it and reports the new tool,
// because the controller has already switched to it.
ToolOk ToolLogic::TchToolSetOK_clicked(const std::array<QString, 6>& fields, int inForce) {
    ToolOk out;
    const int n = chosen_;
    if (n < 1 || n > 8) {
        out.close = true;
        return out;
    }
    QString error;
    const std::optional<std::array<double, 6>> values = parseOffsets(fields, error);
    if (!values) {
        view_.errorBox(QStringLiteral("ERR!"), error);
        return out;  // the dialog stays open, nothing sent
    }
    if (!sendTool(n, *values, inForce))
        return out;
    (*offsets_)[std::size_t(n)] = *values;
    out.toolField = toolFieldText(n);
    view_.history(QStringLiteral("tool"), QStringLiteral("Changed to"), QString::number(n));
    out.close = true;

    const std::shared_ptr<tempTeachData> td = io_.workingSet ? io_.workingSet() : nullptr;
    if (!td)
        return out;
    try {
        DataTable table = td->get_dfTool();
        storeOffsets(*offsets_, table, n);
        // Index of the last row that holds a tool: 5 rows give 4, 9 rows give 7. storeOffsets has
        // provided at least n rows, so it is not negative.
        const long last = long(std::min(table.rowCount(), kToolRows)) - 1;
        LOG_INFO("row={},dfTool={}", last, tableText(table));
        td->set_dfTool(std::move(table));
        td->codec().writeDataFrame();
        out.saved = true;
    } catch (const std::exception& e) {
        LOG_WARNING("tool offsets not written: {}", e.what());
        view_.errorBox(QStringLiteral("ERR!"),
                       QStringLiteral("The tool offsets could not be written.\n%1")
                           .arg(QString::fromUtf8(e.what())));
        return out;
    }
    // Reached only after the file was written. Without a storeOpenFile callback `stored` stays
    // false.
    out.stored = io_.storeOpenFile && io_.storeOpenFile();
    return out;
}

// load() writes into the shared array, so its result is set aside and the earlier values are put
// back for the send. On success the loaded offsets of all tools are taken over, not just those of
// tool n.
bool ToolLogic::Teach_Tool_Set_Load(int n, int inForce) {
    if (n < 1 || n > 8)
        return false;
    const ToolOffsets before = *offsets_;
    load();
    const ToolOffsets loaded = *offsets_;
    // A refused send restores the tool in force with the offsets the controller has.
    *offsets_ = before;
    if (!sendTool(n, loaded[std::size_t(n)], inForce))
        return false;
    *offsets_ = loaded;
    return true;
}

}  // namespace pendant
