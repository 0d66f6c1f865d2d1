#include "ui/kit/Navigation.h"

#include <tuple>

namespace pendant {

QString jogViewText(JogView v) {
    switch (v) {
        case JogView::jog:
            return QStringLiteral("jog");
        case JogView::jog_fail:
            return QStringLiteral("jog_fail");
        case JogView::view:
            return QStringLiteral("view");
        case JogView::view_fail:
            return QStringLiteral("view_fail");
        case JogView::Empty:
            break;
    }
    return {};
}

namespace {

auto tie(const NavStep& s) {
    return std::tie(s.hideBar, s.resetMenuStyle, s.resetToolbarStyle, s.menuChecked, s.barChecked,
                    s.showBar, s.viewerEnabled, s.tchEnabled, s.homeEnabled, s.posSelectEnabled,
                    s.page, s.posBox, s.startLoading, s.DispTchFileTblWgt,
                    s.Teach_Set_TargetPosition, s.PosList, s.fireLogin);
}

}  // namespace

bool NavStep::operator==(const NavStep& o) const {
    return tie(*this) == tie(o);
}

NavStep Navigation::Action_home(bool loggedIn) {
    NavStep s;
    flag = true;
    s.viewerEnabled = false;
    s.posSelectEnabled = false;
    s.hideBar = TOOLBAR_INDEX;
    s.resetMenuStyle = true;
    s.resetToolbarStyle = true;
    s.menuChecked = MenuEntry::actionHome;
    TOOLBAR_INDEX = HomeBar;
    const Page left = page;
    showPage(Page::mainPage);
    s.page = page;
    s.showBar = HomeBar;
    fileClickedAtLeastOnce = 0;
    s.fireLogin = !loggedIn && left == Page::settingPage;
    return s;
}

NavStep Navigation::Action_teaching(const QString& mode) {
    NavStep s;
    s.hideBar = TOOLBAR_INDEX;
    s.resetMenuStyle = true;
    s.menuChecked = MenuEntry::actionTeaching;
    TOOLBAR_INDEX = TeachingBar;
    s.showBar = TeachingBar;
    tchPage(s);
    if (flag)
        s.posBox = mode == QLatin1String("advanced") ? PosPage::page : PosPage::tchPosPage;
    return s;
}

NavStep Navigation::Action_tchPage() {
    NavStep s;
    tchPage(s);
    return s;
}

void Navigation::tchPage(NavStep& s) {
    s.resetToolbarStyle = true;
    s.barChecked = BarEntry::actionTch;
    showPage(Page::teachingPage);
    switch (check_jog_view) {
        case JogView::jog_fail:
        case JogView::view_fail:
            s.viewerEnabled = false;
            break;
        case JogView::Empty:
            s.posBox = PosPage::page;
            break;
        case JogView::jog:
        case JogView::view:
            check_jog_view = JogView::jog;
            showPage(Page::loadingPage);
            s.startLoading = true;
            s.viewerEnabled = true;
            s.tchEnabled = false;
            break;
    }
    s.page = page;
    s.DispTchFileTblWgt = fileClickedAtLeastOnce == 1;
    s.Teach_Set_TargetPosition = posClickedAtLeastOnce == 1;
}

NavStep Navigation::Action_IOPage() {
    NavStep s;
    s.resetToolbarStyle = true;
    s.barChecked = BarEntry::actionIO;
    showPage(Page::IOPage);
    s.page = page;
    s.tchEnabled = true;
    if (!flag)
        s.viewerEnabled = true;
    return s;
}

NavStep Navigation::Action_viewerPage() {
    NavStep s;
    flag = false;
    fileClickedAtLeastOnce = 0;
    s.resetToolbarStyle = true;
    s.barChecked = BarEntry::actionViewer;
    if (check_jog_view == JogView::jog)
        check_jog_view = JogView::view;
    else if (check_jog_view == JogView::jog_fail)
        check_jog_view = JogView::view_fail;
    showPage(Page::loadingPage);
    s.page = page;
    s.startLoading = true;
    s.viewerEnabled = false;
    s.tchEnabled = true;
    return s;
}

NavStep Navigation::Action_setting() {
    NavStep s;
    flag = true;
    s.viewerEnabled = false;
    s.posSelectEnabled = false;
    s.hideBar = TOOLBAR_INDEX;
    s.resetMenuStyle = true;
    s.menuChecked = MenuEntry::actionSetting;
    s.homeEnabled = true;
    TOOLBAR_INDEX = SettingsBar;
    showPage(Page::settingPage);
    s.page = page;
    fileClickedAtLeastOnce = 0;
    return s;
}

NavStep Navigation::Action_program() {
    NavStep s;
    s.hideBar = TOOLBAR_INDEX;
    s.resetMenuStyle = true;
    s.menuChecked = MenuEntry::actionProgram;
    TOOLBAR_INDEX = ProgramBar;
    s.showBar = ProgramBar;
    return s;
}

NavStep Navigation::Action_runPage() {
    NavStep s;
    s.resetToolbarStyle = true;
    s.barChecked = BarEntry::actionRun;
    return s;
}

NavStep Navigation::MoveStart() {
    NavStep s;
    switch (check_jog_view) {
        case JogView::jog:
            s.DispTchFileTblWgt = true;
            s.viewerEnabled = true;
            showPage(Page::teachingPage);
            s.page = page;
            s.posBox = PosPage::tchFilePage;
            break;
        case JogView::jog_fail:
            s.viewerEnabled = false;
            showPage(Page::teachingPage);
            s.page = page;
            break;
        case JogView::view:
            s.PosList = true;
            showPage(Page::viewerPage);
            s.page = page;
            break;
        case JogView::Empty:
        case JogView::view_fail:
            // The loading page stays until the operator picks another entry.
            break;
    }
    return s;
}

}  // namespace pendant
