/*
 * Works out how the teaching page's controls look and which buttons may move the robot, for a
 * model code and an axis count. It touches no widget: the functions return lists of changes or
 * widget names for a caller to apply. environmentChanges gives the base look of a model;
 * withAuxChanges or withoutAuxChanges adjusts it for the extra axes and has to be applied after
 * it, because the base enables and colours buttons that the second list turns off. motionSet names
 * the buttons that follow the servo power, and the last functions name and style the cover labels.
 */
#include "ui/home/ModelEnv.h"

#include "controller/ModelTable.h"
#include "ui/kit/Styles.h"

namespace pendant {

namespace {

// On enables a joint's buttons with the blue sheet and Off disables them with the grey one.
// OffBlue disables them but still sets the blue sheet; OffOnly disables them and leaves their
// sheet as it was.
enum class Joint { On, Off, OffBlue, OffOnly };
// On also enables the axis picture; ActiveOnly sets its image and leaves its enabled state alone.
enum class Picture { On, ActiveOnly };

// Builds the button's object name: 3 and "High" give "tchJ3HighBtn".
QString joint(int j, const char* side) {
    return QStringLiteral("tchJ%1%2Btn").arg(j).arg(QLatin1String(side));
}

class Plan {
  public:
    WidgetChanges changes;

    void add(WidgetChange c) { changes.push_back(std::move(c)); }

    void jointPicture(const char* file) {
        add(imageChange(QStringLiteral("tchJntPicture"),
                        QStringLiteral("Joint/") + QLatin1String(file)));
    }
    // Enabled buttons get a normal and a pressed image, such as XYZ/Xp.png and XYZ/XpClick.png for
    // tchXHighBtn; disabled ones get a single image, XYZ/XpDisable.png.
    void translation(bool on) {
        for (const char* a : {"X", "Y", "Z"}) {
            const QString axis = QLatin1String(a);
            const QString high = "tch" + axis + "HighBtn", low = "tch" + axis + "LowBtn";
            add(enabledChange(high, on));
            add(enabledChange(low, on));
            if (on) {
                add(styleChange(high, Styles::imageButton("XYZ/" + axis + "p.png",
                                                          "XYZ/" + axis + "pClick.png")));
                add(styleChange(low, Styles::imageButton("XYZ/" + axis + "m.png",
                                                         "XYZ/" + axis + "mClick.png")));
            } else {
                add(styleChange(high, Styles::imageButton("XYZ/" + axis + "pDisable.png")));
                add(styleChange(low, Styles::imageButton("XYZ/" + axis + "mDisable.png")));
            }
        }
    }
    void rotationOn(const char* a, Picture picture) {
        const QString axis = QLatin1String(a);
        const QString high = "tch" + axis + "HighBtn", low = "tch" + axis + "LowBtn";
        add(enabledChange(high, true));
        add(enabledChange(low, true));
        add(styleChange(high, Styles::imageButton("XYZ/" + axis + "pBtn.png",
                                                  "XYZ/" + axis + "pBtnClick.png")));
        add(styleChange(
            low, Styles::imageButton("XYZ/" + axis + "mBtn.png", "XYZ/" + axis + "mBtnClick.png")));
        add(imageChange("tch" + axis + "Picture", "XYZ/" + axis + "Backgrnd.png"));
        if (picture == Picture::On)
            add(enabledChange("tch" + axis + "Picture", true));
    }
    // The grey button images are the same for all axes, but the picture has one per axis,
    // GrayRzBG.png for "Rz". The picture is disabled here in each case, whereas in rotationOn
    // enabling it depends on the argument.
    void rotationOff(const char* a) {
        const QString axis = QLatin1String(a);
        const QString high = "tch" + axis + "HighBtn", low = "tch" + axis + "LowBtn";
        add(enabledChange(high, false));
        add(enabledChange(low, false));
        add(styleChange(high, Styles::imageButton(QStringLiteral("XYZ/GrayPlusBtn.png"))));
        add(styleChange(low, Styles::imageButton(QStringLiteral("XYZ/GrayMinusBtn.png"))));
        add(imageChange("tch" + axis + "Picture", "XYZ/Gray" + axis + "BG.png"));
        add(enabledChange("tch" + axis + "Picture", false));
    }
    // Both ends are included, so from 5 to 5 sets one joint, which is two buttons.
    void joints(int from, int to, Joint look) {
        for (int j = from; j <= to; ++j)
            for (const char* side : {"High", "Low"}) {
                const QString name = joint(j, side);
                add(enabledChange(name, look == Joint::On));
                if (look == Joint::On || look == Joint::OffBlue)
                    add(styleChange(name, Styles::blueJointButton()));
                else if (look == Joint::Off)
                    add(styleChange(name, Styles::greyJointButton()));
            }
    }
    // Styles all four auxiliary axes but enables nothing. withAuxChanges greys those a robot
    // lacks, and motionSet lists the ones that may move.
    void auxActive() {
        for (int a = 1; a <= 4; ++a) {
            add(styleChange(QStringLiteral("tchAuxHighBtn_%1").arg(a),
                            Styles::imageButton(QStringLiteral("XYZ/AUX%1p.png").arg(a),
                                                QStringLiteral("XYZ/AUX%1pClick.png").arg(a))));
            add(styleChange(QStringLiteral("tchAuxLowBtn_%1").arg(a),
                            Styles::imageButton(QStringLiteral("XYZ/AUX%1m.png").arg(a),
                                                QStringLiteral("XYZ/AUX%1mClick.png").arg(a))));
        }
    }
    // icon is the middle of a file name: "encoderReset" gives
    // Button_icon/button_icon_big_encoderReset.png.
    void moveOff(const char* name, const char* icon) {
        add(enabledChange(QLatin1String(name), false));
        add(styleChange(QLatin1String(name),
                        Styles::greyMoveButton(QStringLiteral("Button_icon/button_icon_big_") +
                                               QLatin1String(icon) + ".png")));
    }
    void handAndEncoderOff() {
        moveOff("tchMoveToHandAlign", "handAlignment");
        moveOff("tchMoveToEncReset", "encoderReset");
    }
    // The environments with the whole Cartesian set: KORU, KTEW, PNB.
    void sixAxes(const char* picture) {
        jointPicture(picture);
        translation(true);
        for (const char* a : {"Rz", "Ry", "Rx"})
            rotationOn(a, Picture::On);
        joints(1, 6, Joint::On);
    }
    // RQM family: X, Y, Z and Rz only.
    void rqm(const char* picture) {
        jointPicture(picture);
        translation(true);
        rotationOn("Rz", Picture::On);
        rotationOff("Ry");
        rotationOff("Rx");
        // Joints 5 to 8 are left to the caller, since the RQM variants differ in them.
        joints(1, 4, Joint::On);
    }
    // Differs from rqm in two ways: the enabled state of the Rz picture is left alone, and joints
    // 5 and 6 are greyed here. Joints 7 and 8 are not touched.
    void scaraLike(const char* picture) {
        jointPicture(picture);
        translation(true);
        rotationOn("Rz", Picture::ActiveOnly);
        rotationOff("Ry");
        rotationOff("Rx");
        joints(1, 4, Joint::On);
        joints(5, 6, Joint::Off);
    }
    void huvIo() {
        add(enabledChange(QStringLiteral("DOExtendOutputPushBtn"), true));
        add(imageChange(QStringLiteral("DIOImgLbl"), QStringLiteral("IO/HUV_DIO_img.png")));
        const char* tiles[] = {"GripON", "GripOFF", "D1ON", "D1OFF", "D2ON", "D2OFF"};
        for (int i = 0; i < 6; ++i)
            add(textChange(QStringLiteral("tchOutBtn_%1").arg(i + 1), QLatin1String(tiles[i])));
        struct Cell {
            int row, column;
            const char* text;
        };
        // Inputs fill rows 0 and 3, column by column: counted from 0, input n sits in column n /
        // 2, in row 0 when n is even and row 3 when it is odd. Input 5, Jnt_L-, is at row 3,
        // column 2.
        const Cell inputs[] = {
            {0, 0, "C_H"},    {3, 0, "C_L+"},   {0, 1, "C_L-"},   {3, 1, "Jnt_H"},
            {0, 2, "Jnt_L+"}, {3, 2, "Jnt_L-"}, {0, 3, "Grip1"},  {3, 3, "Grip2"},
            {0, 4, "Up"},     {3, 4, "D_A1"},   {0, 5, "D_A2"},   {3, 5, "D_A3"},
            {0, 6, "D_A4"},   {3, 6, "Down"},   {0, 7, "Resrv1"}, {3, 7, "Resrv2"}};
        for (const Cell& c : inputs)
            add(tableTextChange(QStringLiteral("DITable"), c.row, c.column, QLatin1String(c.text)));
        // The same six outputs as the tiles, in the same order, with shorter grip names; the two
        // arrays have to be kept in step.
        const char* outputs[] = {"G_ON", "G_OFF", "D1ON", "D1OFF", "D2ON", "D2OFF"};
        for (int c = 0; c < 6; ++c)
            add(tableTextChange(QStringLiteral("DOTable_1"), 0, c, QLatin1String(outputs[c])));
    }
};

QString greyText(int pointSize) {
    return QStringLiteral("color: %1; font: bold %2pt \"esamanru\";")
        .arg(Styles::kDisabled)
        .arg(pointSize);
}

}  // namespace

// Translates the model code into its jog environment and returns that environment's changes. A
// code that maps to None gives an empty list, so nothing on the form is altered.
WidgetChanges environmentChanges(const std::string& code) {
    Plan p;
    switch (jogEnvironment(code)) {
        case JogEnvironment::KORU:
            p.sixAxes("Joint_6AXIS.png");
            break;
        case JogEnvironment::PNB:
            p.sixAxes("Joint_PNB.png");
            break;
        case JogEnvironment::KTEW:
            p.sixAxes("Joint_6AXIS.png");
            // All eight joints start enabled; withAuxChanges then greys J8 when the robot has
            // seven axes.
            p.joints(7, 8, Joint::On);
            p.auxActive();
            break;
        case JogEnvironment::RQMY:
        case JogEnvironment::RQMN:
            p.rqm(jogEnvironment(code) == JogEnvironment::RQMY ? "Joint_RQMY.png"
                                                               : "Joint_RQMN.png");
            p.joints(5, 5, Joint::On);
            p.joints(6, 8, Joint::OffBlue);
            p.auxActive();
            break;
        case JogEnvironment::RQMYU:
            p.rqm("Joint_RQMY.png");
            // Joints 5 and 6 turn grey, while 7 and 8 are disabled without a new sheet.
            p.joints(5, 6, Joint::Off);
            p.joints(7, 8, Joint::OffOnly);
            p.auxActive();
            break;
        case JogEnvironment::RQMNU:
            p.rqm("Joint_RQMNU.png");
            p.joints(5, 6, Joint::On);
            p.joints(7, 8, Joint::OffBlue);
            p.auxActive();
            break;
        case JogEnvironment::ScaraDelta:
            p.scaraLike(code == "KTH"   ? "Joint_DELTA.png"
                        : code == "PWB" ? "Joint_PWB.png"
                                        : "Joint_SCARA.png");
            p.handAndEncoderOff();
            break;
        case JogEnvironment::KTL:
            p.scaraLike("Joint_BXLM.png");
            // KTL also loses the home move, and motionSet leaves tchMoveToHome out for it.
            p.moveOff("tchMoveToHome", "homePostion");
            p.handAndEncoderOff();
            break;
        case JogEnvironment::HUV:
            // Just joints 1 and 2 can be jogged in this environment, so the Cartesian controls are
            // turned off too. The HUV set in motionSet agrees: it has no Cartesian button.
            p.jointPicture("Joint_HUV.png");
            p.translation(false);
            for (const char* a : {"Rz", "Ry", "Rx"})
                p.rotationOff(a);
            p.joints(1, 2, Joint::On);
            p.joints(3, 6, Joint::Off);
            p.moveOff("tchMoveToHome", "homePostion");
            p.handAndEncoderOff();
            p.huvIo();
            break;
        case JogEnvironment::None:
            break;
    }
    return p.changes;
}

// Greys joints first to 8: target field, labels, current value and both jog buttons. A first of 8
// covers J8 alone, and a value above 8 gives an empty list.
WidgetChanges greyJointsFrom(int first) {
    WidgetChanges c;
    // The blue sheet stays the base and a :disabled rule is added, so the button looks grey while
    // disabled and blue again once enabled, without another style change.
    const QString disabledLook =
        Styles::blueJointButton() +
        QStringLiteral(
            " QPushButton:disabled { background-color: %1; color: white;"
            " font: bold 20pt \"esamanru\"; border-radius: 5px; border: 3px solid %2; }")
            .arg(Styles::kDisabled, Styles::kDisabledBorder);
    for (int j = first; j <= 8; ++j) {
        const QString target = QStringLiteral("Tch_Target_J%1").arg(j);
        c.push_back(enabledChange(target, false));
        c.push_back(styleChange(target + "_Lbl", "QLabel { " + greyText(14) + " }"));
        c.push_back(styleChange(
            target, QStringLiteral("QLineEdit { background-color: %1; font: 16pt \"esamanru\";"
                                   " border: 2px solid %2; }")
                        .arg(Styles::kDisabled, Styles::kDisabledBorder)));
        c.push_back(addStyleChange(QStringLiteral("Tch_Cur_J%1_Lbl").arg(j),
                                   QStringLiteral("color: %1;").arg(Styles::kDisabled)));
        c.push_back(addStyleChange(QStringLiteral("Tch_Cur_J%1").arg(j),
                                   QStringLiteral("color: %1;").arg(Styles::kDisabled)));
        for (const char* side : {"Low", "High"}) {
            c.push_back(enabledChange(joint(j, side), false));
            c.push_back(styleChange(joint(j, side), disabledLook));
        }
    }
    return c;
}

WidgetChanges greyAuxFrom(int first) {
    WidgetChanges c;
    for (int a = first; a <= 4; ++a) {
        const QString target = QStringLiteral("Tch_Target_Aux%1").arg(a);
        c.push_back(styleChange(target + "_Lbl", "QLabel { " + greyText(13) + " }"));
        c.push_back(enabledChange(target, false));
        c.push_back(styleChange(target, QStringLiteral("QLineEdit { background-color: %1;"
                                                       " border: 3px solid %1; }")
                                            .arg(Styles::kDisabled)));
        c.push_back(addStyleChange(QStringLiteral("Tch_Cur_Aux%1_Lbl").arg(a),
                                   QStringLiteral("color: %1;").arg(Styles::kDisabled)));
        c.push_back(addStyleChange(QStringLiteral("Tch_Cur_Aux%1").arg(a),
                                   QStringLiteral("color: %1;").arg(Styles::kDisabled)));
        c.push_back(
            styleChange(QStringLiteral("tchAuxLbl_%1").arg(a), "QLabel { " + greyText(20) + " }"));
        // The letter picks the image and the word in the button name: for axis 3, m gives
        // tchAuxLowBtn_3 with XYZ/AUX3mDisable.png and p gives tchAuxHighBtn_3 with
        // XYZ/AUX3pDisable.png.
        for (const char* side : {"m", "p"}) {
            const QString name = QStringLiteral("tchAux%1Btn_%2")
                                     .arg(QLatin1String(*side == 'm' ? "Low" : "High"))
                                     .arg(a);
            c.push_back(enabledChange(name, false));
            c.push_back(styleChange(
                name,
                Styles::imageButton(
                    QStringLiteral("XYZ/AUX%1%2Disable.png").arg(a).arg(QLatin1String(side)))));
        }
    }
    return c;
}

// Extra axes appear on the page both as joints and as auxiliary axes, so both groups are greyed
// from the first one the robot lacks. KTEW with seven axes keeps J7 and Aux 1, so greying starts
// at J8 and Aux 2; with eight it keeps J8 and Aux 2 as well, so only Aux 3 and 4 are greyed. An
// axis count not listed for the code greys nothing.
WidgetChanges withAuxChanges(const std::string& code, int numAxes) {
    WidgetChanges c;
    c.push_back(visibleChange(QStringLiteral("tchChangePosToAuxBtn"), true));
    auto add = [&c](const WidgetChanges& more) { c.insert(c.end(), more.begin(), more.end()); };
    if (code == "KTEW") {
        if (numAxes == 7) {
            add(greyJointsFrom(8));
            add(greyAuxFrom(2));
        } else if (numAxes == 8) {
            add(greyAuxFrom(3));
        }
    } else if (code == "RQMY" || code == "RQMN") {
        if (numAxes == 5) {
            add(greyJointsFrom(6));
            add(greyAuxFrom(2));
        }
    } else if (code == "RQMNU") {
        // J5 and J6 go with Aux 1 and 2 here, so greying starts at J7 and Aux 3.
        if (numAxes == 6) {
            add(greyJointsFrom(7));
            add(greyAuxFrom(3));
        }
    }
    // Runs for every code, also one that matched no branch above.
    for (int i = 2; i <= 4; ++i)
        c.push_back(enabledChange(QStringLiteral("Sel_Rbcoord_%1").arg(i), false));
    return c;
}

WidgetChanges withoutAuxChanges() {
    WidgetChanges c;
    for (const char* name : {"tchJ7HighBtn", "tchJ7LowBtn", "tchJ8HighBtn", "tchJ8LowBtn"})
        c.push_back(visibleChange(QLatin1String(name), false));
    // Disabling the tab does not hide it by itself; the :disabled rule in the sheet below shrinks
    // it to zero size. The two changes belong together.
    c.push_back(tabEnabledChange(QStringLiteral("tchTabWidget"), 1, false));
    c.push_back(styleChange(
        QStringLiteral("tchTabWidget"),
        QStringLiteral(
            "QTabBar::tab { background-color: %1; color: white; font: bold 13pt \"esamanru\";"
            " border: 3px solid %2; width: 118px; height: 35px; border-radius: 5px;"
            " margin-right: 3px; margin-bottom: 2px; }"
            "QTabBar::tab:selected { background-color: white; color: black;"
            " border: 3px solid white; }"
            "QTabBar::tab:disabled { width: 0; min-width: 0; max-width: 0; height: 0; margin: 0;"
            " padding: 0; border: 0; }"
            "QTabWidget::pane { border: 2px solid white; }")
            .arg(Styles::kBlue, Styles::kBlueBorder)));
    c.push_back(visibleChange(QStringLiteral("tchChangePosToAuxBtn"), false));
    const QString invisible =
        QStringLiteral("color: white; background-color: white; border: none;");
    // These fields and labels are painted white on white instead of being hidden, so they still
    // occupy their place. The targets are also disabled, or an unseen field could still take
    // input.
    for (int j = 7; j <= 8; ++j) {
        c.push_back(enabledChange(QStringLiteral("Tch_Target_J%1").arg(j), false));
        for (const QString& name :
             {QStringLiteral("Tch_Target_J%1_Lbl").arg(j), QStringLiteral("Tch_Target_J%1").arg(j),
              QStringLiteral("Tch_Cur_J%1_Lbl").arg(j), QStringLiteral("Tch_Cur_J%1").arg(j)})
            c.push_back(addStyleChange(name, invisible));
    }
    return c;
}

// Lists the buttons to enable when the servo is on and to disable when it is off. The code is
// compared here directly, not through jogEnvironment, so a code without a branch gives none even
// if environmentChanges knows it. numAxes matters for KTEW alone. HUV, for example, yields eight
// names: J1 and J2 with two buttons each, plus four move buttons.
std::optional<MotionSet> motionSet(const std::string& code, int numAxes) {
    QStringList cart, joints, aux, moves;
    auto axes = [&cart](std::initializer_list<const char*> names) {
        for (const char* a : names)
            cart << QStringLiteral("tch%1HighBtn").arg(QLatin1String(a))
                 << QStringLiteral("tch%1LowBtn").arg(QLatin1String(a));
    };
    auto jointRange = [](int from, int to) {
        QStringList l;
        for (int j = from; j <= to; ++j)
            l << joint(j, "High") << joint(j, "Low");
        return l;
    };
    auto auxAxes = [](std::initializer_list<int> which) {
        QStringList l;
        for (int a : which)
            l << QStringLiteral("tchAuxHighBtn_%1").arg(a)
              << QStringLiteral("tchAuxLowBtn_%1").arg(a);
        return l;
    };
    const QStringList backTo = {"tchMoveBackToBtn", "tchMoveToBtn"};
    const QStringList path = {"tchRunTarget_Cycle", "tchRunTarget_Step"};
    const QStringList allMoves =
        backTo + QStringList{"tchMoveToHome", "tchMoveToHandAlign", "tchMoveToEncReset"} + path;
    MotionSet set;
    if (code == "KTE" || code == "PNB") {
        axes({"X", "Y", "Z", "Rz", "Ry", "Rx"});
        joints = jointRange(1, 6);
        moves = allMoves;
    } else if (code == "KTG" || code == "KTH" || code == "PWB") {
        axes({"X", "Y", "Z", "Rz"});
        joints = jointRange(1, 4);
        moves = backTo + QStringList{"tchMoveToHome"} + path;
    } else if (code == "KTL") {
        axes({"Rz"});
        joints = jointRange(1, 4);
        moves = backTo + path;
    } else if (code == "HUV") {
        joints = jointRange(1, 2);
        moves = backTo + path;
    } else if (code == "KTEW") {
        axes({"X", "Y", "Z", "Rz", "Ry", "Rx"});
        joints = jointRange(1, 6);
        moves = allMoves;
        QStringList extraJoints, extraAux;
        if (numAxes >= 7)
            extraJoints << jointRange(7, 7);
        if (numAxes >= 8)
            extraJoints << jointRange(8, 8);
        // Auxiliary axis a exists when there are at least 6 + a axes: seven axes give Aux 1, eight
        // give Aux 1 and 2, ten or more give all four.
        for (int a = 1; a <= 4; ++a)
            if (numAxes >= 6 + a)
                extraAux << auxAxes({a});
        set.onEnables = cart + joints + extraJoints + extraAux + moves;
        // Wider than the enable list: with seven axes, J1 to J7 and Aux 1 are enabled, but J8 and
        // Aux 2 to 4 are disabled along with them, so a button enabled by other means goes off
        // too.
        set.offDisables = cart + joints + jointRange(7, 8) + auxAxes({1, 2, 3, 4}) + moves;
        return set;
    } else if (code == "RQMY" || code == "RQMN") {
        axes({"X", "Y", "Z", "Rz"});
        joints = jointRange(1, 5);
        aux = auxAxes({1});
        moves = backTo + path;
    } else if (code == "RQMYU") {
        axes({"X", "Y", "Z", "Rz"});
        joints = jointRange(1, 4);
        moves = backTo + path;
    } else if (code == "RQMNU") {
        axes({"X", "Y", "Z", "Rz"});
        joints = jointRange(1, 6);
        aux = auxAxes({1, 2});
        moves = backTo + path;
    } else {
        return std::nullopt;
    }
    set.onEnables = cart + joints + aux + moves;
    // For the remaining models both lists are the same, so whatever servo-on enables, servo-off
    // disables.
    set.offDisables = set.onEnables;
    return set;
}

const QStringList& coverLabels() {
    // Built once on the first call; the caller gets a reference that stays valid until the program
    // ends. The first three names are repeated in jogCoverLabels, so a renamed label has to change
    // in both.
    static const QStringList names = {"tchXYdisableLbl", "tchJntdisableLbl", "tchAuxdisableLbl",
                                      "tchMoveTodisableLbl", "tchPathCheckdisableLbl"};
    return names;
}

const QStringList& jogCoverLabels() {
    // These are the three labels that MainForm holds as well; the move and path check covers are
    // left out.
    static const QStringList names = {"tchXYdisableLbl", "tchJntdisableLbl", "tchAuxdisableLbl"};
    return names;
}

QString coverStyle(int pointSize) {
    // An opaque panel: the opacity effect makes it translucent.
    return QStringLiteral(
               "QLabel { font: bold %1pt \"esamanru\"; color: black; background-color: white;"
               " border: 3px solid #6E6E6E; border-radius: 8px; }")
        .arg(pointSize);
}

}  // namespace pendant
