/*
 * Gives the main window its look: style sheets, icons, pictures, column widths and the pages shown
 * at start. The constructor does this work once, running the apply steps in order, then creates
 * the login screen and starts the servo watcher. The steps find widgets by their object names,
 * through need() or the window's ui members, and build style text from image paths and font sizes.
 * Apart from the styling, a single-shot timer links LoadingSet() to MoveStart(), which hands a
 * navigation step to the window after a short delay.
 */
#include "ui/window/Look.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "base/Log.h"
#include "ui/forms/FormLoader.h"
#include "ui/home/LoginScreen.h"
#include "ui/home/ServoWatcher.h"
#include "ui/window/MainWindow.h"

namespace pendant {

// T cannot be deduced from the arguments, so a bare need(name) relies on the default given in the
// class declaration. Callers here use the result at once without a null check, so a widget renamed
// in a form must be renamed here too.
template <typename T>
T* Style_sheet::need(const char* name) const {
    return forms::child<T>(window_, QString::fromLatin1(name));
}

// Overload for names put together at run time, such as "tchJ3HighBtn" from a joint number and a
// side.
template <typename T>
T* Style_sheet::need(const QString& name) const {
    return forms::child<T>(window_, name);
}

// The window becomes the QObject parent and so deletes this object with itself. It must already
// have its widgets when this runs, because the apply steps look them up and style them straight
// away.
Style_sheet::Style_sheet(MainWindow* window, QLabel* statusLbl, History* history)
    : QObject(window), window_(window), statusLbl_(statusLbl), history_(history) {
    // Single shot, so one LoadingSet() leads to one MoveStart(), 100 ms later, and not to a
    // repeating call.
    loadingTimer_.setSingleShot(true);
    loadingTimer_.setInterval(100);
    connect(&loadingTimer_, &QTimer::timeout, this, &Style_sheet::MoveStart);

    applyPages();
    applyIndicatorsAndIcons();
    applyTeachingPage();
    applyJogButtons();
    applyIOPage();
    applySettingsPage();
    applyInitialPositions();
    // The tool offset dialog comes here, before the login dialog, when it is added.
    loginScreen = new LoginScreen(window->sharedServices());
    // Taken from the login screen, so this can only follow its creation.
    login = loginScreen->login;
    startServoWatcher(window);
}

void Style_sheet::applyPages() {
    // Built once and shared by the seven pages; only the selector around it differs.
    const QString background = "background-image: " + url("Main/TP_GUI_BG.png") + ";";
    for (const char* name : {"mainPage", "teachingPage", "IOPage", "viewerPage", "settingPage",
                             "loginPage", "errorPage"}) {
        QWidget* page = need(name);
        // The #name selector ties the picture to the page itself. A bare QWidget rule would also
        // match the widgets inside the page and repeat the background in them. For mainPage the
        // text begins "QWidget#mainPage {".
        QString sheet = QStringLiteral("QWidget#%1 { %2 }").arg(name, background);
        // This page also colours its contents. The white rule follows the blue one with equal
        // weight, so it wins for tables, labels and buttons, while other child widgets turn blue.
        // The #IOPage rule adds the picture to the page alone.
        if (QLatin1String(name) == QLatin1String("IOPage"))
            sheet = QStringLiteral(
                        "QWidget { background-color: #CCE1F1; }"
                        "QTableWidget, QLabel, QPushButton { background-color: white; }"
                        "QWidget#IOPage { %1 }")
                        .arg(background);
        page->setStyleSheet(sheet);
    }
}

// The sheet is set on the window, so it cascades to its descendants. A widget's own sheet wins
// where both set the same property, which the speed and pitch buttons use to get larger
// indicators.
void Style_sheet::applyIndicatorsAndIcons() {
    // Indicators for every radio button and check box of the window and its dialogs.
    window_->setStyleSheet(
        "QRadioButton::indicator { width: 30px; height: 30px; }"
        "QRadioButton::indicator:checked { image: " +
        url("QRadioButton/QRadiobutton_checked.png") +
        "; }"
        "QRadioButton::indicator:unchecked { image: " +
        url("QRadioButton/QRadiobutton_unchecked.png") +
        "; }"
        "QCheckBox::indicator { width: 25px; height: 25px; }"
        "QCheckBox::indicator:checked { image: " +
        url("Button_general/button_checkBox_on.png") +
        "; }"
        "QCheckBox::indicator:unchecked { image: " +
        url("Button_general/button_checkBox_off.png") + "; }");

    // The action's picture depends on two things: enabled or not, and checked or not. Normal/On is
    // the selected look, Normal/Off the plain one.
    QIcon viewer;
    viewer.addFile(imagePath("Button_icon/button_icon_menu_teaching_viewer_disable.png"), {},
                   QIcon::Disabled, QIcon::Off);
    // Same picture as for Off, so a disabled action looks alike whether checked or not. Without
    // this entry Qt would choose a substitute from the others.
    viewer.addFile(imagePath("Button_icon/button_icon_menu_teaching_viewer_disable.png"), {},
                   QIcon::Disabled, QIcon::On);
    viewer.addFile(imagePath("Button_icon/button_icon_menu_teaching_viewer.png"), {}, QIcon::Normal,
                   QIcon::Off);
    viewer.addFile(imagePath("Button_icon/button_icon_menu_teaching_viewer_sel.png"), {},
                   QIcon::Normal, QIcon::On);
    window_->ui.actionViewer->setIcon(viewer);
    window_->ui.actionProgram->setIcon(icon("Main/program.png"));
    window_->ui.actionLogin->setIcon(icon("Button_icon/button_icon_menu_home_login.png"));
    window_->ui.actionHelp->setIcon(icon("Button_icon/button_icon_menu_home_help.png"));
    window_->ui.actionRun->setIcon(icon("Sub/run.ico"));
    window_->ui.actionIOPress->setIcon(icon("IO/IO_Toggle_On.png"));
}

void Style_sheet::applyTeachingPage() {
    auto* table = window_->ui.tchRecordTable;
    // Pixel widths by column index, from 0 to 15: column 1 gets 75, column 2 gets 60. Moving or
    // inserting a table column means changing this list as well.
    const int widths[] = {100, 75,  60,  100, 100, 100, 100, 100,
                          100, 100, 100, 100, 100, 80,  100, 80};
    for (int c = 0; c < int(std::size(widths)); ++c)
        table->setColumnWidth(c, widths[c]);

    window_->ui.historyLine->setStyleSheet("QTextEdit { color: white; background-color: black; " +
                                           font(14, false) + " }");

    // These two radio buttons look like tabs: the indicator itself is a 112 by 48 picture that
    // changes with the checked state. For tchSpdBtn the base is "speed", giving
    // button_tab_vertical_speed_on.png and button_tab_vertical_speed_off.png.
    for (const char* name : {"tchSpdBtn", "tchPchBtn"}) {
        const QString base = QLatin1String(name) == QLatin1String("tchSpdBtn")
                                 ? QStringLiteral("speed")
                                 : QStringLiteral("pitch");
        need<QRadioButton>(name)->setStyleSheet(
            "QRadioButton { " + font(14) +
            " }"
            "QRadioButton::indicator { width: 112px; height: 48px; }"
            "QRadioButton::indicator:checked { image: " +
            url("Button_icon/button_tab_vertical_" + base + "_on.png") +
            "; }"
            "QRadioButton::indicator:unchecked { image: " +
            url("Button_icon/button_tab_vertical_" + base + "_off.png") + "; }");
    }
    // Only the font is set for these, so they keep the indicator pictures from the window's sheet.
    QStringList radios = {"tchLnrBtn",   "tchPTPBtn",        "tchLnrBtn_2",
                          "tchPTPBtn_2", "tchNormalModeBtn", "tchAdvanceModeBtn"};
    for (int i = 1; i <= 4; ++i)
        radios << QStringLiteral("tchReplaceCurrentCoord_%1").arg(i);
    for (const QString& name : radios)
        need<QRadioButton>(name)->setStyleSheet("QRadioButton { " + font(14) + " }");
    need<QCheckBox>("Tch_UseCC")->setStyleSheet("QCheckBox { " + font(10) + " }");

    // The negative margin lets the handle reach 3 px beyond the groove above and below; with no
    // margin it would be held within the groove's height.
    need<QSlider>("tchPosSpd")
        ->setStyleSheet(
            "QSlider::groove { height: 35px; background-color: #D6D6D6; }"
            "QSlider::handle { width: 100px; height: 40px; margin: -3px 0; border-image: " +
            url("Button_general/button_slider.png") +
            "; }"
            "QSlider::handle:pressed { border-image: " +
            url("Button_general/button_slider_click.png") + "; }");

    need("tchGrprOutBtn_Up")
        ->setStyleSheet(imageButton("Button_general/button_teaching_out_up.png",
                                    "Button_general/button_teaching_out_up_click.png"));
    need("tchGrprOutBtn_Down")
        ->setStyleSheet(imageButton("Button_general/button_teaching_out_down.png",
                                    "Button_general/button_teaching_out_down_click.png"));
    need("tchUpTarget")->setStyleSheet(imageButton("Button_general/button_teaching_out_up.png"));
    need("tchDownTarget")
        ->setStyleSheet(imageButton("Button_general/button_teaching_out_down.png"));

    // The checked rule is appended to the ordinary button style, so a run button shows the
    // kRunning colour for as long as it is checked. The arg() call applies to the appended literal
    // only, not to the text from actionButton().
    const QString run = actionButton(14, 5) + QStringLiteral(
                                                  "QPushButton:checked { background-color: "
                                                  "%1; color: black; }")
                                                  .arg(kRunning);
    const std::pair<const char*, const char*> runButtons[] = {
        {"tchRunTarget_Cycle", "Button_icon/button_icon_small_cycle.png"},
        {"tchRunTarget_Step", "Button_icon/button_icon_small_step.png"},
        {"tchMoveBackToBtn", "Button_icon/button_icon_small_back.png"},
        {"tchMoveToBtn", "Button_icon/button_icon_small_moveToTarget.png"}};
    for (const auto& [name, path] : runButtons) {
        auto* button = need<QAbstractButton>(name);
        // Matches the Cycle and Step buttons. The two move buttons get just an icon and its size
        // here. The sheet's checked rule names QPushButton, so it has no effect on another button
        // class.
        if (QLatin1String(name).startsWith(QLatin1String("tchRunTarget")))
            button->setStyleSheet(run);
        button->setIcon(icon(path));
        button->setIconSize(QSize(32, 32));
    }

    need<QComboBox>("tchFileShowOpt")
        ->setStyleSheet("QComboBox { background-color: white; " + font(14) +
                        " min-width: 72px; min-height: 48px; }"
                        "QComboBox QAbstractItemView::item { min-height: 48px; }");

    need("tchPchValue")->setStyleSheet("QLabel { " + font(14) + " background: transparent; }");
    for (const char* name : {"AuxMoveStateLbl", "AuxMoveStateLbl2"})
        need(name)->setStyleSheet("QLabel { " + font(11) + " background: transparent; }");
    for (const char* name : {"label_16", "label_18", "label_27", "label_29"})
        need(name)->setStyleSheet("QLabel { " + font(12) + " background: transparent; }");
}

// Widget and image names are built from the axis, so both must keep the pattern. X gives
// tchXHighBtn with XYZ/Xp.png and tchXLowBtn with XYZ/Xm.png; the pressed pictures add "Click".
void Style_sheet::applyJogButtons() {
    for (const char* axis : {"X", "Y", "Z"}) {
        const QString a = QLatin1String(axis);
        need(QStringLiteral("tch%1HighBtn").arg(a))
            ->setStyleSheet(imageButton("XYZ/" + a + "p.png", "XYZ/" + a + "pClick.png"));
        need(QStringLiteral("tch%1LowBtn").arg(a))
            ->setStyleSheet(imageButton("XYZ/" + a + "m.png", "XYZ/" + a + "mClick.png"));
    }
    // The rotation axes use a different file pattern, with "Btn" in the name: Rz gives
    // XYZ/RzpBtn.png and XYZ/RzpBtnClick.png. They also have a background picture in a label of
    // their own.
    for (const char* axis : {"Rz", "Ry", "Rx"}) {
        const QString a = QLatin1String(axis);
        need(QStringLiteral("tch%1HighBtn").arg(a))
            ->setStyleSheet(imageButton("XYZ/" + a + "pBtn.png", "XYZ/" + a + "pBtnClick.png"));
        need(QStringLiteral("tch%1LowBtn").arg(a))
            ->setStyleSheet(imageButton("XYZ/" + a + "mBtn.png", "XYZ/" + a + "mBtnClick.png"));
        setImage(need<QLabel>(QStringLiteral("tch%1Picture").arg(a)), "XYZ/" + a + "Backgrnd.png");
    }
    setImage(need<QLabel>("tchJntPicture"), "Joint/Joint_6AXIS.png");
    // Covers sixteen buttons, from tchJ1HighBtn to tchJ8LowBtn, with one shared style.
    for (int j = 1; j <= 8; ++j)
        for (const char* side : {"High", "Low"})
            need(QStringLiteral("tchJ%1%2Btn").arg(j).arg(side))->setStyleSheet(blueJointButton());
    for (int i = 1; i <= 4; ++i) {
        need(QStringLiteral("tchAuxHighBtn_%1").arg(i))
            ->setStyleSheet(imageButton(QStringLiteral("XYZ/AUX%1p.png").arg(i),
                                        QStringLiteral("XYZ/AUX%1pClick.png").arg(i)));
        need(QStringLiteral("tchAuxLowBtn_%1").arg(i))
            ->setStyleSheet(imageButton(QStringLiteral("XYZ/AUX%1m.png").arg(i),
                                        QStringLiteral("XYZ/AUX%1mClick.png").arg(i)));
    }

    struct Move {
        const char* name;
        const char* icon;
        const char* text;
    };
    // The second field is part of an image file name, so its spelling must match the files
    // exactly: "homePostion" leads to button_icon_big_homePostion.png and
    // button_icon_big_homePostion_click.png. The three leading line breaks start the caption on
    // the fourth line, lower down on the button.
    const Move moves[] = {
        {"tchMoveToHome", "homePostion", "\n\n\nHome\nPosition"},
        {"tchMoveToEncReset", "encoderReset", "\n\n\nEncoder\nReset Position"},
        {"tchMoveToHandAlign", "handAlignment", "\n\n\nHand\nAlignment"},
    };
    for (const Move& m : moves) {
        auto* button = need<QPushButton>(m.name);
        const QString base = QStringLiteral("Button_icon/button_icon_big_%1").arg(m.icon);
        button->setStyleSheet(blueMoveButton(base + ".png", base + "_click.png"));
        button->setText(QString::fromLatin1(m.text));
    }
}

// Two groups of buttons are styled here. The first shows its state through the checked flag, so
// calling setChecked() is enough to swap the picture; the second reacts only to being pressed.
void Style_sheet::applyIOPage() {
    QStringList offOn;
    for (int i = 1; i <= 16; ++i)
        offOn << QStringLiteral("DI%1Btn").arg(i);
    for (int i = 1; i <= 32; ++i)
        offOn << QStringLiteral("DO%1Btn").arg(i);
    for (int i = 1; i <= 8; ++i)
        offOn << QStringLiteral("AI%1Btn").arg(i);
    for (int i = 1; i <= 4; ++i)
        offOn << QStringLiteral("AO%1Btn").arg(i);
    offOn << "speakerBtn"
          << "vibrationBtn"
          << "ledRightBtn";
    // The base rule and the unchecked rule use the same Off picture, so On appears only while the
    // button is checked.
    const QString ioButton = "QPushButton { border-image: " + url("IO/IO_Off.png") +
                             "; background-color: white; }"
                             "QPushButton:unchecked { border-image: " +
                             url("IO/IO_Off.png") +
                             "; }"
                             "QPushButton:checked { border-image: " +
                             url("IO/IO_On.png") + "; }";
    for (const QString& name : offOn)
        need(name)->setStyleSheet(ioButton);

    QStringList outputs;
    for (int i = 1; i <= 32; ++i)
        outputs << QStringLiteral("tchOutBtn_%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        outputs << QStringLiteral("tchAOutBtn_%1").arg(i);
    // There is no checked rule, so a checked tile looks the same as an unchecked one.
    const QString tile = "QPushButton { border-image: " + url("IO/IO_tch_Off.png") +
                         "; background-color: white; }"
                         "QPushButton:pressed { border-image: " +
                         url("IO/IO_tch_Off_Pressed.png") + "; }";
    for (const QString& name : outputs)
        need(name)->setStyleSheet(tile);

    // The sheet is set on the tab widget but its rules address the tabs, which are drawn by the
    // tab bar inside it.
    need<QTabWidget>("IOTabWidget")
        ->setStyleSheet(
            "QTabBar::tab { width: 300px; height: 50px; background-color: #203864;"
            " color: white; " +
            font(18) +
            " border: 2px solid black; border-radius: 5px; }"
            "QTabBar::tab:selected { background-color: #4472C4; }");
    for (const char* name : {"DITable", "DOTable_1", "DOTable_2", "AIOTable"})
        need<QTableWidget>(name)->setStyleSheet("QTableWidget { " + font(14, false) +
                                                " border: none; background-color: white; }");
    setImage(need<QLabel>("DIOImgLbl"), "IO/DIO_img.png");
    setImage(need<QLabel>("AIOImgLbl"), "IO/AIO_img.png");
}

void Style_sheet::applySettingsPage() {
    for (const char* name : {"dateTimeEditBtn", "getCurrentDateTimeBtn", "asInfoEditBtn",
                             "asInfoClearBtn", "asInfoDefaultBtn", "getCurrentASInfoBtn"})
        need(name)->setStyleSheet(actionButton(14, 8));
}

// Overrides whatever page was last left open in the form editor. The plain indexes count from 0
// and follow the order of pages in the form, so reordering pages there changes what opens;
// tchXYTab is chosen by widget and does not depend on the order.
void Style_sheet::applyInitialPositions() {
    window_->ui.pageList->setCurrentIndex(1);
    window_->ui.tchTabWidget->setCurrentWidget(window_->ui.tchXYTab);
    window_->ui.Tch_IO_Control->setCurrentIndex(0);
    window_->ui.tchPosBox->setCurrentIndex(1);
}

// Starting a running timer restarts it, so calls close together lead to a single MoveStart(). With
// calls at 0 ms and 60 ms it runs once, at 160 ms.
void Style_sheet::LoadingSet() {
    loadingTimer_.start();
}

void Style_sheet::MoveStart() {
    // Changes nothing after the timer's own timeout, since a single-shot timer has already
    // stopped. On a direct call it cancels a pending timeout, which would otherwise run this step
    // a second time.
    loadingTimer_.stop();
    window_->applyNav(window_->nav.MoveStart());
}

}  // namespace pendant
