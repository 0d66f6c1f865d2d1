#pragma once

// Decisions of the posture, coordinate-system, tool and crossover-counter dialogs and of the
// tool offset dialog, free of widgets. The screen (ui/motion/SelectionScreen.h) applies them.

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace pendant {

class DataTable;
class Robot;
class tempTeachData;

// ---- crossover counter ----------------------------------------------------------------

// One character per joint, J1 first: 'F', '0', '1', or 0 when no button of the joint is on.
using CounterChoice = std::array<char, 6>;

// The character of joint n (1..6) in a counter text: the one at position 8 - n; 0 when the
// text is too short.
char counterChar(const QString& text, int joint);
// The buttons a counter text checks: a joint whose character is not "F", "0" or "1" has none.
CounterChoice counterChoice(const QString& text);
// A joint button clicked ("J3_F", ...): that joint's choice becomes the button's character;
// false for a name that is no joint button.
bool counterButton(CounterChoice& choice, const QString& buttonName);
// The text OK writes: "0x" and J6 down to J1. A joint without a choice keeps its character
// in `shown` (or "0" when it had none), so the text always has eight characters.
QString counterText(const CounterChoice& choice, const QString& shown);

// ---- posture and coordinate system ------------------------------------------------------

// Where a posture or coordinate-flag choice goes.
struct SelectionWrite {
    bool intoCell = false;  // the viewer's first selected cell (and obj_target is cleared)
    QString text;           // "%d"
    QString history;        // "posture Changed to 5"
};
// `targetIsSelectedCell`: the viewer table has a selection and obj_target is its first
// selected cell.
SelectionWrite Sel_Posture_clicked(int n, bool targetIsSelectedCell);
SelectionWrite Sel_Rbcoord_clicked(int n, bool targetIsSelectedCell);

// ---- tool offsets -------------------------------------------------------------------------

// Tools 0 to 8, each X, Y, Z (mm), Rz, Ry, Rx (degrees).
using ToolOffsets = std::array<std::array<double, 6>, 9>;

inline constexpr double kMaxOffsetMm = 10000.0;
inline constexpr double kMaxOffsetDeg = 360.0;

// The text a field shows for an offset: the shortest form that reads back ("0.0", "12.5").
QString offsetText(double value);
// The six fields read as offsets; nullopt with `error` set when one is no number, NaN or
// beyond +-10000 mm / +-360 degrees.
std::optional<std::array<double, 6>> parseOffsets(const std::array<QString, 6>& fields,
                                                  QString& error);
// Tool r + 1 := row r of the tool-offset table ("OfsX".."OfsRx"), at most eight rows; tools
// without a row keep their values. A row whose values do not read as numbers is skipped.
void loadOffsets(const DataTable& dfTool, ToolOffsets& offsets);
// Row r := tool r + 1, for every row of the table (at most eight).
// `tool` (1 to 8) is the tool just set: when the table has no row for it, rows are added up
// to it ("idx" its number, "RobotNo" 1, an empty "Description"), so that it is saved.
void storeOffsets(const ToolOffsets& offsets, DataTable& dfTool, int tool = 0);
// "No Tool" or "Tool n".
QString toolFieldText(int n);

class ToolView {
  public:
    virtual ~ToolView() = default;
    // The "ERR!" box.
    virtual void errorBox(const QString& title, const QString& text) = 0;
    // Motion history "tool", "Changed to", n.
    virtual void history(const QString& a, const QString& b, const QString& c) = 0;
};

struct ToolIo {
    std::function<std::shared_ptr<Robot>()> robot;
    std::function<std::shared_ptr<tempTeachData>()> workingSet;
    // Stores the local copy of the open file on the controller (asking again on failure).
    std::function<bool()> storeOpenFile;
};

// What opening the dialog for a tool asks of the screen.
struct ToolOpen {
    bool dialog = false;               // run the offset dialog
    QString label;                     // "Tool 3 Offset"
    std::array<QString, 6> fields;     // X, Y, Z, Rz, Ry, Rx
    std::optional<QString> toolField;  // the new text of Tch_Select_Tool
};

// What OK did.
struct ToolOk {
    bool close = false;                // the dialog closes
    std::optional<QString> toolField;  // the new text of Tch_Select_Tool
    bool saved = false;                // the teach file was written
    bool stored = false;               // and stored on the controller
};

class ToolLogic {
  public:
    // `offsets` is the jog controller's tool_offset.
    ToolLogic(ToolView& view, ToolOffsets& offsets, ToolIo io);
    void setOffsets(ToolOffsets& offsets) { offsets_ = &offsets; }
    ToolOffsets& offsets() { return *offsets_; }

    // `inForce`: the tool Tch_Select_Tool shows now.
    ToolOpen Teach_Tool_Set_Open(int n, int inForce);
    ToolOk TchToolSetOK_clicked(const std::array<QString, 6>& fields, int inForce);
    // Cancel sends and saves nothing; the values loaded at opening stay.
    void TchToolSetCancel_clicked() {}
    // Loads the offsets and selects tool n on the controller; false (after the "ERR!" box)
    // when the controller refused, which then keeps tool `inForce`.
    bool Teach_Tool_Set_Load(int n, int inForce);

    // acq_permission, changetool 0, settool n with `values`, changetool n, rel_permission.
    // A refusal is reported and tool `inForce` is selected again with the offsets of
    // `offsets` (its entry restored when the refused send had already changed it).
    bool sendTool(int n, const std::array<double, 6>& values, int inForce);

    int chosen() const { return chosen_; }

  private:
    void load();

    ToolView& view_;
    ToolOffsets* offsets_;
    ToolIo io_;
    int chosen_ = 0;
};

}  // namespace pendant
