#pragma once

// Decisions of the teaching and viewer screens, free of widgets: the program list, opening a
// teach file with the message of each result code, what a replace writes and stores, and
// which viewer edits are saved as what. The screen (ui/teaching/TeachingScreen.h) applies them.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "teach/DataTable.h"
#include "teach/TeachJson.h"
#include "ui/kit/Navigation.h"
#include "ui/teaching/HistoryLogic.h"

namespace pendant {

class tempTeachData;

// What the logic shows; the screen implements it on the main thread.
class TeachingView {
  public:
    virtual ~TeachingView() = default;
    // The loading page, painted before the pre-processor runs.
    virtual void showLoading() = 0;
    // A pop-up with an OK button (Popup_MsgBox).
    virtual void message(const QString& title, const QString& text) = 0;
    // The critical file box MsgBoxFile, titled "Message".
    virtual void fileMessage(const QString& text) = 0;
    // The plain box MsgBoxS ("ERR!" boxes).
    virtual void errorBox(const QString& title, const QString& text) = 0;
    // A YES/NO question; true for YES.
    virtual bool ask(const QString& title, const QString& text) = 0;
    // A YES/NO question that shows what will change, member by member; true for YES.
    virtual bool askChanges(const QString& title, const QString& text,
                            const std::vector<ChangeRow>& changes) {
        (void)changes;
        return ask(title, text);
    }
    // A store on the controller failed; true when the operator asks to store again.
    virtual bool storeFailed(const QString& file, const QString& error) = 0;
    // An operation history entry with the pendant clock's time text.
    virtual void history(const QString& entry, const QString& time) = 0;
};

// What the logic reaches outside itself. The main window fills it from the transfer.
struct TeachingIo {
    std::function<std::string()> listHome;  // "ls" output of the controller's home folder
    std::function<int(const std::string&)> preProcessor;
    std::function<Json(const std::string&)> fetch;  // Json_Store
    // Json_Update: false with `error` on failure; `backup` names the previous file's backup.
    std::function<bool(const std::string&, std::string& error, std::string& backup)> store;
    // A working set on a local file (throws when it cannot be built).
    std::function<std::shared_ptr<tempTeachData>(const std::string& file)> openWorkingSet;
    std::function<std::string()> clock;  // pendant clock, "YYYY-MM-DD HH:MM:SS"
    std::string localFolder = ".";       // local copies and the template "org"
    // The transfer itself, for the program's history on the controller; none without a
    // connection. The auxiliary-axes flag the history reads old-layout backups with.
    Teaching_data* transfer = nullptr;
    UseAuxSource useAux;
    std::function<HistoryRights()> historyRights;  // who may look and put back now
};

using ProgramList = std::vector<std::pair<QString, QString>>;  // "01.", name

// The result of opening a teach file.
struct OpenOutcome {
    std::optional<JogView> check_jog_view;  // jog or jog_fail; none: leave it
    std::shared_ptr<tempTeachData> td;      // the new working set, or null: keep the old one
    bool positionsOffered = false;          // 3001: tchPosSelectBtn and actionViewer on
    bool startLoadingHop = false;
    int PreMsg = 0;
};

// What a replace did.
struct ReplaceOutcome {
    bool replaced = false;  // the record holds the current position, the local copy written
    bool stored = false;    // and the controller has it
    int toolNo = 0;
    QString message;  // once stored, for the teaching page: the point, the file, the backup
};

// What a viewer edit did.
struct ViewerOutcome {
    bool saved = false;   // the record and the local copy changed
    bool stored = false;  // the controller has it
    QString dateTime;     // the new "DateTime", shown in column 4
};

class TeachingLogic {
  public:
    TeachingLogic(TeachingView& view, TeachingIo io);

    static inline const QString kTeachData = QStringLiteral("teach_data");

    // The robot programs of an "ls" output (programList, teach/transfer/ProgramList.h).
    static ProgramList programItems(const std::string& lsOutput);
    ProgramList Teach_file_select();

    // The text a pre-processor result code shows, for the program tree (`oneLine` false)
    // and for the default file tree (true). Empty for 3001.
    static QString preMsgText(int code, bool oneLine);
    // The digits of the tool field as a number: "Tool 3" gives 3, "No Tool" 0.
    static int toolNumber(const QString& text);

    // Opening from the program tree (Teach_FileNameClicked) and from the default teach
    // file tree (Teach_FileNameClicked_2).
    OpenOutcome openProgram(const QString& name);
    OpenOutcome openDefault(const QString& name);

    // The file name shown (`getfname`) and the file the working set came from: stores go to
    // the latter, so a failed opening can never store one file's records under another
    // file's name.
    const QString& getfname() const { return getfname_; }
    const QString& openFile() const { return openFile_; }
    int PreMsg() const { return preMsg_; }

    // Replace_select: asks (showing what the record's members become), then replaces the record at
    // working-set row `row` (none: no chosen row) with the current position and stores the file.
    ReplaceOutcome Replace_select(tempTeachData& td, std::optional<int> row,
                                  const QString& toolText, const QString& positionName);

    // Which display columns hold reals (with three decimals in the viewer).
    static bool realColumn(int column, bool useAux);
    // Whether the viewer edit button may edit this column.
    static bool editableColumn(int column) {
        return column != 0 && column != 1 && column != 3 && column != 4;
    }
    // The value a viewer edit of `column` stores, from the text the entry left in the cell;
    // nullopt when the text does not fit the column.
    static std::optional<Cell> viewerValue(int column, const QString& text, bool useAux);
    // ViewerCellSaved: `record` is the working-set row of the edited viewer row (records of
    // one display name are told apart by it).
    ViewerOutcome ViewerCellSaved(tempTeachData& td, int column, int record, const QString& text);

    // A new working set on the local copy of the open file (after the history put a whole
    // backup back into it); throws when it cannot be built.
    std::shared_ptr<tempTeachData> reopenOpenFile();
    const TeachingIo& io() const { return io_; }

    // Stores the local copy of the open file, offering the operator to store again after a
    // failure. False when it is not on the controller in the end; `backup` gets the name of
    // the previous file's backup.
    bool storeOpenFile(std::string* backup = nullptr);

  private:
    OpenOutcome open(const QString& name, bool defaultTree);

    TeachingView& view_;
    TeachingIo io_;
    QString getfname_;
    QString openFile_;
    int preMsg_ = 0;
};

}  // namespace pendant
