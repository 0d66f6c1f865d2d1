#pragma once

// The target list `tchRecordTable` as text rows: what the path check replays. The screen
// mirrors it into the table widget; the path-check thread reads a copy (rows()).

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pendant {

class tempTeachData;

inline constexpr int RECORD_NAME_IDX = 0;
inline constexpr int RECORD_TYPE_IDX = 1;
inline constexpr int RECORD_PATH_IDX = 2;
inline constexpr int RECORD_X_J1_IDX = 3;
inline constexpr int RECORD_Y_J2_IDX = 4;
inline constexpr int RECORD_Z_J3_IDX = 5;
inline constexpr int RECORD_RZ_J4_IDX = 6;
inline constexpr int RECORD_RY_J5_IDX = 7;
inline constexpr int RECORD_RX_J6_IDX = 8;
inline constexpr int RECORD_AUX1_J7_IDX = 9;
inline constexpr int RECORD_AUX2_J8_IDX = 10;
inline constexpr int RECORD_AUX3_IDX = 11;
inline constexpr int RECORD_AUX4_IDX = 12;
inline constexpr int RECORD_POSTURE_IDX = 13;
inline constexpr int RECORD_CC_IDX = 14;
inline constexpr int RECORD_RBCOORD_IDX = 15;
inline constexpr int kRecordColumns = 16;

using TargetRow = std::array<std::string, kRecordColumns>;

// The target fields of the teaching screen as texts (read on the main thread).
struct TargetFields {
    std::string posName;  // tchFilePosName
    std::array<std::string, 6> pose;
    std::string posture, counter, rbcoord;
    std::array<std::string, 4> aux;
    std::array<std::string, 8> joints;
    std::array<std::string, 4> curAux;  // Tch_Cur_Aux1..4
    bool useCC = false;                 // Tch_UseCC
    bool linear = false;                // tchLnrBtn (the move-to pair)
    bool linear2 = false;               // tchLnrBtn_2 (the path-check pair)
};

// A taught point of the working set as the add-target dialog reads it.
struct TeachPoint {
    std::string name;
    long long array = -1;
    long long dataType = 1;
    std::array<double, 6> pose{};
    long long posture = 0;
    long long multi = 0;
    std::array<double, 8> joints{};
    std::array<double, 4> aux{};
    long long rbcoord = 1;
};
// The working set's current row.
TeachPoint teachPointOf(const tempTeachData& td);

// Teach_add_target_tchReplacePage: a row from the target fields, or none naming the field that
// is not a number in `error`. `rowCount` is the table's size before the add.
std::optional<TargetRow> rowFromFields(const TargetFields& f, bool jointMode, bool aux,
                                       size_t rowCount, std::string* error = nullptr);
// AT_Btn_OK_clicked: a row from the taught point (not from the dialog's fields).
TargetRow rowFromPoint(const TeachPoint& p, bool position, bool linear, bool aux);

class TargetList {
  public:
    std::vector<TargetRow> rows() const;
    size_t size() const;
    void add(const TargetRow& row);
    // Swap with the row above / below; false (nothing changes) on the first / last row or an
    // invalid row.
    bool up(int r, bool aux);
    bool down(int r, bool aux);
    // Removes row r; the new path index (r, or r-1 when the last row went), or none.
    std::optional<int> remove(int r, bool aux);
    void clear();

  private:
    static void swapRows(TargetRow& a, TargetRow& b, bool aux);
    mutable std::mutex mutex_;
    std::vector<TargetRow> rows_;
};

}  // namespace pendant
