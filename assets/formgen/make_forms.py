#!/usr/bin/env python3
"""Writes the pendant's Qt Designer forms into assets/_uiFiles.

Run it after changing a layout here: python3 assets/formgen/make_forms.py
The .ui files it writes are committed; the build only copies them.
Object names are the code's API (ui/forms/FormContract.cpp lists what each screen
needs); positions follow the 1280 x 800 touch panel.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "help"))
import contents  # noqa: E402
from uixml import CENTER, LEFT, RIGHT, Form, enum  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "_uiFiles")
IMG = "../image/"

# ---- shared looks -----------------------------------------------------------------------

FONT = 'font-family: "esamanru";'
BLUE = "#3672DF"

BASE_STYLE = """
QWidget { font-family: "esamanru"; font-size: 14pt; }
QLabel { background: transparent; color: #1A1A1A; }
QPushButton { background: #3672DF; color: white; border: 3px solid #2E5599; border-radius: 8px;
  font: bold 14pt "esamanru"; min-height: 40px; }
QPushButton:pressed { background: #78C3FF; border-color: #5B86A8; }
QPushButton:disabled { background: #D6D6D6; border-color: #B3B3B3; color: #6E6E6E; }
QPushButton:checked { background: #FFC107; border-color: #B38600; color: black; }
QLineEdit { background: white; border: 2px solid #2E5599; border-radius: 5px; padding: 2px 6px;
  font: 16pt "esamanru"; color: black; }
QLineEdit:disabled { background: #D6D6D6; border-color: #B3B3B3; color: #6E6E6E; }
QTextEdit { background: white; border: 2px solid #2E5599; border-radius: 5px; font: 14pt "esamanru"; }
QRadioButton, QCheckBox { font: bold 14pt "esamanru"; spacing: 8px; background: transparent; }
QRadioButton::indicator { width: 30px; height: 30px; }
QRadioButton::indicator:checked { image: url(../image/QRadioButton/QRadiobutton_checked.png); }
QRadioButton::indicator:unchecked { image: url(../image/QRadioButton/QRadiobutton_unchecked.png); }
QCheckBox::indicator { width: 25px; height: 25px; }
QCheckBox::indicator:checked { image: url(../image/Button_general/button_checkBox_on.png); }
QCheckBox::indicator:unchecked { image: url(../image/Button_general/button_checkBox_off.png); }
QTableWidget, QTreeWidget { background: white; font: 14pt "esamanru"; gridline-color: #B3B3B3;
  selection-background-color: #78C3FF; selection-color: black; }
QHeaderView::section { background: #203864; color: white; font: bold 13pt "esamanru";
  border: 1px solid #2E5599; padding: 4px; }
QScrollBar:vertical { width: 30px; }
QScrollBar:horizontal { height: 30px; }
QComboBox { background: white; font: bold 14pt "esamanru"; min-width: 72px; min-height: 48px;
  border: 2px solid #2E5599; border-radius: 5px; padding-left: 8px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 40px;
  border: none; }
QComboBox::down-arrow { image: url(../image/Button_general/combo_arrow.png); width: 20px; height: 12px; }
QComboBox QAbstractItemView::item { min-height: 48px; }
QTabBar::tab { background: #3672DF; color: white; font: bold 13pt "esamanru";
  border: 3px solid #2E5599; border-radius: 5px; min-width: 96px; height: 35px;
  margin-right: 3px; margin-bottom: 2px; padding: 0; }
QTabBar::tab:selected { background: white; color: black; border-color: white; }
QTabBar::tab:disabled { width: 0; height: 0; margin: 0; padding: 0; border: 0; }
QTabWidget::pane { border: 2px solid white; background: white; }
"""

PANEL = "QFrame#{n} {{ background: rgba(255, 255, 255, 215); border: 2px solid #2E5599; border-radius: 10px; }}"
CAPTION = 'font: bold 16pt "esamanru"; color: #203864;'
SMALL_CAPTION = 'font: bold 12pt "esamanru"; color: #203864;'
VALUE = 'font: bold 16pt "esamanru"; color: black; background: white; border: 2px solid #B3B3B3; border-radius: 5px;'
# A cover hides the buttons under it: near-opaque, so their own labels do not show through.
COVER = ('font: bold 20pt "esamanru"; color: black; background: rgba(255, 255, 255, 240);'
         " border: 3px solid #6E6E6E; border-radius: 8px;")
BG_PAGE = "QWidget#{n} {{ background-image: url(../image/Main/TP_GUI_BG.png); }}"


def image_button(pressed_too=True, normal=None, pressed=None, disabled=None, bg="transparent"):
    s = "QPushButton {{ border-image: url({}{}); background: {}; border: none; }}".format(IMG, normal, bg)
    if pressed_too and pressed:
        s += " QPushButton:pressed {{ border-image: url({}{}); }}".format(IMG, pressed)
    if disabled:
        s += " QPushButton:disabled {{ border-image: url({}{}); }}".format(IMG, disabled)
    return s


def small_icon(name, extra=""):
    return ("QPushButton {{ qproperty-icon: url(../image/Button_icon/button_icon_small_{}.png);"
            " qproperty-iconSize: 32px 32px; {} }}").format(name, extra)


def panel(parent, name, x, y, w, h):
    return parent.add("QFrame", name, x, y, w, h, style=PANEL.format(n=name))


def caption(parent, name, x, y, w, h, text, style=CAPTION, align=LEFT, **kw):
    return parent.add("QLabel", name, x, y, w, h, text=text, style=style, alignment=align, **kw)


JOINT_BTN = ('QPushButton { background: #3672DF; color: white; font: bold 22pt "esamanru";'
             " border-radius: 8px; border: 3px solid #2E5599; }"
             " QPushButton:pressed { background: #78C3FF; border-color: #5B86A8; }"
             ' QPushButton:disabled { background: #D6D6D6; color: white; font: bold 20pt "esamanru";'
             " border-radius: 5px; border: 3px solid #B3B3B3; }")

TILE_OFF = image_button(normal="IO/IO_tch_Off.png", pressed="IO/IO_tch_Off_Pressed.png", bg="#FFFFFF")
IO_BTN = ("QPushButton { border-image: url(../image/IO/IO_Off.png); background: white; border: none; }"
          " QPushButton:checked { border-image: url(../image/IO/IO_On.png); }")
TOGGLE_OFF = image_button(normal="IO/IO_Toggle_Off.png", pressed="IO/IO_Toggle_Off_Pressed.png", bg="white")

# ---- main form --------------------------------------------------------------------------

PAGE_W, PAGE_H = 1194, 711


def home_page(pages):
    p = pages.page("mainPage", style=BG_PAGE.format(n="mainPage"))
    box = panel(p, "modelFrame", 16, 16, 572, 476)
    mw = box.add("QStackedWidget", "modelWidget", 6, 6, 560, 464, currentIndex=0)
    models = [
        ("NonePage", "linearModelName_4", "None", "noneImage", None),
        ("KoruPage", "koruModelName", "KTE", "koruImage", "Main/Koru.png"),
        ("ScaraPage", "scaraModelName", "KTG", "scaraImage", "Main/Scara.png"),
        ("DeltaPage", "deltaModelName", "KTH", "deltaImage", "Main/Delta.png"),
        ("LinearPage", "linearModelName_2", "KTJ", "linearImage", "Main/Cartesian.png"),
        ("PellinPage", "PellinName", "KTL", "PellinImage", "Main/img_BXLM.png"),
        ("KTEWPage", "KTEWName", "KTEW", "KTEWImage", "Main/Koru.png"),
        ("HUVPage", "HUVModelName", "HUV", "HUVImage", "Main/HUV.png"),
        ("PNBPage", "PNBName", "PNB", "PNBImage", "Main/PNB.png"),
        ("PWBPage", "PWBName", "PWB", "PWBImage", "Main/PWB.png"),
        ("RQMYPage", "RQMYName", "RQMY", "RQMYImage", "Main/RQMY.png"),
        ("RQMNPage", "RQMNName", "RQMN", "RQMNImage", "Main/RQMN.png"),
        ("RQMNUPage", "RQMNUName", "RQMNU", "RQMNUImage", "Main/RQMNU.png"),
    ]
    for page, name_lbl, text, img_lbl, img in models:
        mp = mw.page(page)
        mp.add("QLabel", name_lbl, 10, 8, 540, 52, text=text, alignment=CENTER,
               style='font: bold 22pt "esamanru"; color: #203864;')
        style = "border-image: url({}{}); border-radius: 10px;".format(IMG, img) if img else \
            'font: 16pt "esamanru"; color: #6E6E6E; border: 2px dashed #B3B3B3; border-radius: 10px;'
        lbl = mp.add("QLabel", img_lbl, 80, 68, 400, 386, style=style, alignment=CENTER)
        if not img:
            lbl.prop("text", "No robot identified")

    info = panel(p, "infoFrame", 16, 500, 572, 195)
    rows = [("serialCaption", "Serial No.", "serialNum", "-"),
            ("axisCaption", "Axes", "axisNum", "-"),
            ("hwCaption", "H/W Version", "HWVersion", "-"),
            ("mcsCaption", "MCS Version", "MCSVersion", "-"),
            ("versionCaption", "TP Version", "versionNumber", "-")]
    for i, (cap, ctext, val, vtext) in enumerate(rows):
        y = 8 + i * 37
        caption(info, cap, 14, y, 190, 34, ctext, style=SMALL_CAPTION)
        info.add("QLabel", val, 210, y, 350, 34, text=vtext, style='font: bold 14pt "esamanru"; color: black;')

    user = panel(p, "userFrame", 604, 16, 574, 112)
    # Room for the longest level, "ENGINEER Mode".
    caption(user, "modeCaption", 14, 8, 86, 40, "Level", style=SMALL_CAPTION)
    user.add("QLabel", "modeName", 100, 8, 190, 40, text="GUEST", alignment=CENTER, style=VALUE)
    caption(user, "accountCaption", 300, 8, 110, 40, "Account", style=SMALL_CAPTION)
    user.add("QLabel", "accountLabel2", 404, 8, 156, 40, text="guest", alignment=CENTER, style=VALUE)
    for i, (cap, ctext, val) in enumerate([("tempCaption", "Temp.", "TempertureStat"),
                                           ("cpuCaption", "CPU", "CPUStat"),
                                           ("memCaption", "Memory", "MemoryStat")]):
        x = 14 + i * 188
        caption(user, cap, x, 60, 80, 40, ctext, style=SMALL_CAPTION)
        user.add("QLabel", val, x + 80, 60, 98, 40, text="-", alignment=CENTER, style=VALUE)

    hist = panel(p, "historyFrame", 604, 136, 574, 280)
    caption(hist, "historyCaption", 14, 8, 300, 48, "History")
    hist.add("QPushButton", "historyClearBtn", 414, 6, 150, 52, text="Clear")
    hist.add("QTextEdit", "historyLine", 10, 64, 554, 206, readOnly=True,
             style='background: black; color: white; font: 14pt "esamanru";')

    memo = panel(p, "memoFrame", 604, 424, 574, 271)
    caption(memo, "memoCaption", 14, 8, 300, 48, "Memo")
    memo.add("QPushButton", "memoClearBtn", 414, 6, 150, 52, text="Clear")
    memo.add("QTextEdit", "memoEdit", 10, 64, 554, 197)


def output_tiles(tp):
    io = tp.add("QStackedWidget", "Tch_IO_Control", 8, 544, 502, 160, currentIndex=0,
                style="QStackedWidget#Tch_IO_Control { background: rgba(255,255,255,215); border-radius: 8px; }")
    tile_lbl = 'font: bold 11pt "esamanru"; color: black; background: transparent;'
    frame_style = "QFrame {{ background: white; border: 2px solid #2E5599; border-radius: 6px; }}"
    for pg in range(4):
        page = io.page("tchDOPage{}".format(pg + 1))
        for k in range(8):
            n = pg * 8 + k + 1
            r, c = divmod(k, 4)
            fr = page.add("QFrame", "tchOutFrame_{}".format(n), 4 + c * 124, 4 + r * 78, 120, 74,
                          style=frame_style.format())
            fr.add("QPushButton", "tchOutBtn_{}".format(n), 4, 4, 56, 66, style=TILE_OFF, checkable=True)
            fr.add("QLabel", "tchOutLbl_{}".format(n), 62, 4, 54, 66, text="OUT {}".format(n),
                   alignment=CENTER, wordWrap=True, style=tile_lbl + " border: none;")
    page = io.page("tchAOPage1")
    for k in range(4):
        n = k + 1
        fr = page.add("QFrame", "tchAOutFrame_{}".format(n), 4 + k * 124, 4, 120, 74, style=frame_style.format())
        fr.add("QPushButton", "tchAOutBtn_{}".format(n), 4, 4, 56, 66, style=TILE_OFF, checkable=True)
        fr.add("QLabel", "tchAOutLbl_{}".format(n), 62, 4, 54, 66, text="AOUT {}".format(n),
               alignment=CENTER, wordWrap=True, style=tile_lbl + " border: none;")
    caption(page, "tchAOCaption", 8, 86, 480, 66, "Arm Outputs", align=CENTER)
    tp.add("QPushButton", "tchGrprOutBtn_Up", 516, 544, 72, 78,
           style=image_button(normal="Button_general/button_teaching_out_up.png",
                              pressed="Button_general/button_teaching_out_up_click.png"))
    tp.add("QPushButton", "tchGrprOutBtn_Down", 516, 626, 72, 78,
           style=image_button(normal="Button_general/button_teaching_out_down.png",
                              pressed="Button_general/button_teaching_out_down_click.png"))


def target_field_page(box, page_name, items):
    """items: (label name, caption, field name) in two columns of up to four rows."""
    pg = box.page(page_name)
    for i, (lbl, text, field) in enumerate(items):
        col, row = divmod(i, 4)
        x, y = col * 292, 4 + row * 70
        pg.add("QLabel", lbl, x, y, 92, 52, text=text, alignment=CENTER,
               style='font: bold 14pt "esamanru"; color: #203864;')
        pg.add("QLineEdit", field, x + 94, y, 186, 52, alignment=RIGHT)
    return pg


def cur_value_page(box, page_name, items):
    pg = box.page(page_name)
    for i, (lbl, text, val) in enumerate(items):
        row, col = divmod(i, 4)
        x, y = 4 + col * 146, 2 + row * 56
        pg.add("QLabel", lbl, x, y, 140, 20, text=text, alignment=CENTER, style=SMALL_CAPTION)
        pg.add("QLabel", val, x, y + 21, 140, 32, text="0.000", alignment=CENTER,
               style='font: bold 14pt "esamanru"; color: black; background: white;'
                     " border: 1px solid #B3B3B3; border-radius: 4px;")
    return pg


def teaching_page(pages):
    tp = pages.page("teachingPage", style=BG_PAGE.format(n="teachingPage"))
    # top bar: program list, mode, open file and position
    tp.add("QPushButton", "tchFileSelectBtn", 8, 6, 150, 52, text="Program List")
    tp.add("QRadioButton", "tchAdvanceModeBtn", 168, 6, 150, 52, text="Advanced", checked=True)
    tp.add("QRadioButton", "tchNormalModeBtn", 318, 6, 120, 52, text="Normal")
    caption(tp, "tchFileCaption", 444, 6, 52, 52, "File", style=SMALL_CAPTION)
    tp.add("QLineEdit", "tchFileNameEdit", 496, 8, 220, 48, readOnly=True,
           style='font: bold 14pt "esamanru"; color: black;')
    caption(tp, "tchPosCaption", 724, 6, 84, 52, "Position", style=SMALL_CAPTION)
    tp.add("QLineEdit", "tchFilePosName", 808, 8, 236, 48, readOnly=True, text="Position Data Name*",
           style='font: bold 14pt "esamanru"; color: #A6A6A6;')
    tp.add("QPushButton", "tchPosSelectBtn", 1050, 6, 136, 52, text="Positions", enabled=False)

    box = tp.add("QStackedWidget", "tchPosBox", 8, 64, 580, 472, currentIndex=1,
                 style="QStackedWidget#tchPosBox { background: rgba(255,255,255,215); border-radius: 8px; }")
    for page_name, tree, btn, text in (("page", "treeWidget", "tchNameEditBtn", "Robot Programs"),
                                       ("tchPosPage", "treeWidget_2", "tchNameEditBtn_2", "Default Teach File")):
        pg = box.page(page_name)
        caption(pg, tree + "Caption", 8, 4, 400, 44, text)
        pg.add("QTreeWidget", tree, 4, 52, 572, 352).tree_columns(["No", "File_Name"])
        pg.add("QPushButton", btn, 416, 412, 160, 56, text="Open", enabled=False)
    fp = box.page("tchFilePage")
    fp.add("QComboBox", "tchFileShowOpt", 4, 4, 260, 52).combo_items(
        ["Order: No.", "Order: Name", "Order: Type", "Order: Date"])
    fp.add("QPushButton", "tchHistoryBtn", 270, 4, 140, 52, text="History")
    fp.add("QPushButton", "tchPosEditBtn", 416, 4, 160, 52, text="Select", enabled=False)
    fp.add("QTableWidget", "tchFileTblWgt", 4, 62, 572, 406)
    rp = box.page("tchReplacePage")
    rp.add("QRadioButton", "tchReplaceCurrentCoord_1", 8, 4, 150, 48, text="Position")
    rp.add("QRadioButton", "tchReplaceCurrentCoord_2", 160, 4, 130, 48, text="Joint", checked=True)
    rp.add("QPushButton", "tchChangePosToAuxBtn", 296, 4, 136, 50, text="Aux Axes")
    rp.add("QPushButton", "tchChangeAuxToPosBtn", 438, 4, 136, 50, text="Robot Axes")
    tb = rp.add("QStackedWidget", "tchTargetPosBox", 4, 60, 572, 290, currentIndex=1)
    target_field_page(tb, "tchTargetXYPage", [
        ("Tch_Target_X_Lbl", "X", "Tch_Target_X"), ("Tch_Target_Y_Lbl", "Y", "Tch_Target_Y"),
        ("Tch_Target_Z_Lbl", "Z", "Tch_Target_Z"), ("Tch_Target_Posture_Lbl", "Posture", "Tch_Target_Posture_1"),
        ("Tch_Target_Rz_Lbl", "Rz", "Tch_Target_Rz"), ("Tch_Target_Ry_Lbl", "Ry", "Tch_Target_Ry"),
        ("Tch_Target_Rx_Lbl", "Rx", "Tch_Target_Rx"), ("Tch_Target_Mt_Lbl", "Multi", "Tch_Target_Mt_1")])
    target_field_page(tb, "tchTargetJntPage", [
        ("Tch_Target_J{}_Lbl".format(j), "J{}".format(j), "Tch_Target_J{}".format(j)) for j in range(1, 9)])
    target_field_page(tb, "tchTargetAuxPage", [
        ("Tch_Target_Aux{}_Lbl".format(a), "Aux{}".format(a), "Tch_Target_Aux{}".format(a)) for a in range(1, 5)]
        + [("Tch_Target_Rbcoord_Lbl", "Coord", "Tch_Target_Rbcoord")])
    caption(rp, "Tch_Select_Tool_Lbl", 8, 358, 70, 52, "Tool", style=SMALL_CAPTION)
    rp.add("QLineEdit", "Tch_Select_Tool", 78, 358, 170, 52, text="No Tool", alignment=CENTER)
    rp.add("QCheckBox", "Tch_UseCC", 8, 414, 250, 52, text="Use Multi-turn",
           style='font: bold 10pt "esamanru";')
    rp.add("QPushButton", "tchPosReplaceBtn", 396, 358, 180, 108, text="Replace",
           style='QPushButton { font: bold 18pt "esamanru"; }')

    output_tiles(tp)

    right = tp.add("QStackedWidget", "tchRightBox", 598, 64, 588, 640, currentIndex=0)
    mp = right.page("tchRbMotionPage")
    cur = mp.add("QStackedWidget", "tchCurPosBox", 0, 0, 588, 116, currentIndex=1,
                 style="QStackedWidget#tchCurPosBox { background: rgba(255,255,255,215); border-radius: 8px; }")
    cur_value_page(cur, "tchCurXYPage", [
        ("Tch_Cur_X_Lbl", "X", "Tch_Cur_X"), ("Tch_Cur_Y_Lbl", "Y", "Tch_Cur_Y"),
        ("Tch_Cur_Z_Lbl", "Z", "Tch_Cur_Z"), ("Tch_Cur_Posture_Lbl", "Posture", "Tch_Cur_Posture"),
        ("Tch_Cur_RZ_Lbl", "Rz", "Tch_Cur_RZ"), ("Tch_Cur_RY_Lbl", "Ry", "Tch_Cur_RY"),
        ("Tch_Cur_RX_Lbl", "Rx", "Tch_Cur_RX"), ("Tch_Cur_Mt_Lbl", "Multi", "Tch_Cur_Mt")])
    cur_value_page(cur, "tchCurJntPage", [
        ("Tch_Cur_J{}_Lbl".format(j), "J{}".format(j), "Tch_Cur_J{}".format(j)) for j in range(1, 9)])
    cur_value_page(cur, "tchCurAuxPage", [
        ("Tch_Cur_Aux{}_Lbl".format(a), "Aux{}".format(a), "Tch_Cur_Aux{}".format(a)) for a in range(1, 5)])

    tabs = mp.add("QTabWidget", "tchTabWidget", 0, 122, 588, 402, currentIndex=0)
    # XY tab (index 0)
    xy = tabs.page("tchXYTab", title="XYZ")
    for r, ax in enumerate("XYZ"):
        y = 8 + r * 114
        xy.add("QPushButton", "tch{}LowBtn".format(ax), 8, y, 110, 104,
               style=image_button(normal="XYZ/{}m.png".format(ax), pressed="XYZ/{}mClick.png".format(ax),
                                  disabled="XYZ/{}mDisable.png".format(ax)))
        xy.add("QPushButton", "tch{}HighBtn".format(ax), 124, y, 110, 104,
               style=image_button(normal="XYZ/{}p.png".format(ax), pressed="XYZ/{}pClick.png".format(ax),
                                  disabled="XYZ/{}pDisable.png".format(ax)))
    for r, ax in enumerate(("Rz", "Ry", "Rx")):
        y = 8 + r * 114
        xy.add("QLabel", "tch{}Picture".format(ax), 338, y, 112, 104,
               style="border-image: url({}XYZ/{}Backgrnd.png);".format(IMG, ax))
        xy.add("QPushButton", "tch{}LowBtn".format(ax), 246, y, 90, 104,
               style=image_button(normal="XYZ/{}mBtn.png".format(ax), pressed="XYZ/{}mBtnClick.png".format(ax),
                                  disabled="XYZ/GrayMinusBtn.png"))
        xy.add("QPushButton", "tch{}HighBtn".format(ax), 452, y, 90, 104,
               style=image_button(normal="XYZ/{}pBtn.png".format(ax), pressed="XYZ/{}pBtnClick.png".format(ax),
                                  disabled="XYZ/GrayPlusBtn.png"))
    xy.add("QLabel", "tchXYdisableLbl", 0, 0, 584, 355, text="Servo OFF", alignment=CENTER, style=COVER)
    # auxiliary tab (index 1, disabled on models without auxiliary axes)
    aux = tabs.page("tchAuxTab", title="AUX")
    for a in range(1, 5):
        y = 8 + (a - 1) * 88
        aux.add("QLabel", "tchAuxLbl_{}".format(a), 8, y, 120, 80, text="AUX {}".format(a), alignment=CENTER,
                style='font: bold 20pt "esamanru"; color: #203864;')
        aux.add("QPushButton", "tchAuxLowBtn_{}".format(a), 132, y, 116, 80,
                style=image_button(normal="XYZ/AUX{}m.png".format(a), pressed="XYZ/AUX{}mClick.png".format(a),
                                   disabled="XYZ/AUX{}mDisable.png".format(a)))
        aux.add("QPushButton", "tchAuxHighBtn_{}".format(a), 254, y, 116, 80,
                style=image_button(normal="XYZ/AUX{}p.png".format(a), pressed="XYZ/AUX{}pClick.png".format(a),
                                   disabled="XYZ/AUX{}pDisable.png".format(a)))
    aux.add("QLabel", "AuxMoveStateLbl", 380, 8, 196, 168, alignment=CENTER, wordWrap=True,
            style='font: bold 11pt "esamanru"; background: transparent;')
    aux.add("QLabel", "AuxMoveStateLbl2", 380, 184, 196, 168, alignment=CENTER, wordWrap=True,
            style='font: bold 11pt "esamanru"; background: transparent;')
    aux.add("QLabel", "tchAuxdisableLbl", 0, 0, 584, 355, text="Servo OFF", alignment=CENTER, style=COVER)
    # joint tab (index 2)
    jnt = tabs.page("tchJntTab", title="Joint")
    jnt.add("QLabel", "tchJntPicture", 6, 6, 176, 344,
            style="border-image: url({}Joint/Joint_6AXIS.png);".format(IMG))
    for j in range(1, 9):
        row, half = (j - 1) % 4, (j - 1) // 4
        y = 6 + row * 88
        x = 190 + half * 196
        jnt.add("QPushButton", "tchJ{}LowBtn".format(j), x, y, 94, 82, text="J{} -".format(j), style=JOINT_BTN)
        jnt.add("QPushButton", "tchJ{}HighBtn".format(j), x + 98, y, 94, 82, text="J{} +".format(j),
                style=JOINT_BTN)
    jnt.add("QLabel", "tchJntdisableLbl", 0, 0, 584, 355, text="Servo OFF", alignment=CENTER, style=COVER)
    # move-to tab (index 3)
    mv = tabs.page("tchMoveToTab", title="Move")
    mv.add("QRadioButton", "tchLnrBtn", 8, 6, 130, 44, text="Linear", enabled=False)
    mv.add("QRadioButton", "tchPTPBtn", 140, 6, 110, 44, text="PTP", checked=True)
    caption(mv, "label_29", 262, 6, 314, 44, "Hold a button to move", style='font: bold 12pt "esamanru";')
    mv.add("QPushButton", "tchMoveBackToBtn", 8, 56, 280, 80, text=" Back",
           style=small_icon("back", 'font: bold 16pt "esamanru";'))
    mv.add("QPushButton", "tchMoveToBtn", 296, 56, 280, 80, text=" Move to Target",
           style=small_icon("moveToTarget", 'font: bold 16pt "esamanru";'))
    big = ("QPushButton {{ background: #3672DF url(../image/Button_icon/button_icon_big_{0}.png) no-repeat;"
           " background-position: top center; color: white; font: bold 14pt \"esamanru\";"
           " border-radius: 5px; border: 3px solid #2E5599; padding-top: 8px; }}"
           " QPushButton:pressed {{ background: #78C3FF url(../image/Button_icon/button_icon_big_{0}_click.png)"
           " no-repeat; background-position: top center; }}"
           " QPushButton:checked {{ background-color: #FFC107; color: black; }}")
    mv.add("QPushButton", "tchMoveToHome", 8, 144, 184, 206, text="\n\n\nHome\nPosition",
           checkable=True, style=big.format("homePostion"))
    mv.add("QPushButton", "tchMoveToHandAlign", 200, 144, 184, 206, text="\n\n\nHand\nAlignment",
           checkable=True, style=big.format("handAlignment"))
    mv.add("QPushButton", "tchMoveToEncReset", 392, 144, 184, 206, text="\n\n\nEncoder\nReset Position",
           checkable=True, style=big.format("encoderReset"))
    mv.add("QLabel", "tchMoveTodisableLbl", 0, 52, 584, 303, text="Servo OFF", alignment=CENTER, style=COVER)
    # path check tab (index 4)
    pc = tabs.page("tchPathCheckTab", title="Path")
    pc.add("QPushButton", "tchRunTarget_Cycle", 6, 6, 150, 62, text=" Cycle", checkable=True,
           style=small_icon("cycle"))
    pc.add("QPushButton", "tchRunTarget_Step", 162, 6, 150, 62, text=" Step", checkable=True,
           style=small_icon("step"))
    pc.add("QPushButton", "tchAddTarget", 318, 6, 128, 62, text="Add")
    pc.add("QPushButton", "tchRecordClrBtn", 452, 6, 126, 62, text="Clear")
    # radio pairs are exclusive within their own box
    kind = pc.add("QWidget", "tchPathKindBox", 6, 74, 260, 42)
    kind.add("QRadioButton", "tchReplaceCurrentCoord_3", 0, 0, 140, 42, text="Position")
    kind.add("QRadioButton", "tchReplaceCurrentCoord_4", 140, 0, 110, 42, text="Joint", checked=True)
    path = pc.add("QWidget", "tchPathMoveBox", 276, 74, 240, 42)
    path.add("QRadioButton", "tchLnrBtn_2", 0, 0, 120, 42, text="Linear", enabled=False)
    path.add("QRadioButton", "tchPTPBtn_2", 124, 0, 100, 42, text="PTP", checked=True)
    pc.add("QTableWidget", "tchRecordTable", 6, 120, 500, 232).table(columns=[
        "Name", "Type", "Path", "X/J1", "Y/J2", "Z/J3", "Rz/J4", "Ry/J5", "Rx/J6",
        "Aux1/J7", "Aux2/J8", "Aux3", "Aux4", "Posture", "Multi", "Coord"])
    pc.add("QPushButton", "tchUpTarget", 512, 120, 66, 76,
           style=image_button(normal="Button_general/button_teaching_out_up.png"))
    pc.add("QPushButton", "tchDownTarget", 512, 200, 66, 76,
           style=image_button(normal="Button_general/button_teaching_out_down.png"))
    pc.add("QPushButton", "tchRemoveTarget", 512, 280, 66, 72, text="Del")
    pc.add("QLabel", "tchPathCheckdisableLbl", 6, 6, 306, 62, text="Servo OFF", alignment=CENTER,
           style=COVER.replace("20pt", "14pt"))

    # speed / step strip
    mp.add("QRadioButton", "tchSpdBtn", 0, 530, 112, 48, text="", checked=True, toolTip="Speed",
           style="QRadioButton { border-image: url(../image/Button_icon/button_tab_vertical_speed_off.png);"
                 ' color: white; font: bold 14pt "esamanru"; padding-left: 14px; }'
                 " QRadioButton:checked { border-image: url(../image/Button_icon/button_tab_vertical_speed_on.png); }"
                 " QRadioButton::indicator { width: 0; height: 0; }")
    mp.add("QRadioButton", "tchPchBtn", 0, 586, 112, 48, text="", toolTip="Step",
           style="QRadioButton { border-image: url(../image/Button_icon/button_tab_vertical_pitch_off.png);"
                 ' color: white; font: bold 14pt "esamanru"; padding-left: 20px; }'
                 " QRadioButton:checked { border-image: url(../image/Button_icon/button_tab_vertical_pitch_on.png); }"
                 " QRadioButton::indicator { width: 0; height: 0; }")
    mp.add("QSlider", "tchPosSpd", 122, 534, 330, 64, orientation=enum("Qt::Horizontal"),
           minimum=1, maximum=100, value=50, pageStep=10,
           style="QSlider::groove:horizontal { height: 35px; background: #D6D6D6; border-radius: 6px; }"
                 " QSlider::handle:horizontal { width: 100px; height: 40px; margin: -3px 0;"
                 " border-image: url(../image/Button_general/button_slider.png); }"
                 " QSlider::handle:horizontal:pressed { border-image: url(../image/Button_general/button_slider_click.png); }")
    caption(mp, "label_16", 122, 602, 110, 34, "Slow", style='font: bold 12pt "esamanru";')
    caption(mp, "label_18", 342, 602, 110, 34, "Fast", style='font: bold 12pt "esamanru";', align=RIGHT)
    mp.add("QLabel", "tchPchValue", 462, 534, 74, 64, text="50", alignment=CENTER,
           style='font: bold 14pt "esamanru"; background: white; border: 2px solid #2E5599; border-radius: 6px;')
    mp.add("QLabel", "tchPchValueUnit", 540, 534, 48, 64, text="%", alignment=CENTER,
           style='font: bold 14pt "esamanru";')
    caption(mp, "label_27", 462, 602, 126, 34, "Speed / Step", style='font: bold 12pt "esamanru";', align=CENTER)


def io_table(parent, name, x, y, labels_row0, labels_row3):
    items = {}
    for c, t in enumerate(labels_row0):
        items[(0, c)] = t
    for c, t in enumerate(labels_row3):
        items[(3, c)] = t
    t = parent.add("QTableWidget", name, x, y, 884, 248,
                   style="QTableWidget { border: none; background: white; font: 14pt \"esamanru\"; }",
                   horizontalScrollBarPolicy=enum("Qt::ScrollBarAlwaysOff"),
                   verticalScrollBarPolicy=enum("Qt::ScrollBarAlwaysOff"),
                   editTriggers=enum("QAbstractItemView::NoEditTriggers"),
                   showGrid=False, selectionMode=enum("QAbstractItemView::NoSelection"),
                   focusPolicy=enum("Qt::NoFocus"))  # with focus, its current cell wears a frame
    t.attr("horizontalHeaderVisible", False)
    t.attr("verticalHeaderVisible", False)
    t.attr("horizontalHeaderDefaultSectionSize", "110")
    t.el[-1][0].tag = "number"
    t.attr("verticalHeaderDefaultSectionSize", "41")
    t.el[-1][0].tag = "number"
    t.table(columns=[""] * 8, rows=[""] * 6, items=items)
    return t


def io_buttons(parent, x, y, names, row_offsets, style, checkable=False, enabled=True):
    for i, n in enumerate(names):
        r, c = divmod(i, 8)
        parent.add("QPushButton", n, x + c * 110 + 17, y + row_offsets[r], 76, 76, style=style,
                   checkable=checkable, enabled=enabled)


def io_page(pages):
    p = pages.page("IOPage", style=BG_PAGE.format(n="IOPage"))
    tabs = p.add("QTabWidget", "IOTabWidget", 8, 8, 1178, 695, currentIndex=0,
                 style="QTabBar::tab { min-width: 300px; height: 50px; background: #203864; color: white;"
                       ' font: bold 18pt "esamanru"; border: 2px solid black; border-radius: 5px; }'
                       " QTabBar::tab:selected { background: #4472C4; }")
    dio = tabs.page("DIOTab", title="Digital I/O")
    dio.add("QLabel", "DIOImgLbl", 8, 8, 262, 612, style="border-image: url({}IO/DIO_img.png);".format(IMG))
    caption(dio, "DICaption", 280, 2, 400, 36, "Digital Input")
    io_table(dio, "DITable", 280, 40, ["IN {}".format(i) for i in range(1, 9)],
             ["IN {}".format(i) for i in range(9, 17)])
    io_buttons(dio, 280, 40, ["DI{}Btn".format(i) for i in range(1, 17)], (42, 165), IO_BTN,
               checkable=True, enabled=False)
    caption(dio, "DOCaption", 280, 300, 400, 44, "Digital Output")
    dio.add("QPushButton", "DOExtendOutputPushBtn", 860, 296, 304, 50, text="Extended Output 1~16",
            enabled=False)
    st = dio.add("QStackedWidget", "DOStackedWidget", 280, 352, 884, 252, currentIndex=0)
    for page, table, first in (("DO1to16Widget", "DOTable_1", 1), ("DO17to32Widget", "DOTable_2", 17)):
        pg = st.page(page)
        io_table(pg, table, 0, 0, ["OUT {}".format(i) for i in range(first, first + 8)],
                 ["OUT {}".format(i) for i in range(first + 8, first + 16)])
        io_buttons(pg, 0, 0, ["DO{}Btn".format(i) for i in range(first, first + 16)], (42, 165), TOGGLE_OFF)
    aio = tabs.page("AIOTab", title="Arm I/O")
    aio.add("QLabel", "AIOImgLbl", 8, 8, 262, 612, style="border-image: url({}IO/AIO_img.png);".format(IMG))
    caption(aio, "AICaption", 280, 2, 600, 36, "Arm Input (row 1) / Arm Output (row 2)")
    io_table(aio, "AIOTable", 280, 40, ["AIN {}".format(i) for i in range(1, 9)],
             ["AOUT {}".format(i) for i in range(1, 5)])
    io_buttons(aio, 280, 40, ["AI{}Btn".format(i) for i in range(1, 9)], (42,), IO_BTN,
               checkable=True, enabled=False)
    for i in range(1, 5):
        aio.add("QPushButton", "AO{}Btn".format(i), 280 + (i - 1) * 110 + 17, 40 + 165, 76, 76,
                style=TOGGLE_OFF)


def viewer_page(pages):
    p = pages.page("viewerPage", style=BG_PAGE.format(n="viewerPage"))
    vb = p.add("QStackedWidget", "viewBox", 8, 8, 1178, 622, currentIndex=0)
    v = vb.page("view")
    v.add("QTableWidget", "tchFileTblWgt_View", 0, 0, 1178, 622)
    caption(p, "viewerHint", 16, 640, 900, 62, "Select a cell, then press Edit to change it.",
            style='font: bold 14pt "esamanru"; color: #203864;')
    p.add("QPushButton", "viewerEditBtn", 1000, 640, 186, 62, text="Edit", enabled=False)


def setting_page(pages):
    p = pages.page("settingPage", style=BG_PAGE.format(n="settingPage"))
    dev = panel(p, "deviceFrame", 10, 10, 580, 176)
    caption(dev, "deviceCaption", 14, 6, 400, 36, "Device Test")
    for i, (name, text) in enumerate((("speakerBtn", "Speaker"), ("vibrationBtn", "Vibration"),
                                      ("ledRightBtn", "Servo Lamp"))):
        x = 20 + i * 186
        dev.add("QPushButton", name, x + 20, 44, 100, 90, style=IO_BTN, checkable=True)
        caption(dev, name + "Caption", x - 10, 136, 160, 34, text, style=SMALL_CAPTION, align=CENTER)

    clk = panel(p, "clockFrame", 10, 194, 580, 232)
    caption(clk, "clockCaption", 14, 6, 300, 36, "Date / Time")
    clk.add("QLineEdit", "dateTimeEdit", 14, 44, 552, 48, readOnly=True, alignment=CENTER)
    x = 14
    for name, text, w in (("yearEdit", "Year", 104), ("monthEdit", "Month", 82), ("dayEdit", "Day", 82),
                          ("hourEdit", "Hour", 82), ("minuteEdit", "Min", 82), ("secondEdit", "Sec", 82)):
        caption(clk, name + "Caption", x, 96, w, 26, text, style=SMALL_CAPTION, align=CENTER)
        clk.add("QLineEdit", name, x, 122, w, 48, alignment=CENTER)
        x += w + 8
    clk.add("QPushButton", "getCurrentDateTimeBtn", 14, 176, 270, 50, text="Get Current Time")
    clk.add("QPushButton", "dateTimeEditBtn", 296, 176, 270, 50, text="Set Time")

    # Its visible height follows the login level: the form's 60 px (guest), 171 px, 281 px.
    fr = p.add("QFrame", "settingFrame_2", 10, 430, 580, 60,
               style="QFrame#settingFrame_2 { background: rgba(255,255,255,215); border: 2px solid #2E5599;"
                     " border-radius: 10px; }")
    # The login screen says what the level shows.
    caption(fr, "maintenanceCaption", 14, 8, 552, 44, "Maintenance (log in for more)", tr=False)
    caption(fr, "updateCaption", 14, 64, 300, 32, "Software Update", style=SMALL_CAPTION)
    fr.add("QLabel", "updatePathLabel", 14, 98, 380, 66, text="No update file chosen", wordWrap=True,
           style='font: 12pt "esamanru"; background: white; border: 1px solid #B3B3B3; border-radius: 4px;')
    fr.add("QPushButton", "updateDirBtn", 404, 62, 162, 50, text="Choose...")
    fr.add("QPushButton", "updateOKBtn", 404, 116, 162, 50, text="Update")
    caption(fr, "tempModeCaption", 14, 174, 400, 32, "Temporary Key Switch Mode", style=SMALL_CAPTION)
    fr.add("QPushButton", "tempTeachModeBtn", 14, 210, 270, 60, text="TEACH")
    fr.add("QPushButton", "tempAutoModeBtn", 296, 210, 270, 60, text="AUTO")

    asf = panel(p, "asInfoFrame", 604, 10, 580, 484)
    caption(asf, "asInfoCaption", 14, 6, 400, 36, "A/S Information")
    caption(asf, "asInForceCaption", 130, 44, 212, 30, "In force", style=SMALL_CAPTION, align=CENTER)
    caption(asf, "asEditCaption", 352, 44, 212, 30, "Edit", style=SMALL_CAPTION, align=CENTER)
    for i, (key, text) in enumerate((("company", "Company"), ("email", "E-mail"), ("phone", "Phone"),
                                     ("site", "Web"))):
        y = 80 + i * 76
        caption(asf, key + "Caption", 14, y, 112, 52, text, style=SMALL_CAPTION)
        asf.add("QLineEdit", key + "Edit", 130, y, 212, 52, readOnly=True,
                style='font: 12pt "esamanru"; background: #F2F2F2;')
        asf.add("QLineEdit", key + "Editor", 352, y, 212, 52, style='font: 12pt "esamanru";')
    for i, (name, text) in enumerate((("asInfoEditBtn", "Save"), ("getCurrentASInfoBtn", "Current"),
                                      ("asInfoDefaultBtn", "Default"), ("asInfoClearBtn", "Clear"))):
        asf.add("QPushButton", name, 14 + i * 139, 400, 131, 66, text=text)

    # Each language by its own name, in every language.
    lang = panel(p, "languageFrame", 604, 500, 580, 118)
    caption(lang, "languageCaption", 14, 6, 400, 36, "Language")
    lang.add("QPushButton", "languageEnBtn", 14, 48, 270, 60, text="English", checkable=True, tr=False)
    lang.add("QPushButton", "languageKoBtn", 296, 48, 270, 60, text="\ud55c\uad6d\uc5b4", checkable=True,
             tr=False)

    # How far a taught point must move to be highlighted (Replace question, history).
    hl = panel(p, "highlightFrame", 604, 624, 580, 68)
    caption(hl, "highlightCaption", 10, 4, 150, 60, "Highlight", style=SMALL_CAPTION)
    hl.add("QLineEdit", "highlightMmEdit", 160, 8, 96, 52, alignment=CENTER, tr=False)
    caption(hl, "highlightMmLbl", 258, 8, 50, 52, "mm", style=SMALL_CAPTION)
    hl.add("QLineEdit", "highlightDegEdit", 308, 8, 96, 52, alignment=CENTER, tr=False)
    caption(hl, "highlightDegLbl", 406, 8, 40, 52, "\u00b0", style=SMALL_CAPTION)
    hl.add("QPushButton", "highlightSaveBtn", 450, 8, 118, 52, text="Save")


def simple_page(pages, name, label, text, style):
    p = pages.page(name, style=BG_PAGE.format(n=name) if name != "programPage" else None)
    p.add("QLabel", label, 0, 200, PAGE_W, 300, text=text, alignment=CENTER, wordWrap=True, style=style)


def main_form():
    # The look sits on the central widget: the window moves it, with its pages, into its own.
    f = Form("QMainWindow", "MainWindow", 1280, 800, title="Teaching Pendant")
    cw = f.root.add("QWidget", "centralwidget", style=BASE_STYLE)
    lay = cw.vbox("centralLayout")
    pages = lay.add("QStackedWidget", "pageList")
    pages.prop("currentIndex", 0)
    home_page(pages)
    teaching_page(pages)
    io_page(pages)
    viewer_page(pages)
    simple_page(pages, "programPage", "programLbl", "Program", CAPTION)
    setting_page(pages)
    simple_page(pages, "loadingPage", "loadingLbl", "Loading...",
                'font: bold 28pt "esamanru"; color: #203864;')
    lp = pages.page("loginPage", style=BG_PAGE.format(n="loginPage"))
    # Above the keyboard, which opens at y 390 of the screen (y 300 of the page).
    lp.add("QLabel", "loginLbl", 560, 60, 600, 220, alignment=CENTER, wordWrap=True,
           text="Choose the level, then enter the login ID and the password.",
           style='font: bold 20pt "esamanru"; color: #203864;')
    simple_page(pages, "errorPage", "errorLbl",
                "Controller critical error.\nCheck the controller, then restart the pendant.",
                'font: bold 26pt "esamanru"; color: #C00000;')

    tb = f.root.add("QToolBar", "menu")
    tb.el.remove(tb.el.find("property"))
    tb.prop("windowTitle", "Menu")
    tb.prop("movable", False)
    tb.attr("toolBarArea", enum("TopToolBarArea"))
    tb.attr("toolBarBreak", False)
    for name in ("actionHome", "actionTeaching", "actionProgram", "actionSetting"):
        tb.addaction(name)
    for name, text in (("actionHome", "Home"), ("actionTeaching", "Teaching"), ("actionProgram", "Program"),
                       ("actionSetting", "Setting"), ("actionLogin", "Login"), ("actionHelp", "Help"),
                       ("actionTch", "Jog"), ("actionIO", "I/O"), ("actionViewer", "Viewer"),
                       ("actionRun", "Run"), ("actionIOPress", "ON")):
        f.action(name, text)
    cw.el.remove(cw.el.find("property"))
    f.write(os.path.join(OUT, "TP_9.ui"))



# ---- dialogs ----------------------------------------------------------------------------

DIALOG_STYLE = BASE_STYLE + """
QDialog { background: #CCE1F1; border: 3px solid #2E5599; }
"""
TITLE = 'font: bold 16pt "esamanru"; color: white; background: #203864; border-radius: 5px;'


def dialog(name, w, h, title, style=DIALOG_STYLE):
    return Form("QDialog", name, w, h, title=title, style=style)


def title_bar(d, name, x, y, w, h, text):
    return d.root.add("QLabel", name, x, y, w, h, text=text, alignment=CENTER, style=TITLE)


def init_form():
    d = dialog("initWindow", 1280, 800, "KORU Wizard",
               style="QDialog#initWindow { background: url(../image/Main/home_loading.png); }")
    d.root.add("QTextEdit", "textEdit", 780, 100, 480, 260, readOnly=True,
               style='font: bold 16pt "esamanru"; background: transparent; border: none; padding: 10px;'
                     " color: #FFFFFF;")
    d.write(os.path.join(OUT, "init.ui"))


def terminate_form():
    d = dialog("terminateWindow", 1280, 800, "Teaching Pendant",
               style=BASE_STYLE + "QDialog#terminateWindow { background-image: url(../image/Main/TP_GUI_BG.png); }")
    d.root.add("QLabel", "terminateTitleLbl", 140, 180, 1000, 80, text="The teaching pendant has stopped.",
               alignment=CENTER, style='font: bold 28pt "esamanru"; color: #203864;')
    d.root.add("QLabel", "exceptionMessageLbl", 140, 280, 1000, 260, alignment=CENTER, wordWrap=True,
               style='font: bold 18pt "esamanru"; color: #C00000; background: rgba(255,255,255,215);'
                     " border: 2px solid #2E5599; border-radius: 10px; padding: 12px;")
    d.root.add("QPushButton", "terminateCloseBtn", 490, 590, 300, 80, text="Close",
               style='QPushButton { font: bold 20pt "esamanru"; }')
    d.write(os.path.join(OUT, "Terminate.ui"))


def login_form():
    d = dialog("loginDialog", 446, 400, "Login")
    r = d.root
    # The keyboard opens over the dialog's lower part (from y 295): what the operator
    # needs while typing, the buttons included, stays above it; the logo sits below.
    # 40 px high, 14 pt, each as wide as its level name needs ("ENGINEER" the widest).
    for name, text, x, w in (("User_check", "USER", 8, 112), ("Engineer_check", "ENGINEER", 124, 180),
                             ("Expert_check", "EXPERT", 308, 134)):
        r.add("QRadioButton", name, x, 12, w, 40, text=text, checked=(name == "User_check"),
              style='font: bold 14pt "esamanru";')
    caption(r, "idCaption", 14, 64, 110, 56, "ID", style=SMALL_CAPTION)
    r.add("QLineEdit", "ID_QLine", 124, 64, 306, 56)
    caption(r, "pwCaption", 14, 130, 110, 56, "Password", style=SMALL_CAPTION)
    r.add("QLineEdit", "PW_QLine", 124, 130, 306, 56, echoMode=enum("QLineEdit::Password"))
    r.add("QPushButton", "Login_Button", 14, 202, 200, 80, text="Login",
          style='QPushButton { font: bold 18pt "esamanru"; }')
    r.add("QPushButton", "Login_Cancel", 232, 202, 200, 80, text="Cancel",
          style='QPushButton { font: bold 18pt "esamanru"; background: #6E6E6E; border-color: #4D4D4D; }'
                " QPushButton:pressed { background: #78C3FF; }")
    r.add("QLabel", "label", 123, 318, 200, 54, style="border-image: url(../image/Main/logo.png);")
    d.write(os.path.join(OUT, "Login.ui"))


CANCEL = ('QPushButton { background: #6E6E6E; border-color: #4D4D4D; }'
          ' QPushButton:pressed { background: #78C3FF; border-color: #5B86A8; }')


def choice_form(file, root, w, h, title, names, texts, cols, key_w, key_h, top=40, gap=6):
    d = dialog(root, w, h, title)
    title_bar(d, root + "Title", 6, 6, w - 12, 30, title)
    for i, (n, t) in enumerate(zip(names, texts)):
        r, c = divmod(i, cols)
        d.root.add("QPushButton", n, 8 + c * (key_w + gap), top + r * (key_h + gap), key_w, key_h, text=t)
    rows = (len(names) + cols - 1) // cols
    y = top + rows * (key_h + gap)
    d.root.add("QPushButton", "CancelBtn", 8, y, w - 16, h - y - 8, text="Cancel", style=CANCEL)
    d.write(os.path.join(OUT, file))


def selection_forms():
    choice_form("setTool.ui", "toolDialog", 252, 278, "Tool", ["Sel_Tool_{}".format(i) for i in range(9)],
                ["None"] + ["Tool {}".format(i) for i in range(1, 9)], 3, 76, 54)
    choice_form("setPosture.ui", "postureDialog", 249, 217, "Posture",
                ["Sel_Posture_{}".format(i) for i in range(8)], [str(i) for i in range(8)], 4, 54, 54)
    choice_form("setRbcoord.ui", "rbcoordDialog", 250, 170, "Coordinate System",
                ["Sel_Rbcoord_{}".format(i) for i in range(1, 5)], [str(i) for i in range(1, 5)], 4, 54, 60)

    d = dialog("ccDialog", 521, 373, "Crossover Counter")
    title_bar(d, "ccTitle", 6, 6, 509, 30, "Crossover Counter (multi-turn)")
    cc_btn = ('QPushButton { background: white; color: #203864; border: 3px solid #2E5599; border-radius: 8px;'
              ' font: bold 16pt "esamanru"; }'
              " QPushButton:checked { background: #FFC107; color: black; border-color: #B38600; }"
              " QPushButton:pressed { background: #78C3FF; }")
    for j in range(1, 7):
        x = 10 + (j - 1) * 84
        caption(d.root, "ccJ{}Lbl".format(j), x, 42, 78, 28, "J{}".format(j), style=SMALL_CAPTION, align=CENTER)
        for k, v in enumerate("F01"):
            d.root.add("QPushButton", "J{}_{}".format(j, v), x, 72 + k * 58, 78, 52, text=v, checkable=True,
                       style=cc_btn)
    d.root.add("QCheckBox", "Tch_UseCC", 10, 248, 400, 40, text="Use the crossover counter",
               style='font: bold 10pt "esamanru";')
    d.root.add("QPushButton", "OKBtn", 10, 296, 246, 66, text="OK")
    d.root.add("QPushButton", "CancelBtn", 264, 296, 246, 66, text="Cancel", style=CANCEL)
    d.write(os.path.join(OUT, "setCrossoverCounter.ui"))


def add_target_form():
    d = dialog("addTargetDialog", 410, 710, "Add Target")
    r = d.root
    title_bar(d, "AT_Title", 6, 6, 398, 36, "Add Target")
    r.add("QLabel", "AT_PosName", 8, 48, 394, 40, alignment=CENTER, style=VALUE)
    kind = r.add("QWidget", "AT_TypeBox", 12, 94, 390, 40)
    kind.add("QRadioButton", "AT_Radiobtn_Pos", 0, 0, 190, 40, text="Position", checked=True)
    kind.add("QRadioButton", "AT_Radiobtn_Jnt", 196, 0, 190, 40, text="Joint")
    path = r.add("QWidget", "AT_PathBox", 12, 138, 390, 40)
    path.add("QRadioButton", "AT_Radiobtn_Linear", 0, 0, 190, 40, text="Linear")
    path.add("QRadioButton", "AT_Radiobtn_PTP", 196, 0, 190, 40, text="PTP", checked=True)
    left = [("AT_Label_" + a, a, "AT_Target_" + a, True) for a in ("X", "Y", "Z", "Rz", "Ry", "Rx")]
    left += [("AT_Label_Aux{}".format(a), "Aux{}".format(a), "AT_Target_Aux{}".format(a), False)
             for a in range(1, 5)]
    right = [("AT_Label_J{}".format(j), "J{}".format(j), "AT_Target_J{}".format(j), j <= 6) for j in range(1, 9)]
    for col, items in enumerate((left, right)):
        for i, (lbl, text, field, on) in enumerate(items):
            x, y = 6 + col * 202, 186 + i * 46
            r.add("QLabel", lbl, x, y, 56, 42, text=text, alignment=CENTER, enabled=on,
                  style='font: bold 13pt "esamanru"; color: #203864;')
            r.add("QLineEdit", field, x + 58, y, 136, 42, readOnly=True, enabled=on, alignment=RIGHT,
                  style='font: 14pt "esamanru";')
    r.add("QPushButton", "AT_Btn_OK", 8, 650, 192, 54, text="OK")
    r.add("QPushButton", "AT_Btn_Cancel", 210, 650, 192, 54, text="Cancel")
    d.write(os.path.join(OUT, "Add_Target.ui"))


def tool_setting_form():
    d = dialog("toolSettingDialog", 260, 320, "Tool Offset")
    r = d.root
    r.add("QLabel", "TchToolNoLbl", 6, 6, 248, 34, text="Tool 1 Offset", alignment=CENTER, style=TITLE)
    for i, a in enumerate(("X", "Y", "Z", "Rz", "Ry", "Rx")):
        y = 46 + i * 38
        caption(r, "TchTool{}Lbl".format(a), 8, y, 50, 34, a, style=SMALL_CAPTION, align=CENTER)
        r.add("QLineEdit", "TchTool" + a, 60, y, 192, 34, alignment=RIGHT, style='font: 14pt "esamanru";')
    r.add("QPushButton", "TchToolSetOK", 8, 274, 118, 40, text="OK")
    r.add("QPushButton", "TchToolSetCancel", 134, 274, 118, 40, text="Cancel", style=CANCEL)
    d.write(os.path.join(OUT, "Tool_Setting_Box.ui"))


def encoder_form():
    d = dialog("encoderResetter", 1280, 800, "Encoder Resetter",
               style=BASE_STYLE + "QDialog#encoderResetter { background-image: url(../image/Main/TP_GUI_BG.png); }")
    r = d.root
    r.add("QLabel", "encTitleLbl", 140, 14, 1000, 52, text="Encoder Reset", alignment=CENTER,
          style='font: bold 24pt "esamanru"; color: #203864;')
    # The way back, offered once the pass is over.
    r.add("QPushButton", "encCloseBtn", 1150, 14, 116, 52, text="Close",
          style='QPushButton { font: bold 18pt "esamanru"; }')
    fr = r.add("QFrame", "frame", 140, 72, 1000, 181,
               style="QFrame#frame { background: rgba(255,255,255,225); border: 2px solid #2E5599; border-radius: 10px; }")
    caption(fr, "encStep1Lbl", 16, 6, 968, 40, "1. Choose the joints to reset, then press Start.")
    joint = ('QPushButton { background: white; color: #203864; border: 3px solid #2E5599; border-radius: 8px;'
             ' font: bold 18pt "esamanru"; }'
             " QPushButton:checked { background: #FFC107; color: black; border-color: #B38600; }"
             " QPushButton:disabled { background: #D6D6D6; color: #6E6E6E; border-color: #B3B3B3; }"
             # A joint chosen for the pass stays marked once the choice is locked.
             " QPushButton:checked:disabled { background: #FFE08A; color: #5C4500; border-color: #B38600; }")
    for j in range(1, 9):
        fr.add("QPushButton", "targetJ{}Btn".format(j), 16 + (j - 1) * 98, 54, 90, 110, text="J{}".format(j),
               checkable=True, style=joint)
    fr.add("QPushButton", "targetOKBtn", 820, 54, 164, 110, text="Start", enabled=False,
           style='QPushButton { font: bold 18pt "esamanru"; }')
    result = 'font: bold 12pt "esamanru"; background: transparent;'
    fr.add("QLabel", "svoffLbl", 16, 184, 968, 34, style=result)
    caption(fr, "encStep2Lbl", 16, 228, 968, 132,
            "2. Switch the servo ON at the controller.\n   The pendant confirms it and switches the servo off again.")
    fr.add("QLabel", "svonLbl", 16, 374, 968, 34, style=result)
    fr.add("QLabel", "svoffLbl2", 16, 414, 968, 34, style=result)
    caption(fr, "encStep3Lbl", 16, 456, 780, 104,
            "3. Move each chosen joint to its label mark,\n   then press Done.")
    fr.add("QPushButton", "adjustOKBtn", 820, 460, 164, 96, text="Done",
           style='QPushButton { font: bold 18pt "esamanru"; }')
    fr.add("QLabel", "resultLbl", 16, 580, 968, 40, style=result)
    fr.add("QLabel", "resultLbl2", 16, 624, 968, 40, style=result)
    d.write(os.path.join(OUT, "encoder_resetter.ui"))


KEY = ('QPushButton { background: white; color: black; border: 2px solid #2E5599; border-radius: 8px;'
       ' font: bold 20pt "esamanru"; }'
       " QPushButton:pressed { background: #78C3FF; }"
       " QPushButton:checked { background: #FFC107; }")
FUNC_KEY = ('QPushButton { background: #3672DF; color: white; border: 2px solid #2E5599; border-radius: 8px;'
            ' font: bold 16pt "esamanru"; }'
            " QPushButton:pressed { background: #78C3FF; }"
            " QPushButton:checked { background: #FFC107; color: black; }")


def keypad_form():
    d = dialog("keypadDialog", 480, 440, "Keypad")
    r = d.root
    r.add("QLineEdit", "q_lineEdit", 10, 10, 460, 60, alignment=RIGHT, style='font: bold 22pt "esamanru";')
    layout = [["7", "8", "9", "del"], ["4", "5", "6", "clear"], ["1", "2", "3", "pm"], ["0", ".", "cancel", "enter"]]
    texts = {"del": "Del", "clear": "Clear", "pm": "+/-", "cancel": "Cancel", "enter": "Enter", ".": "."}
    names = {"del": "del_pushButton", "clear": "clear_pushButton", "pm": "pm_pushButton",
             "cancel": "cancel_pushButton", "enter": "enter_pushButton", ".": "dot_pushButton"}
    for row, keys in enumerate(layout):
        for col, k in enumerate(keys):
            name = names.get(k, "num_pushButton_" + k)
            style = KEY if (k.isdigit() or k == ".") else FUNC_KEY
            if k == "cancel":
                style = FUNC_KEY.replace("#3672DF", "#6E6E6E")
            r.add("QPushButton", name, 10 + col * 117, 80 + row * 88, 109, 80, text=texts.get(k, k), style=style)
    d.write(os.path.join(OUT, "keypad.ui"))


def keyboard_keys(r, x0, y0, w, key_h, last_keys):
    """One key layout for the three keyboards; last_keys: names and captions of the keys
    right of the space bar."""
    gap = 8
    unit = (w - 10 * gap) / 11.0

    def key(name, x, y, kw, text, style=KEY, checkable=False, tr=True):
        r.add("QPushButton", "keyboard_pushButton_" + name, int(x), int(y), int(kw), key_h, text=text,
              style=style, checkable=checkable, tr=tr)

    rows = ["1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"]
    for i, ch in enumerate(rows[0]):
        key(ch, x0 + i * (unit + gap), y0, unit, ch)
    key("bs", x0 + 10 * (unit + gap), y0, unit, "<-", FUNC_KEY)
    y = y0 + key_h + gap
    for i, ch in enumerate(rows[1]):
        key(ch, x0 + unit / 2 + i * (unit + gap), y, unit, ch)
    y += key_h + gap
    for i, ch in enumerate(rows[2]):
        key(ch, x0 + unit + i * (unit + gap), y, unit, ch)
    y += key_h + gap
    key("caps", x0, y, unit * 1.5, "Caps", FUNC_KEY, checkable=True)
    for i, ch in enumerate(rows[3]):
        key(ch, x0 + unit * 1.5 + gap + i * (unit + gap), y, unit, ch)
    xr = x0 + unit * 1.5 + gap + 7 * (unit + gap)
    key("comma", xr, y, unit, ",")
    key("dot", xr + unit + gap, y, unit, ".")
    y += key_h + gap
    key("symbols", x0, y, unit * 2, "!?@#$", FUNC_KEY, checkable=True)
    # The language key: the letter keys between a-z and the two-set Hangul layout.
    key("lang", x0 + unit * 2 + gap, y, unit * 1.5, "\ud55c/\uc601", FUNC_KEY, checkable=True, tr=False)
    key("space", x0 + unit * 3.5 + gap * 2, y, unit * 3.5 + gap * 3, "Space")
    x = x0 + unit * 7 + gap * 7
    kw = (x0 + w - x - gap * (len(last_keys) - 1)) / len(last_keys)
    for name, text, style in last_keys:
        key(name, x, y, kw, text, style)
        x += kw + gap


ESC = FUNC_KEY.replace("#3672DF", "#6E6E6E")


def keyboard_forms():
    d = dialog("keyboardDialog", 1110, 410, "Keyboard")
    keyboard_keys(d.root, 10, 10, 1090, 70, [("enter", "Enter", FUNC_KEY), ("ESC", "ESC", ESC)])
    d.write(os.path.join(OUT, "keyboard.ui"))

    d = dialog("keyboardQlineDialog", 1110, 450, "Keyboard")
    d.root.add("QLineEdit", "keyboard_qline", 10, 8, 1090, 44, style='font: 18pt "esamanru";')
    keyboard_keys(d.root, 10, 60, 1090, 68, [("enter", "Enter", FUNC_KEY), ("ESC", "ESC", ESC)])
    d.write(os.path.join(OUT, "keyboard_qline.ui"))

    d = dialog("keyboardMemoDialog", 1010, 720, "Keyboard - Memo")
    d.root.add("QTextEdit", "memoEdit", 10, 10, 990, 290, style='font: 16pt "esamanru";')
    keyboard_keys(d.root, 10, 310, 990, 72,
                  [("enter", "Enter", FUNC_KEY), ("OK", "OK", FUNC_KEY), ("Cancel", "Cancel", ESC)])
    d.write(os.path.join(OUT, "keyboard_memo.ui"))


def help_contents():
    """The contents tree from the user guide's chapter lines (assets/help/contents.py)."""
    return contents.tree(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "help",
                                      "guide.txt"))


def help_form():
    d = dialog("helpDialog", 1280, 800, "Help",
               style=BASE_STYLE + "QDialog#helpDialog { background-image: url(../image/Main/TP_GUI_BG.png); }")
    r = d.root
    r.add("QLabel", "helpLogo", 20, 14, 200, 54, style="border-image: url(../image/Main/logo.png);")
    tree = r.add("QTreeWidget", "userGuideTreeView", 12, 80, 300, 620,
                 style='QTreeWidget { background: white; font: 12pt "esamanru"; font-weight: 500; }'
                       " QTreeWidget::item { height: 40px; }"
                       " QScrollBar:vertical { width: 30px; } QScrollBar:horizontal { height: 30px; }")
    tree.attr("headerVisible", False)
    tree.tree_columns(["Contents"])
    # Translated by the viewer from each language's guide (helpContents), not by the form.
    tree.tree_items(help_contents(), tr=False)
    stack = r.add("QStackedWidget", "helpPageList", 324, 14, 944, 686, currentIndex=0)
    for n in range(1, 25):
        pg = stack.page("userGuidePage{}".format(n))
        pg.add("QLabel", "helpLabel_{}".format(n), 0, 0, 944, 686,
               style="border-image: url(../image/Help/help_{:02d}.png);".format(n))
    r.add("QPushButton", "helpBeforeBtn", 324, 712, 180, 76, text="< Before")
    r.add("QLabel", "helpNowPage", 560, 712, 90, 76, text="1", alignment=RIGHT,
          style='font: bold 20pt "esamanru"; color: #203864;')
    r.add("QLabel", "helpSlashLbl", 650, 712, 40, 76, text="/", alignment=CENTER,
          style='font: bold 20pt "esamanru"; color: #203864;')
    r.add("QLabel", "helpAllPage", 690, 712, 90, 76, text="24", alignment=LEFT,
          style='font: bold 20pt "esamanru"; color: #203864;')
    r.add("QPushButton", "helpAfterBtn", 836, 712, 180, 76, text="After >")
    r.add("QPushButton", "helpCloseBtn", 1088, 712, 180, 76, text="Close", style=CANCEL)
    d.write(os.path.join(OUT, "Help.ui"))


HIGHLIGHT_NOTE = 'font: bold 12pt "esamanru"; color: #203864; background: #FFE08A; border-radius: 5px;'


def change_table(parent, name, x, y, w, h, columns):
    parent.add("QTableWidget", name, x, y, w, h,
               style='QTableWidget { font: 13pt "esamanru"; }').table(columns=columns)


def change_question_form():
    """The question before a store that shows what will change, member by member."""
    d = dialog("changeQuestionDialog", 900, 600, "Question")
    r = d.root
    r.add("QLabel", "cqTitleLbl", 6, 6, 888, 40, text="Question", alignment=CENTER, style=TITLE, tr=False)
    r.add("QLabel", "cqTextLbl", 12, 52, 876, 84, alignment=CENTER, wordWrap=True, tr=False,
          style='font: bold 15pt "esamanru"; color: black;')
    change_table(r, "cqTable", 12, 140, 876, 332, ["Record", "Change", "Member", "Before", "After"])
    r.add("QLabel", "cqHighlightLbl", 12, 478, 876, 30, alignment=CENTER,
          text="Highlighted: moved further than the limits of the settings", style=HIGHLIGHT_NOTE)
    r.add("QPushButton", "cqYesBtn", 200, 516, 230, 74, text="&YES", tr=False,
          style='QPushButton { font: bold 20pt "esamanru"; }')
    r.add("QPushButton", "cqNoBtn", 470, 516, 230, 74, text="&NO", tr=False,
          style=CANCEL + ' QPushButton { font: bold 20pt "esamanru"; }')
    d.write(os.path.join(OUT, "ChangeQuestion.ui"))


def teach_history_form():
    """The open program's backups on the controller, what each differs in, a point's history."""
    d = dialog("teachHistoryDialog", 1280, 800, "History",
               style=BASE_STYLE + "QDialog#teachHistoryDialog { background-image: url(../image/Main/TP_GUI_BG.png); }")
    r = d.root
    r.add("QLabel", "histTitleLbl", 8, 6, 1264, 44, text="History", alignment=CENTER, style=TITLE, tr=False)
    caption(r, "histBackupCaption", 8, 54, 420, 36, "Backups, newest first", style=SMALL_CAPTION)
    change_table(r, "histBackupTbl", 8, 92, 420, 604, ["Stored", "Changed"])
    box = r.add("QStackedWidget", "histBox", 436, 54, 836, 642, currentIndex=0,
                style="QStackedWidget#histBox { background: rgba(255,255,255,215); border-radius: 8px; }")
    dp = box.page("histDiffPage")
    dp.add("QLabel", "histDiffLbl", 4, 0, 828, 36, alignment=LEFT, tr=False, style=SMALL_CAPTION)
    change_table(dp, "histDiffTbl", 0, 38, 836, 604, ["Record", "Change", "Member", "Backup", "Now"])
    pp = box.page("histPointPage")
    pp.add("QLabel", "histPointLbl", 4, 0, 828, 36, alignment=LEFT, tr=False, style=SMALL_CAPTION)
    change_table(pp, "histPointTbl", 0, 38, 836, 604, [])
    r.add("QLabel", "histInfoLbl", 8, 700, 1264, 24, alignment=LEFT, tr=False,
          style='font: bold 11pt "esamanru"; color: #203864;')
    big = 'QPushButton { font: bold 15pt "esamanru"; }'
    r.add("QPushButton", "histRestoreBtn", 8, 728, 236, 66, text="Put Back File", enabled=False, style=big)
    r.add("QPushButton", "histRestoreRecordBtn", 252, 728, 236, 66, text="Put Back Point", enabled=False,
          style=big)
    r.add("QPushButton", "histPointBtn", 496, 728, 236, 66, text="Point History", enabled=False, style=big)
    r.add("QPushButton", "histChangesBtn", 740, 728, 236, 66, text="Changes", enabled=False, style=big)
    r.add("QPushButton", "histCloseBtn", 1036, 728, 236, 66, text="Close", style=CANCEL + " " + big)
    d.write(os.path.join(OUT, "TeachHistory.ui"))


FORMS = {
    "TP_9.ui": main_form,
    "init.ui": init_form,
    "Terminate.ui": terminate_form,
    "Login.ui": login_form,
    "selection": selection_forms,
    "Add_Target.ui": add_target_form,
    "Tool_Setting_Box.ui": tool_setting_form,
    "encoder_resetter.ui": encoder_form,
    "keypad.ui": keypad_form,
    "keyboards": keyboard_forms,
    "Help.ui": help_form,
    "ChangeQuestion.ui": change_question_form,
    "TeachHistory.ui": teach_history_form,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    wanted = sys.argv[1:] or list(FORMS)
    for name in wanted:
        FORMS[name]()


if __name__ == "__main__":
    main()
