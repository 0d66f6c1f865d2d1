/*
 * Builds target rows as text and keeps them in an ordered, mutex-guarded list. rowFromFields
 * converts screen texts and fails on a field that isn't a number, while rowFromPoint formats
 * numbers already held and has no failure result. Either row can go in through add, and rows are
 * then moved or removed by index. Each public method of TargetList holds the lock for its whole
 * body, so another thread sees the list before or after a change, not halfway. An index may name a
 * different row once the list has changed.
 */
#include "motion/TargetList.h"

#include <cmath>

#include "motion/TargetRules.h"

namespace pendant {

namespace {

// Columns that hold values: all on auxiliary-axis models, 0..8, 13 and 14 on the others.
bool valueColumn(int c, bool aux) {
    // Without aux, columns 9..12 and 15 stay behind when values move. Both row builders leave them
    // empty in that case, so there is nothing to carry.
    return aux || c <= RECORD_RX_J6_IDX || c == RECORD_POSTURE_IDX || c == RECORD_CC_IDX;
}

}  // namespace

std::optional<TargetRow> rowFromFields(const TargetFields& f, bool jointMode, bool aux,
                                       size_t rowCount, std::string* error) {
    TargetRow row;
    const std::string& n = f.posName;
    // An empty name, or one ending in '*', gives way to a numbered one: with rowCount 4 the row is
    // named "Target5".
    row[RECORD_NAME_IDX] =
        (!n.empty() && n.back() != '*') ? n : "Target" + std::to_string(rowCount + 1);
    row[RECORD_TYPE_IDX] = jointMode ? "Joint" : "Position";
    row[RECORD_PATH_IDX] = f.linear2 ? "Linear" : "PTP";
    // Stores the number with three decimals, so "12.5" becomes "12.500". The first bad field ends
    // the build, so error names that one alone; on success it is left untouched.
    auto put = [&](int col, const std::string& text, const char* name) {
        const auto v = fieldNumber(text);
        if (!v) {
            if (error)
                *error = name;
            return false;
        }
        row[col] = fmt3(*v);
        return true;
    };
    static const char* poseNames[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};
    static const char* jointNames[] = {"J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8"};
    static const char* auxNames[] = {"Aux1", "Aux2", "Aux3", "Aux4"};
    for (int i = 0; i < 6; ++i)
        if (!(jointMode ? put(RECORD_X_J1_IDX + i, f.joints[i], jointNames[i])
                        : put(RECORD_X_J1_IDX + i, f.pose[i], poseNames[i])))
            return std::nullopt;
    if (aux) {
        if (jointMode) {
            if (!put(RECORD_AUX1_J7_IDX, f.joints[6], "J7") ||
                !put(RECORD_AUX2_J8_IDX, f.joints[7], "J8"))
                return std::nullopt;
            // Joint mode supplies only eight values, so the last two auxiliary columns get a fixed
            // zero text.
            row[RECORD_AUX3_IDX] = row[RECORD_AUX4_IDX] = "0.000";
        } else {
            for (int i = 0; i < 4; ++i)
                if (!put(RECORD_AUX1_J7_IDX + i, f.aux[i], auxNames[i]))
                    return std::nullopt;
        }
        row[RECORD_RBCOORD_IDX] = f.rbcoord;
    }
    // Posture and counter are copied unparsed; a bad text here doesn't make the build fail.
    row[RECORD_POSTURE_IDX] = f.posture;
    row[RECORD_CC_IDX] = f.counter;
    return row;
}

TargetRow rowFromPoint(const TeachPoint& p, bool position, bool linear, bool aux) {
    TargetRow row;
    // A negative array means no index. Index 0 is shown, so point P becomes "P [0]".
    row[RECORD_NAME_IDX] = p.array >= 0 ? p.name + " [" + std::to_string(p.array) + "]" : p.name;
    row[RECORD_PATH_IDX] = linear ? "Linear" : "PTP";
    if (position) {
        row[RECORD_TYPE_IDX] = "Position";
        for (int i = 0; i < 6; ++i)
            row[RECORD_X_J1_IDX + i] = fmt3(p.pose[i]);
        if (aux) {
            for (int i = 0; i < 4; ++i)
                row[RECORD_AUX1_J7_IDX + i] = fmt3(p.aux[i]);
            row[RECORD_RBCOORD_IDX] = std::to_string(p.rbcoord);
        }
    } else {
        row[RECORD_TYPE_IDX] = "Joint";
        for (int i = 0; i < 6; ++i)
            row[RECORD_X_J1_IDX + i] = fmt3(p.joints[i]);
        if (aux) {
            row[RECORD_AUX1_J7_IDX] = fmt3(p.joints[6]);
            row[RECORD_AUX2_J8_IDX] = fmt3(p.joints[7]);
            row[RECORD_AUX3_IDX] = row[RECORD_AUX4_IDX] = "0.000";
            row[RECORD_RBCOORD_IDX] = std::to_string(p.rbcoord);
        }
    }
    row[RECORD_POSTURE_IDX] = std::to_string(p.posture);
    row[RECORD_CC_IDX] = counterText(p.multi);
    return row;
}

std::vector<TargetRow> TargetList::rows() const {
    std::lock_guard<std::mutex> l(mutex_);
    return rows_;
}

size_t TargetList::size() const {
    std::lock_guard<std::mutex> l(mutex_);
    return rows_.size();
}

void TargetList::add(const TargetRow& row) {
    std::lock_guard<std::mutex> l(mutex_);
    rows_.push_back(row);
}

// Takes no lock itself: up and down call it while holding mutex_, which must not be locked twice
// by one thread.
void TargetList::swapRows(TargetRow& a, TargetRow& b, bool aux) {
    for (int c = 0; c < kRecordColumns; ++c)
        if (valueColumn(c, aux))
            std::swap(a[c], b[c]);
}

bool TargetList::up(int r, bool aux) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r < 1 || r >= static_cast<int>(rows_.size()))
        return false;
    swapRows(rows_[r - 1], rows_[r], aux);
    return true;
}

bool TargetList::down(int r, bool aux) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r < 0 || r + 1 >= static_cast<int>(rows_.size()))
        return false;
    swapRows(rows_[r], rows_[r + 1], aux);
    return true;
}

std::optional<int> TargetList::remove(int r, bool aux) {
    std::lock_guard<std::mutex> l(mutex_);
    const int n = static_cast<int>(rows_.size());
    if (r < 0 || r >= n)
        return std::nullopt;
    // Moves the values below r up by one row, leaving the last row redundant for pop_back to drop.
    for (int i = r; i + 1 < n; ++i)
        for (int c = 0; c < kRecordColumns; ++c)
            if (valueColumn(c, aux))
                rows_[i][c] = rows_[i + 1][c];
    rows_.pop_back();
    // The size is already reduced here: removing row 2 of three leaves size 2, so the result is 1.
    // Removing the only row gives -1.
    return r == static_cast<int>(rows_.size()) ? r - 1 : r;
}

void TargetList::clear() {
    std::lock_guard<std::mutex> l(mutex_);
    rows_.clear();
}

}  // namespace pendant
