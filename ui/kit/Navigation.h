#pragma once

#include <QString>
#include <optional>

namespace pendant {

// The pages of the page stack `pageList`, in its order.
enum class Page {
    mainPage,
    teachingPage,
    IOPage,
    viewerPage,
    programPage,
    settingPage,
    loadingPage,
    loginPage,
    errorPage,
    None  // not a page of the stack (before the form is loaded)
};

// Outcome of the last teach file opening and of the viewer switch: empty until a file is
// chosen; "jog" or "jog_fail" by the file's outcome; the viewer switch turns them into "view"
// and "view_fail", the jog entry turns "view" back into "jog".
enum class JogView { Empty, jog, jog_fail, view, view_fail };

// "", "jog", "jog_fail", "view" or "view_fail".
QString jogViewText(JogView v);

// Entries of the menu bar and of the side tool bars that a switch checks.
enum class MenuEntry { None, actionHome, actionTeaching, actionProgram, actionSetting };
enum class BarEntry { None, actionTch, actionIO, actionViewer, actionRun };

// The pages of the teaching screen's stack `tchPosBox` that a switch shows.
enum class PosPage { page, tchPosPage, tchFilePage };

// What one switch asks of the window. The window applies it in the order of the members;
// an unset optional leaves its widget as it is.
struct NavStep {
    int hideBar = -1;  // the side tool bar to hide (a ToolbarIndex), -1 none
    bool resetMenuStyle = false;
    bool resetToolbarStyle = false;
    MenuEntry menuChecked = MenuEntry::None;  // checked, with its selected icon
    BarEntry barChecked = BarEntry::None;
    int showBar = -1;                      // the side tool bar to show (a ToolbarIndex), -1 none
    std::optional<bool> viewerEnabled;     // actionViewer
    std::optional<bool> tchEnabled;        // actionTch
    std::optional<bool> homeEnabled;       // actionHome
    std::optional<bool> posSelectEnabled;  // tchPosSelectBtn
    std::optional<Page> page;              // the page to show; last_page is already recorded
    std::optional<PosPage> posBox;
    bool startLoading = false;  // start (or restart) the loading hop
    // Teaching screen hooks to run: the teach file table, the chosen position, the viewer's
    // position list.
    bool DispTchFileTblWgt = false;
    bool Teach_Set_TargetPosition = false;
    bool PosList = false;
    bool fireLogin = false;  // fire actionLogin (the login flow)

    bool operator==(const NavStep& o) const;
};

// The page and tool bar state of the main window, and its switches as plain transitions:
// each one updates the state and returns what the window must do to its widgets. Knows no
// widget; runs on the main thread like the window that owns it.
struct Navigation {
    // Which side tool bar shows.
    enum ToolbarIndex {
        HomeBar = 0,
        TeachingBar = 1,
        ProgramBar = 2,
        SettingsBar = 4,
        NoBar = 100
    };

    // Set by the home and settings switches, cleared by the viewer switch; while it is false
    // the I/O switch re-enables the viewer entry.
    bool flag = false;
    JogView check_jog_view = JogView::Empty;
    int TOOLBAR_INDEX = NoBar;
    // 1 once a teach file, or a position, has been chosen on the teaching screen.
    int fileClickedAtLeastOnce = 0;
    int posClickedAtLeastOnce = 0;
    Page page = Page::None;       // showing now
    Page last_page = Page::None;  // showing before the last switch

    // Records last_page and makes `p` the current page.
    void showPage(Page p) {
        last_page = page;
        page = p;
    }

    // The switches of the menu and side tool bar entries. `loggedIn` is the login state;
    // `mode` the teaching screen mode ("advanced" or "normal").
    NavStep Action_home(bool loggedIn);
    NavStep Action_teaching(const QString& mode);
    NavStep Action_tchPage();
    NavStep Action_IOPage();
    NavStep Action_viewerPage();
    NavStep Action_setting();
    NavStep Action_program();
    NavStep Action_runPage();
    // The loading hop's end: leads on by check_jog_view.
    NavStep MoveStart();

  private:
    void tchPage(NavStep& s);
};

}  // namespace pendant
