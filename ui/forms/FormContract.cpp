/*
 * Describes, form by form, which named objects a .ui file holds, of which class, whether they are
 * checkable, and in what order some containers keep their pages. The descriptions are written as
 * short patterns that expandNames() turns into full names and Builder gathers into one
 * FormContract per form. build() lists the forms, formContracts() runs it once and keeps the
 * result, and formContract() finds one entry by file name. Nothing here loads a form; the table is
 * plain data for callers to compare or look up.
 */
#include "ui/forms/FormContract.h"

#include <QRegularExpression>

namespace pendant::forms {

// Expands the first brace group and leaves the rest of the pattern to a recursive call, then joins
// every choice with every tail. The leftmost group changes slowest: "tchJ{1..8}{High,Low}Btn"
// gives tchJ1HighBtn, tchJ1LowBtn, tchJ2HighBtn and so on, 16 names. Groups can't nest, as the
// first closing brace after the opening one ends the group.
QStringList expandNames(const QString& pattern) {
    const int open = pattern.indexOf(QLatin1Char('{'));
    const int close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), open);
    // This also ends the recursion. A pattern without a complete group comes back as a list of
    // one, even when it is empty; a pattern that ends in "}" needs that one empty tail, or the
    // loops below would produce no names for it.
    if (close < 0)
        return {pattern};
    const QString head = pattern.left(open);
    const QString body = pattern.mid(open + 1, close - open - 1);
    QStringList choices;
    // Anchored at both ends, so only digits, two dots and digits make a range; another body is
    // read as a comma list. Being static, the expression is built once for all the calls.
    static const QRegularExpression range(QStringLiteral("^(\\d+)\\.\\.(\\d+)$"));
    const auto m = range.match(body);
    if (m.hasMatch()) {
        // Both bounds are included: "{1..4}" gives 1, 2, 3, 4. A range that runs downwards gives
        // no choices, and the whole pattern then yields no names. Leading zeros are lost in the
        // conversion to numbers.
        for (int i = m.captured(1).toInt(), last = m.captured(2).toInt(); i <= last; ++i)
            choices << QString::number(i);
    } else {
        // Spaces are kept as part of a choice, and an empty part counts as a choice too. A body
        // without a comma is a single choice.
        choices = body.split(QLatin1Char(','));
    }
    QStringList out;
    // Worked out once before the loops, since the tails are the same for every choice.
    const QStringList tails = expandNames(pattern.mid(close + 1));
    for (const QString& c : choices)
        for (const QString& t : tails)
            out << head + c + t;
    return out;
}

namespace {

// Builds a contract from "pattern pattern ... : Class" groups.
class Builder {
  public:
    Builder(const char* file, const char* rootClass) {
        c_.file = QString::fromLatin1(file);
        c_.rootClass = QString::fromLatin1(rootClass);
    }
    // Enters one object per expanded name, all with the same class and checkable flag. Names are
    // not compared with earlier ones, so listing a name twice makes two entries. It returns the
    // builder, which is what lets the calls be chained.
    Builder& add(const char* className, std::initializer_list<const char*> patterns,
                 bool checkable = false) {
        for (const char* p : patterns)
            for (const QString& n : expandNames(QString::fromLatin1(p)))
                c_.objects.push_back({n, QString::fromLatin1(className), checkable});
        return *this;
    }
    // Short form for push buttons with the checkable flag set; a checkable object of another class
    // has to go through add() with its third argument.
    Builder& checkable(std::initializer_list<const char*> patterns) {
        return add("QPushButton", patterns, true);
    }
    // Records the pages of one container by position, with all patterns run together into one
    // list: "tchDOPage{1..4}" and "tchAOPage1" put tchAOPage1 at index 4. This adds nothing to the
    // objects, so a page must also be named in an add() call to be listed there.
    Builder& order(const char* container, std::initializer_list<const char*> patterns) {
        PageOrder o{QString::fromLatin1(container), {}};
        for (const char* p : patterns)
            o.pages << expandNames(QString::fromLatin1(p));
        c_.orders.push_back(o);
        return *this;
    }
    // Returns a copy, so the contract outlives the temporary builder that a chained expression
    // starts from.
    FormContract done() { return c_; }

  private:
    FormContract c_;
};

// Adds the keys the three keyboard forms have in common: 41 plain buttons (10 digits, 26 letters,
// 5 others) and 3 checkable ones. The names must keep the prefix and suffixes that
// KeyboardBase::key() puts together, or the lookup there asks for a name this table doesn't list.
// The caller's builder is changed in place and returned for further calls.
Builder& keys(Builder& b) {
    return b
        .add("QPushButton",
             {"keyboard_pushButton_{0..9}", "keyboard_pushButton_{a,b,c,d,e,f,g,h,i,j,k,l,m}",
              "keyboard_pushButton_{n,o,p,q,r,s,t,u,v,w,x,y,z}",
              "keyboard_pushButton_{dot,comma,space,bs,enter}"})
        .checkable({"keyboard_pushButton_{caps,symbols,lang}"});
}

// The statements all append to the same builder, so splitting the form into groups has no effect
// beyond the order of the entries. Page positions come solely from the order() calls at the end.
FormContract mainForm() {
    Builder b("TP_9.ui", "QMainWindow");
    // window, entries and pages
    b.add("QWidget", {"centralwidget"})
        .add("QToolBar", {"menu"})
        .add("QStackedWidget", {"pageList"})
        .add("QAction",
             {"action{Home,Teaching,Program,Setting,Login,Help,Tch,IO,Viewer,Run,IOPress}"})
        .add("QWidget", {"{main,teaching,IO,viewer,program,setting,loading,login,error}Page"});
    // home page: model pages, controller and pendant figures, level, memo and history
    b.add("QStackedWidget", {"modelWidget"})
        .add("QWidget",
             {"{None,Koru,Scara,Delta,Linear,Pellin,KTEW,HUV,PNB,PWB,RQMY,RQMN,RQMNU}Page"})
        .add("QLabel",
             {"koruModelName", "scaraModelName", "deltaModelName", "linearModelName_2",
              "linearModelName_4", "{Pellin,KTEW,PNB,PWB,RQMY,RQMN}Name", "HUVModelName",
              "{koru,scara,delta,linear}Image", "{Pellin,KTEW,HUV,PNB,PWB,RQMY,RQMN,RQMNU}Image"})
        .add("QLabel", {"serialNum", "HWVersion", "MCSVersion", "axisNum", "versionNumber",
                        "TempertureStat", "CPUStat", "MemoryStat", "modeName", "accountLabel2"})
        .add("QTextEdit", {"memoEdit", "historyLine"})
        .add("QPushButton", {"memoClearBtn", "historyClearBtn"});
    // settings page
    b.checkable({"speakerBtn", "vibrationBtn", "ledRightBtn", "languageEnBtn", "languageKoBtn"});
    // Entered with the default flag, so these count as not checkable, unlike the five settings
    // buttons just above.
    b.add("QPushButton",
          {"tempTeachModeBtn", "tempAutoModeBtn", "asInfoEditBtn", "getCurrentASInfoBtn",
           "asInfoDefaultBtn", "asInfoClearBtn", "dateTimeEditBtn", "getCurrentDateTimeBtn",
           "updateDirBtn", "updateOKBtn", "highlightSaveBtn"})
        .add("QLineEdit",
             {"{company,email,phone,site}Editor", "{company,email,phone,site}Edit", "dateTimeEdit",
              "{year,month,day,hour,minute,second}Edit", "highlight{Mm,Deg}Edit"})
        .add("QLabel", {"updatePathLabel"})
        .add("QFrame", {"settingFrame_2"});
    // teaching page: files, positions, targets
    b.add("QTreeWidget", {"treeWidget", "treeWidget_2"})
        .add("QPushButton",
             {"tchFileSelectBtn", "tchNameEditBtn", "tchNameEditBtn_2", "tchPosSelectBtn",
              "tchPosEditBtn", "tchPosReplaceBtn", "tchHistoryBtn", "tchChangePosToAuxBtn",
              "tchChangeAuxToPosBtn", "tchAddTarget"})
        .add("QRadioButton",
             {"tchAdvanceModeBtn", "tchNormalModeBtn", "tchReplaceCurrentCoord_{1..4}", "tchPTPBtn",
              "tchLnrBtn", "tchPTPBtn_2", "tchLnrBtn_2", "tchPchBtn", "tchSpdBtn"})
        .add("QStackedWidget",
             {"tchPosBox", "tchTargetPosBox", "tchCurPosBox", "tchRightBox", "Tch_IO_Control"})
        .add("QWidget",
             {"page", "tchPosPage", "tchFilePage", "tchReplacePage", "tchTarget{XY,Jnt,Aux}Page",
              "tchCur{XY,Jnt,Aux}Page", "tchRbMotionPage", "tchDOPage{1..4}", "tchAOPage1"})
        .add("QTableWidget", {"tchFileTblWgt", "tchRecordTable"})
        .add("QComboBox", {"tchFileShowOpt"})
        .add("QLineEdit", {"tchFileNameEdit", "tchFilePosName", "Tch_Target_{X,Y,Z,Rz,Ry,Rx}",
                           "Tch_Target_Posture_1", "Tch_Target_Mt_1", "Tch_Target_J{1..8}",
                           "Tch_Target_Aux{1..4}", "Tch_Target_Rbcoord", "Tch_Select_Tool"})
        .add("QLabel", {"Tch_Target_J{1..8}_Lbl", "Tch_Target_Aux{1..4}_Lbl"})
        .add("QCheckBox", {"Tch_UseCC"})
        .add("QTabWidget", {"tchTabWidget"})
        .add("QWidget", {"tch{XY,Aux,Jnt,MoveTo,PathCheck}Tab"});
    // teaching page: current position, speed, jog, move, path check
    b.add("QLabel", {"Tch_Cur_{X,Y,Z,RZ,RY,RX,Posture,Mt}", "Tch_Cur_J{1..8}", "Tch_Cur_Aux{1..4}",
                     "Tch_Cur_J{1..8}_Lbl", "Tch_Cur_Aux{1..4}_Lbl"})
        .add("QSlider", {"tchPosSpd"})
        .add("QLabel", {"tchPchValue", "tchPchValueUnit", "AuxMoveStateLbl", "AuxMoveStateLbl2",
                        "label_{16,18,27,29}"})
        .add("QPushButton", {"tch{X,Y,Z,Rz,Ry,Rx}{High,Low}Btn", "tchJ{1..8}{High,Low}Btn",
                             "tchAux{High,Low}Btn_{1..4}"})
        .add("QLabel", {"tch{Rz,Ry,Rx}Picture", "tchJntPicture", "tchAuxLbl_{1..4}",
                        "tch{XY,Jnt,Aux,MoveTo,PathCheck}disableLbl"})
        .checkable({"tchMoveTo{Home,HandAlign,EncReset}", "tchRunTarget_{Cycle,Step}"})
        .add("QPushButton",
             {"tchMoveToBtn", "tchMoveBackToBtn", "tch{Up,Down,Remove}Target", "tchRecordClrBtn"});
    // teaching page output tiles
    b.add("QPushButton", {"tchGrprOutBtn_{Up,Down}", "tchOutBtn_{1..32}", "tchAOutBtn_{1..4}"})
        .add("QFrame", {"tchOutFrame_{1..32}", "tchAOutFrame_{1..4}"})
        .add("QLabel", {"tchOutLbl_{1..32}", "tchAOutLbl_{1..4}"});
    // I/O page
    b.add("QTabWidget", {"IOTabWidget"})
        .add("QPushButton", {"DI{1..16}Btn", "DO{1..32}Btn", "AI{1..8}Btn", "AO{1..4}Btn",
                             "DOExtendOutputPushBtn"})
        .add("QTableWidget", {"DITable", "DOTable_1", "DOTable_2", "AIOTable"})
        .add("QLabel", {"DIOImgLbl", "AIOImgLbl"})
        .add("QStackedWidget", {"DOStackedWidget"})
        .add("QWidget", {"DO1to16Widget", "DO17to32Widget"});
    // viewer page
    b.add("QTableWidget", {"tchFileTblWgt_View"})
        .add("QPushButton", {"viewerEditBtn"})
        .add("QStackedWidget", {"viewBox"})
        .add("QWidget", {"view"});
    // The position in each list is the page's index: mainPage is 0 and errorPage 8. The tabs run
    // XY, Aux, Jnt but the two position boxes run XY, Jnt, Aux, so a tab index can't serve as a
    // box index: Aux is tab 1 and page 2. For modelWidget just NonePage is given a place; the
    // other model pages appear only as objects.
    b.order("pageList", {"{main,teaching,IO,viewer,program,setting,loading,login,error}Page"})
        .order("tchTabWidget", {"tch{XY,Aux,Jnt,MoveTo,PathCheck}Tab"})
        .order("tchPosBox", {"page", "tchPosPage", "tchFilePage", "tchReplacePage"})
        .order("Tch_IO_Control", {"tchDOPage{1..4}", "tchAOPage1"})
        .order("tchTargetPosBox", {"tchTarget{XY,Jnt,Aux}Page"})
        .order("tchCurPosBox", {"tchCur{XY,Jnt,Aux}Page"})
        .order("modelWidget", {"NonePage"})
        .order("DOStackedWidget", {"DO1to16Widget", "DO17to32Widget"});
    return b.done();
}

// Makes one contract per form file. Most are a single chained expression; the keyboard forms need
// a named builder because they go through keys(). A new form is added here, under the exact file
// name that formContract() will be asked for.
QVector<FormContract> build() {
    QVector<FormContract> all;
    all << mainForm();
    all << Builder("init.ui", "QDialog").add("QTextEdit", {"textEdit"}).done();
    all << Builder("Terminate.ui", "QDialog")
               .add("QLabel", {"exceptionMessageLbl"})
               .add("QPushButton", {"terminateCloseBtn"})
               .done();
    all << Builder("Login.ui", "QDialog")
               .add("QRadioButton", {"User_check", "Engineer_check", "Expert_check"})
               .add("QLineEdit", {"ID_QLine", "PW_QLine"})
               .add("QPushButton", {"Login_Button", "Login_Cancel"})
               .add("QLabel", {"label"})
               .done();
    // Tool buttons count from 0, so "{0..8}" stands for nine of them.
    all << Builder("setTool.ui", "QDialog")
               .add("QPushButton", {"Sel_Tool_{0..8}", "CancelBtn"})
               .done();
    // "{F,0,1}" is a comma list and not a range, so its digits are plain text. With six joints
    // that makes 18 checkable buttons: J1_F, J1_0, J1_1, J2_F and so on.
    all << Builder("setCrossoverCounter.ui", "QDialog")
               .checkable({"J{1..6}_{F,0,1}"})
               .add("QPushButton", {"OKBtn", "CancelBtn"})
               .add("QCheckBox", {"Tch_UseCC"})
               .done();
    all << Builder("setPosture.ui", "QDialog")
               .add("QPushButton", {"Sel_Posture_{0..7}", "CancelBtn"})
               .done();
    // These buttons count from 1, unlike the tool and posture buttons, which start at 0.
    all << Builder("setRbcoord.ui", "QDialog")
               .add("QPushButton", {"Sel_Rbcoord_{1..4}", "CancelBtn"})
               .done();
    // The number edits cover J1 to J8, but labels are listed for J7 and J8 alone.
    all << Builder("Add_Target.ui", "QDialog")
               .add("QLabel", {"AT_PosName", "AT_Label_Aux{1..4}", "AT_Label_J{7,8}"})
               .add("QRadioButton", {"AT_Radiobtn_{Pos,Jnt,Linear,PTP}"})
               .add("QLineEdit",
                    {"AT_Target_{X,Y,Z,Rz,Ry,Rx}", "AT_Target_J{1..8}", "AT_Target_Aux{1..4}"})
               .add("QPushButton", {"AT_Btn_OK", "AT_Btn_Cancel"})
               .done();
    all << Builder("Tool_Setting_Box.ui", "QDialog")
               .add("QLabel", {"TchToolNoLbl"})
               .add("QLineEdit", {"TchTool{X,Y,Z,Rz,Ry,Rx}"})
               .add("QPushButton", {"TchToolSetOK", "TchToolSetCancel"})
               .done();
    // The eight joint buttons are checkable, while the three buttons that act or close are plain.
    all << Builder("encoder_resetter.ui", "QDialog")
               .add("QFrame", {"frame"})
               .checkable({"targetJ{1..8}Btn"})
               .add("QPushButton", {"targetOKBtn", "adjustOKBtn", "encCloseBtn"})
               .add("QLabel", {"svoffLbl", "svonLbl", "svoffLbl2", "resultLbl", "resultLbl2"})
               .done();
    // The digits carry their number at the end of the name (num_pushButton_7) and the other keys
    // their word at the front (dot_pushButton), so the two need separate patterns.
    all << Builder("keypad.ui", "QDialog")
               .add("QPushButton",
                    {"num_pushButton_{0..9}", "{dot,del,clear,pm,enter,cancel}_pushButton"})
               .add("QLineEdit", {"q_lineEdit"})
               .done();
    {
        // keys() takes a non-const reference, which a temporary can't bind to, so the builder gets
        // a name. The braces let each keyboard form reuse that name for a builder of its own.
        Builder b("keyboard.ui", "QDialog");
        keys(b).add("QPushButton", {"keyboard_pushButton_ESC"});
        all << b.done();
    }
    {
        Builder b("keyboard_qline.ui", "QDialog");
        // On top of the shared keys comes the line that Keyboard_qline looks up by this very name.
        keys(b)
            .add("QPushButton", {"keyboard_pushButton_ESC"})
            .add("QLineEdit", {"keyboard_qline"});
        all << b.done();
    }
    {
        Builder b("keyboard_memo.ui", "QDialog");
        // OK and Cancel take the place of ESC, matching the keys Memo_Keyboard connects; the enter
        // key still comes from keys().
        keys(b)
            .add("QPushButton", {"keyboard_pushButton_{OK,Cancel}"})
            .add("QTextEdit", {"memoEdit"});
        all << b.done();
    }
    // The page range stands both among the objects and in the order and has to be changed in both,
    // along with the label range. Names count from 1 and positions from 0, so userGuidePage24 is
    // at index 23.
    all << Builder("Help.ui", "QDialog")
               .add("QStackedWidget", {"helpPageList"})
               .add("QWidget", {"userGuidePage{1..24}"})
               .add("QLabel", {"helpLabel_{1..24}", "helpNowPage", "helpAllPage", "helpLogo"})
               .add("QTreeWidget", {"userGuideTreeView"})
               .add("QPushButton", {"help{Before,After,Close}Btn"})
               .order("helpPageList", {"userGuidePage{1..24}"})
               .done();
    all << Builder("ChangeQuestion.ui", "QDialog")
               .add("QLabel", {"cqTitleLbl", "cqTextLbl", "cqHighlightLbl"})
               .add("QTableWidget", {"cqTable"})
               .add("QPushButton", {"cqYesBtn", "cqNoBtn"})
               .done();
    // Both pages of histBox are ordered: histDiffPage is index 0 and histPointPage index 1.
    all << Builder("TeachHistory.ui", "QDialog")
               .add("QLabel", {"histTitleLbl", "histDiffLbl", "histPointLbl", "histInfoLbl"})
               .add("QTableWidget", {"histBackupTbl", "histDiffTbl", "histPointTbl"})
               .add("QStackedWidget", {"histBox"})
               .add("QWidget", {"histDiffPage", "histPointPage"})
               .add("QPushButton", {"hist{Restore,RestoreRecord,Point,Changes,Close}Btn"})
               .order("histBox", {"histDiffPage", "histPointPage"})
               .done();
    return all;
}

}  // namespace

// The table is built on the first call, which C++ guarantees happens once even if threads race for
// it. It is const and lives until the program exits, so references and pointers into it stay valid
// that long.
const QVector<FormContract>& formContracts() {
    static const QVector<FormContract> all = build();
    return all;
}

// Searches from the front and returns the first entry whose name matches exactly, case included:
// "Login.ui" is found, "login.ui" is not. The pointer leads into the shared table, so the caller
// must not delete it, and it is null for an unknown file.
const FormContract* formContract(const QString& file) {
    for (const FormContract& c : formContracts())
        if (c.file == file)
            return &c;
    return nullptr;
}

}  // namespace pendant::forms
