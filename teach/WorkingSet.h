#pragma once

// The teach data working set: one teach file loaded into its tables, the current record
// chosen on the teaching screen and the robot's current position as the state poller last
// read it. Used on the main thread, except setCurPositionList and check_use_aux, which the
// state poller calls from its own thread.
//
// Loading (construction) reads the file through the codec, adds the display-name column
// "Position Name", gives the typed columns their types (missing values filled: "Array" -1,
// the integers 0, "Description" empty; 32-bit columns keep the low 32 bits of larger
// values). "DateTime" is left as the file has it: a record's date and time changes only when
// that record is changed (replace, a viewer edit). It throws VTP_Error for every codec error, an
// empty teach table ("Teaching file format is incorrect.\n  file : NAME"), a missing
// required column and a value that does not fit its column.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "teach/DataTable.h"
#include "teach/VerkaTeachFile.h"

namespace pendant {

// The robot's current position, 21 entries: X, Y, Z (mm), Rz, Ry, Rx (degrees), posture,
// multi-turn value, J1 to J8, auxiliary 1 to 4, robot coordinate system number. Entries
// 6, 7 and 20 hold whole numbers.
using PositionList = std::array<double, 21>;

// A date and time as text "YYYY-MM-DD HH:MM:SS".
using Clock = std::function<std::string()>;
// The local date and time of the system clock, in that form.
std::string localDateTime();

class tempTeachData {
  public:
    // Loads `fileName` (relative to the working directory). `pendantClock` stamps the
    // records that replace() changes; empty means localDateTime.
    tempTeachData(UseAuxSource useAux, const std::string& fileName, Clock pendantClock = {});

    bool use_aux() const { return useAuxFlag_.load(); }
    void check_use_aux();

    // The codec on this working set's file; it shares the tables.
    VerkaTeachFile& codec() { return codec_; }

    int getCurIndex() const { return curIndex_; }
    // Sets the current index and copies that row as the current record. VTP_Error when
    // there is no such row.
    void setCurIndex(int row);
    // The current record: a one-row table with the teach table's columns.
    const DataTable& getCurTeachData() const { return curRecord_; }
    std::int64_t getCurTD_SourceIndex() const;
    std::int64_t getCurTD_ArrayIndex() const;
    std::int64_t getCurTD_DataType() const;
    std::int64_t getCurTD_Replace() const;
    std::string getCurTD_PositionName() const;
    std::string getCurTD_DateTime() const;
    // Values of the current record as numbers (posture, multi-turn value and "PosRbcoord"
    // whole); a missing value or column reads as NaN.
    std::vector<double> getCurTD_PositionList() const;   // PosX..PosRx, PosPosture, PosMulti
    std::vector<double> getCurTD_PositionXList() const;  // the 8, PosAux1..4, PosRbcoord
    std::vector<double> getCurTD_JointXList() const;     // Jnt1..Jnt8
    // "Jnt1".."Jnt6" of the current record as stored (an integer stays one, missing stays
    // missing).
    std::vector<Cell> getCurTD_JointList() const;

    // The robot's current position. The poller replaces it whole; readers get one copy.
    void setCurPositionList(const PositionList& position);
    PositionList getCurPositionList_all() const;
    std::vector<double> getCurPositionList() const;   // entries 0..7
    std::vector<double> getCurPositionXList() const;  // entries 0..7 and 16..20
    std::vector<double> getCurJointList() const;      // entries 8..13
    std::vector<double> getCurJointXList() const;     // entries 8..15

    // Overwrites the current row's pose, posture, multi-turn value and joints (and, with
    // auxiliary axes, "Jnt7", "Jnt8", "PosAux1".."PosAux4", "PosRbcoord") from one copy of
    // the current position, sets "ToolNo" and "DateTime" (pendant clock), then writes the
    // file. A write error reaches the caller; the table keeps the new values. The current
    // record is not refreshed.
    void replace(int toolNo);
    // What replace(toolNo) writes into the current row, member by member, from one copy of
    // the current position and the pendant clock: the Replace question shows it, and
    // replaceWith then writes exactly what was shown.
    std::vector<std::pair<std::string, Cell>> replaceValues(int toolNo) const;
    void replaceWith(const std::vector<std::pair<std::string, Cell>>& values);

    DataTable& get_dataFrame() { return codec_.get_dfTeachData(); }
    std::string get_sVer() const { return codec_.get_sVer(); }
    DataTable& get_dfFrm() { return codec_.get_dfFrameOffset(); }
    DataTable& get_dfTool() { return codec_.get_dfToolOffset(); }
    void set_dfTool(DataTable table) { codec_.set_dfToolOffset(std::move(table)); }

    DataTable get_dispDataFrame() const;
    std::vector<std::vector<Cell>> get_dispDataFrameList() const;
    const std::vector<std::string>& get_dispLabels() const { return dispLabels_; }
    // One flag per display column: its cells are centred.
    const std::vector<bool>& centering() const { return centering_; }

    std::vector<Cell> get_DataTypeList() const;
    std::vector<Cell> get_ReplaceList() const;
    std::vector<Cell> get_PosXList() const;
    std::vector<Cell> get_PosYList() const;
    std::vector<Cell> get_NameList() const;

    // "pick" and 3 give "pick [3]"; a missing index or -1 gives the name alone.
    static std::string _fn_PositionName(const Cell& name, const Cell& arrayIndex);
    // The text shown for a value of a column ("DataType" 8 "PositionX", "Replace" 1
    // "Finish", "Array" 3 "[3]", reals in their shortest form).
    static std::string _getDataFrameStrings(const std::string& column, const Cell& value);

    // The display columns for the flag: 19 without auxiliary axes, 26 with.
    static std::vector<std::string> displayColumns(bool useAux);

  private:
    void setDisplay();
    void convertColumns(const std::string& fileName);
    const Cell& curCell(const char* column) const;
    double curReal(const char* column) const;

    UseAuxSource useAux_;
    std::atomic<bool> useAuxFlag_{false};
    Clock clock_;
    std::shared_ptr<const PositionList> position_;
    VerkaTeachFile codec_;
    int curIndex_ = 0;
    DataTable curRecord_;
    std::vector<std::string> dispLabels_;
    std::vector<bool> centering_;
};

}  // namespace pendant
