/*
 * Drives a Navigation object through its switches without any window: a switch returns a NavStep
 * describing what the screen should do and also updates the object's own fields, so the tests
 * compare both. Small builders assemble the expected step from the parts that the menu entries,
 * the side bar entries and the teaching switch have in common. The main test runs a table of
 * single switches, each on a new object. The other two tests cover MoveStart, which finishes a
 * switch that stopped at the loading page, and a longer sequence in which the state left by one
 * switch decides the outcome of the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "ui/kit/Navigation.h"

namespace pendant {

// Readable failures: the fields that are set, by name.
void PrintTo(const NavStep& s, std::ostream* os) {
    *os << "{hide " << s.hideBar << ", menuStyle " << s.resetMenuStyle << ", barStyle "
        << s.resetToolbarStyle << ", menu " << int(s.menuChecked) << ", bar " << int(s.barChecked)
        << ", show " << s.showBar;
    // An unset optional prints nothing, so a failure message tells "set to 0" apart from "not
    // set". The cast to int lets the same lambda print bools and page enums.
    auto opt = [os](const char* name, const auto& v) {
        if (v)
            *os << ", " << name << " " << int(*v);
    };
    opt("viewer", s.viewerEnabled);
    opt("tch", s.tchEnabled);
    opt("home", s.homeEnabled);
    opt("posSelect", s.posSelectEnabled);
    opt("page", s.page);
    opt("posBox", s.posBox);
    *os << ", loading " << s.startLoading << ", table " << s.DispTchFileTblWgt << ", position "
        << s.Teach_Set_TargetPosition << ", list " << s.PosList << ", login " << s.fireLogin << "}";
}

namespace {

using N = Navigation;

// The state after construction: the home switch has run.
Navigation home() {
    // The fields are set by hand instead of by calling Action_home, so the starting state does not
    // depend on a switch that is itself under test. Fields not set here keep Navigation's own
    // defaults, which have to agree with the defaults in After.
    Navigation n;
    n.page = Page::mainPage;
    n.last_page = Page::mainPage;
    n.flag = true;
    n.TOOLBAR_INDEX = N::HomeBar;
    return n;
}

// Builds an expected step from a default NavStep. Steps are compared as a whole, so a field the
// callback leaves alone is a claim too: the switch must not set it.
NavStep step(const std::function<void(NavStep&)>& set) {
    NavStep s;
    set(s);
    return s;
}

// The menu switches hide the bar showing before and reset the menu style; the side bar
// entries reset the side bar style.
NavStep menu(int hide, MenuEntry entry, const std::function<void(NavStep&)>& more = {}) {
    // The common fields are written first and more runs last, so a case can add to them or
    // override them. The test for an empty function is needed because calling an empty
    // std::function throws.
    return step([&](NavStep& s) {
        s.hideBar = hide;
        s.resetMenuStyle = true;
        s.menuChecked = entry;
        if (more)
            more(s);
    });
}
// Unlike menu(), this sets no hideBar: a side bar entry is expected to leave the bar that is
// showing in place.
NavStep bar(BarEntry entry, const std::function<void(NavStep&)>& more = {}) {
    return step([&](NavStep& s) {
        s.resetToolbarStyle = true;
        s.barChecked = entry;
        if (more)
            more(s);
    });
}
// What the teaching switch adds to the jog entry.
NavStep teaching(const std::function<void(NavStep&)>& more) {
    // The teaching switch is expected to do the work of a menu entry and of the jog entry in one
    // step, so both style resets and both checked entries appear. The bar to hide is fixed to
    // HomeBar, which limits this helper to cases that start from home(). Here more is called
    // without a check and must not be empty.
    return bar(BarEntry::actionTch, [&](NavStep& s) {
        s.hideBar = N::HomeBar;
        s.resetMenuStyle = true;
        s.menuChecked = MenuEntry::actionTeaching;
        s.showBar = N::TeachingBar;
        s.page = Page::teachingPage;
        more(s);
    });
}

// The state a switch leaves. Unset fields keep the state after construction (home()).
struct After {
    Page page = Page::mainPage;
    Page last_page = Page::mainPage;
    int TOOLBAR_INDEX = N::HomeBar;
    bool flag = true;
    JogView check_jog_view = JogView::Empty;
    int fileClickedAtLeastOnce = 0;
};
// Starts from the defaults of After, so a case names just the fields that end up different from
// home().
After after(const std::function<void(After&)>& set) {
    After a;
    set(a);
    return a;
}

// One table row: prepare brings the object into the entry state and its steps are dropped, act
// runs the one switch being tested, and step and after hold what it must return and leave behind.
struct Case {
    const char* name;
    std::function<void(Navigation&)> prepare;
    std::function<NavStep(Navigation&)> act;
    NavStep step;
    After after;
};

void none(Navigation&) {}
// Returns the step so that it can serve as the act of a case; onTeaching runs the same switch for
// its effect on the state alone.
NavStep toTeaching(Navigation& n) {
    return n.Action_teaching(QStringLiteral("advanced"));
}
NavStep toTeachingNormal(Navigation& n) {
    return n.Action_teaching(QStringLiteral("normal"));
}
void onTeaching(Navigation& n) {
    toTeaching(n);
}

TEST(Navigation, EverySwitchFromItsEntryState) {
    // clang-format off
    const Case cases[] = {
        {"settings", none, [](N& n) { return n.Action_setting(); },
         menu(N::HomeBar, MenuEntry::actionSetting, [](NavStep& s) {
             // These three are optionals, so false is an instruction in its own right and does not
             // compare equal to an unset field.
             s.viewerEnabled = false;
             s.posSelectEnabled = false;
             s.homeEnabled = true;
             s.page = Page::settingPage;
         }),
         after([](After& a) {
             a.page = Page::settingPage;
             // The bar index moves to SettingsBar although the step has no showBar. The next
             // switch reads this index to know what to hide, which is why the home cases below
             // expect hideBar to be SettingsBar.
             a.TOOLBAR_INDEX = N::SettingsBar;
         })},
        {"home from settings, nobody logged in", [](N& n) { n.Action_setting(); },
         [](N& n) { return n.Action_home(false); },
         menu(N::SettingsBar, MenuEntry::actionHome, [](NavStep& s) {
             // Home resets the side bar style as well, on top of the menu style reset that menu()
             // already expects.
             s.resetToolbarStyle = true;
             s.viewerEnabled = false;
             s.posSelectEnabled = false;
             s.showBar = N::HomeBar;
             s.page = Page::mainPage;
             // The login needs both conditions: the argument says nobody is logged in, and the
             // page being left is the settings page. The next two cases change one condition each
             // and expect no login.
             s.fireLogin = true;
         }),
         after([](After& a) { a.last_page = Page::settingPage; })},
        {"home from settings, logged in", [](N& n) { n.Action_setting(); },
         [](N& n) { return n.Action_home(true); },
         menu(N::SettingsBar, MenuEntry::actionHome, [](NavStep& s) {
             s.resetToolbarStyle = true;
             s.viewerEnabled = false;
             s.posSelectEnabled = false;
             s.showBar = N::HomeBar;
             s.page = Page::mainPage;
         }),
         after([](After& a) { a.last_page = Page::settingPage; })},
        {"home from teaching, nobody logged in: no login", onTeaching,
         [](N& n) { return n.Action_home(false); },
         menu(N::TeachingBar, MenuEntry::actionHome, [](NavStep& s) {
             s.resetToolbarStyle = true;
             s.viewerEnabled = false;
             s.posSelectEnabled = false;
             s.showBar = N::HomeBar;
             s.page = Page::mainPage;
         }),
         after([](After& a) { a.last_page = Page::teachingPage; })},
        {"teaching, advanced", none, toTeaching,
         teaching([](NavStep& s) { s.posBox = PosPage::page; }),
         after([](After& a) {
             // last_page is not named because the switch starts on mainPage, which is already the
             // default in After.
             a.page = Page::teachingPage;
             a.TOOLBAR_INDEX = N::TeachingBar;
         })},
        {"teaching, normal after home", none, toTeachingNormal,
         teaching([](NavStep& s) { s.posBox = PosPage::tchPosPage; }),
         after([](After& a) {
             a.page = Page::teachingPage;
             a.TOOLBAR_INDEX = N::TeachingBar;
         })},
        {"teaching, normal after the viewer keeps the file page",
         [](N& n) {
             // A false flag is what the viewer switch leaves behind, as the viewer cases further
             // down expect. Together with a failed file it makes the normal teaching switch leave
             // posBox unset and disable the viewer entry.
             n.flag = false;
             n.check_jog_view = JogView::jog_fail;
         },
         toTeachingNormal,
         teaching([](NavStep& s) { s.viewerEnabled = false; }),
         after([](After& a) {
             a.page = Page::teachingPage;
             a.TOOLBAR_INDEX = N::TeachingBar;
             a.flag = false;
             a.check_jog_view = JogView::jog_fail;
         })},
        {"jog entry with no file", onTeaching, [](N& n) { return n.Action_tchPage(); },
         bar(BarEntry::actionTch, [](NavStep& s) {
             s.page = Page::teachingPage;
             s.posBox = PosPage::page;
         }),
         after([](After& a) {
             a.page = Page::teachingPage;
             // last_page takes the page that was showing even when the switch shows the same page
             // again, so both fields end as teachingPage.
             a.last_page = Page::teachingPage;
             a.TOOLBAR_INDEX = N::TeachingBar;
         })},
        {"jog entry after a failed file",
         [](N& n) {
             onTeaching(n);
             n.check_jog_view = JogView::jog_fail;
         },
         [](N& n) { return n.Action_tchPage(); },
         bar(BarEntry::actionTch, [](NavStep& s) {
             s.page = Page::teachingPage;
             // After a failed file the entry goes straight to the teaching page, leaves posBox
             // unset and turns the viewer entry off, where the case without a file selects
             // PosPage::page.
             s.viewerEnabled = false;
         }),
         after([](After& a) {
             a.page = Page::teachingPage;
             a.last_page = Page::teachingPage;
             a.TOOLBAR_INDEX = N::TeachingBar;
             a.check_jog_view = JogView::jog_fail;
         })},
        {"jog entry back from the viewer hops through loading",
         [](N& n) {
             // The I/O switch moves the object off the main page, so that the last_page expected
             // below can't be a leftover from home().
             n.Action_IOPage();
             n.check_jog_view = JogView::view;
         },
         [](N& n) { return n.Action_tchPage(); },
         bar(BarEntry::actionTch, [](NavStep& s) {
             s.page = Page::loadingPage;
             // The switch stops at the loading page and asks for loading to start. MoveStart makes
             // the second half of the move, choosing the page by check_jog_view.
             s.startLoading = true;
             s.viewerEnabled = true;
             s.tchEnabled = false;
         }),
         after([](After& a) {
             a.page = Page::loadingPage;
             // The page before the switch was IOPage, yet teachingPage is expected here, as if the
             // teaching page had been shown on the way to the loading page. The returned step
             // carries just the final page.
             a.last_page = Page::teachingPage;
             // Turning view into jog prepares the hop: MoveStart reads this value and leads to the
             // teaching page for jog.
             a.check_jog_view = JogView::jog;
         })},
        {"jog entry redraws the chosen file and position",
         [](N& n) {
             // With both counters set, the step must ask for the file table and for the target
             // position to be drawn again. The file counter is still 1 afterwards.
             n.fileClickedAtLeastOnce = 1;
             n.posClickedAtLeastOnce = 1;
         },
         [](N& n) { return n.Action_tchPage(); },
         bar(BarEntry::actionTch, [](NavStep& s) {
             s.page = Page::teachingPage;
             s.posBox = PosPage::page;
             s.DispTchFileTblWgt = true;
             s.Teach_Set_TargetPosition = true;
         }),
         after([](After& a) {
             a.page = Page::teachingPage;
             a.fileClickedAtLeastOnce = 1;
         })},
        {"I/O entry after home keeps the viewer off", onTeaching,
         [](N& n) { return n.Action_IOPage(); },
         bar(BarEntry::actionIO, [](NavStep& s) {
             s.page = Page::IOPage;
             s.tchEnabled = true;
         }),
         after([](After& a) {
             a.page = Page::IOPage;
             a.last_page = Page::teachingPage;
             a.TOOLBAR_INDEX = N::TeachingBar;
         })},
        {"I/O entry after the viewer enables it", [](N& n) { n.flag = false; },
         [](N& n) { return n.Action_IOPage(); },
         bar(BarEntry::actionIO, [](NavStep& s) {
             s.page = Page::IOPage;
             s.tchEnabled = true;
             // This is the one difference from the case before: with the flag false the I/O entry
             // turns the viewer entry back on, with the flag true it leaves viewerEnabled unset.
             s.viewerEnabled = true;
         }),
         after([](After& a) {
             a.page = Page::IOPage;
             a.flag = false;
         })},
        {"viewer after an opened file",
         [](N& n) {
             n.check_jog_view = JogView::jog;
             n.fileClickedAtLeastOnce = 1;
         },
         [](N& n) { return n.Action_viewerPage(); },
         bar(BarEntry::actionViewer, [](NavStep& s) {
             s.page = Page::loadingPage;
             s.startLoading = true;
             s.viewerEnabled = false;
             s.tchEnabled = true;
         }),
         after([](After& a) {
             a.page = Page::loadingPage;
             a.flag = false;
             // The opened file moves from jog to view, so MoveStart will lead to the viewer page.
             // The file counter, set to 1 in the preparation, is expected back at the After
             // default of 0.
             a.check_jog_view = JogView::view;
         })},
        {"viewer after a failed file", [](N& n) { n.check_jog_view = JogView::jog_fail; },
         [](N& n) { return n.Action_viewerPage(); },
         bar(BarEntry::actionViewer, [](NavStep& s) {
             s.page = Page::loadingPage;
             s.startLoading = true;
             s.viewerEnabled = false;
             s.tchEnabled = true;
         }),
         after([](After& a) {
             a.page = Page::loadingPage;
             a.flag = false;
             // The returned step is the same as for an opened file. The failure shows only in this
             // state, which makes MoveStart stay on the loading page.
             a.check_jog_view = JogView::view_fail;
         })},
        {"home forgets the chosen file", [](N& n) { n.fileClickedAtLeastOnce = 1; },
         [](N& n) { return n.Action_home(true); },
         menu(N::HomeBar, MenuEntry::actionHome, [](NavStep& s) {
             s.resetToolbarStyle = true;
             s.viewerEnabled = false;
             s.posSelectEnabled = false;
             // Starting from home, the same bar is both hidden and shown; the switch does not skip
             // the pair when nothing changes.
             s.showBar = N::HomeBar;
             s.page = Page::mainPage;
         }),
         After{}},
        {"settings forgets the chosen file and sets the flag",
         [](N& n) {
             n.fileClickedAtLeastOnce = 1;
             n.flag = false;
         },
         [](N& n) { return n.Action_setting(); },
         menu(N::HomeBar, MenuEntry::actionSetting, [](NavStep& s) {
             s.viewerEnabled = false;
             s.posSelectEnabled = false;
             s.homeEnabled = true;
             s.page = Page::settingPage;
         }),
         after([](After& a) {
             // The flag and the file counter are not listed, so they are expected at their
             // defaults: the flag goes from false back to true and the counter from 1 to 0.
             a.page = Page::settingPage;
             a.TOOLBAR_INDEX = N::SettingsBar;
         })},
        {"program shows its bar, no page", none, [](N& n) { return n.Action_program(); },
         menu(N::HomeBar, MenuEntry::actionProgram,
              [](NavStep& s) { s.showBar = N::ProgramBar; }),
         after([](After& a) { a.TOOLBAR_INDEX = N::ProgramBar; })},
        {"run checks its entry, no page", none, [](N& n) { return n.Action_runPage(); },
         bar(BarEntry::actionRun),
         After{}},
        {"settings before any switch hides no bar", [](N& n) { n.TOOLBAR_INDEX = N::NoBar; },
         [](N& n) { return n.Action_setting(); },
         menu(N::NoBar, MenuEntry::actionSetting, [](NavStep& s) {
             // NoBar is passed on as hideBar unchanged, and the rest of the step matches the
             // settings switch from home.
             s.viewerEnabled = false;
             s.posSelectEnabled = false;
             s.homeEnabled = true;
             s.page = Page::settingPage;
         }),
         after([](After& a) {
             a.page = Page::settingPage;
             a.TOOLBAR_INDEX = N::SettingsBar;
         })},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case keeps the rows independent of their order in the table.
        Navigation n = home();
        c.prepare(n);
        // The switch runs inside this comparison, so it has to come before the state checks.
        // EXPECT rather than ASSERT lets one case report a wrong step and wrong fields together.
        EXPECT_EQ(c.act(n), c.step);
        EXPECT_EQ(n.page, c.after.page);
        EXPECT_EQ(n.last_page, c.after.last_page);
        EXPECT_EQ(n.TOOLBAR_INDEX, c.after.TOOLBAR_INDEX);
        EXPECT_EQ(n.flag, c.after.flag);
        EXPECT_EQ(n.check_jog_view, c.after.check_jog_view);
        EXPECT_EQ(n.fileClickedAtLeastOnce, c.after.fileClickedAtLeastOnce);
    }
}

// MoveStart takes no argument: check_jog_view alone selects the outcome here. An opened file leads
// on to the teaching or viewer page, a failed one leads to the teaching page for jog_fail, and
// view_fail and Empty give an empty step and stay on the loading page.
TEST(Navigation, LoadingHopLeadsByTheFileState) {
    struct Hop {
        JogView state;
        NavStep step;
        Page page;
    };
    const Hop hops[] = {
        {JogView::jog, step([](NavStep& s) {
             s.DispTchFileTblWgt = true;
             s.viewerEnabled = true;
             s.page = Page::teachingPage;
             s.posBox = PosPage::tchFilePage;
         }),
         Page::teachingPage},
        {JogView::jog_fail, step([](NavStep& s) {
             s.viewerEnabled = false;
             s.page = Page::teachingPage;
         }),
         Page::teachingPage},
        {JogView::view, step([](NavStep& s) {
             s.PosList = true;
             s.page = Page::viewerPage;
         }),
         Page::viewerPage},
        {JogView::view_fail, NavStep{}, Page::loadingPage},
        {JogView::Empty, NavStep{}, Page::loadingPage},
    };
    for (const Hop& h : hops) {
        SCOPED_TRACE(jogViewText(h.state).toStdString());
        Navigation n = home();
        // Showing the loading page from mainPage makes last_page mainPage, the value expected
        // below when the hop goes nowhere.
        n.showPage(Page::loadingPage);
        n.check_jog_view = h.state;
        EXPECT_EQ(n.MoveStart(), h.step);
        EXPECT_EQ(n.page, h.page);
        // A hop that changes the page records loadingPage as the last page. One that stays must
        // not touch last_page, so it is still mainPage.
        EXPECT_EQ(n.last_page, h.page == Page::loadingPage ? Page::mainPage : Page::loadingPage);
        // MoveStart reads the file state without changing it.
        EXPECT_EQ(n.check_jog_view, h.state);
    }
}

// A file failed after an earlier visit to the viewer, and the I/O entry re-enabled the
// viewer entry: the viewer leaves the loading page showing; the jog entry then shows the
// teaching page with the viewer entry disabled and no hop.
TEST(Navigation, FailedFileAfterTheViewer) {
    Navigation n = home();
    toTeaching(n);
    // Set by hand as if a file had been opened on the teaching page. The viewer switch turns it
    // into view, and the hop then reaches the viewer page.
    n.check_jog_view = JogView::jog;
    n.Action_viewerPage();
    n.MoveStart();
    EXPECT_EQ(n.page, Page::viewerPage);

    n.check_jog_view = JogView::jog_fail;  // the teaching screen's next file failed
    // The earlier viewer visit left the flag false, and that alone makes the I/O entry enable the
    // viewer entry, even though the file has failed since.
    EXPECT_EQ(n.Action_IOPage().viewerEnabled, true);
    n.Action_viewerPage();
    EXPECT_EQ(n.MoveStart(), NavStep{});
    EXPECT_EQ(n.page, Page::loadingPage);
    EXPECT_EQ(n.check_jog_view, JogView::view_fail);

    // The state is view_fail at this point. Unlike view, it must not send the jog entry through
    // the loading page again.
    const NavStep jog = n.Action_tchPage();
    EXPECT_EQ(jog.page, Page::teachingPage);
    EXPECT_EQ(jog.viewerEnabled, false);
    EXPECT_FALSE(jog.startLoading);
}

}  // namespace
}  // namespace pendant
