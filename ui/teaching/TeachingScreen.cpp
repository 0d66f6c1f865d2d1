/*
 * Connects the teaching and viewer pages of the pendant to the shared working set and passes the
 * decisions about opening, replacing and saving to the logic object. A program picked in a tree is
 * opened by the logic, and the outcome puts a working set into the window; the table is filled
 * from it, and a double click loads one record into the target fields, from which Replace stores.
 * The working set's current index links the table, the fields and the history dialog, so it has to
 * be set before the fields are filled. The constructor finds the widgets, and Teaching_init must
 * follow it before the screen is used, since it creates the history dialog and the file message
 * box and connects the signals. Tables can be sorted, so a displayed row is mapped back to its
 * record before the data is touched.
 */
#include "ui/teaching/TeachingScreen.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <cmath>
#include <exception>

#include "base/History.h"
#include "base/Log.h"
#include "controller/Robot.h"
#include "motion/MotionState.h"
#include "teach/WorkingSet.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/KeyPad.h"
#include "ui/kit/Keyboards.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"
#include "ui/kit/TouchRouter.h"
#include "ui/teaching/ChangeQuestion.h"
#include "ui/teaching/HistoryScreen.h"
#include "ui/window/Look.h"
#include "ui/window/MainWindow.h"

namespace pendant {

namespace {

// The viewer row's record (working-set row number), kept on the row's first cell.
constexpr int kRecordRole = Qt::UserRole + 1;

// Column names in the working set, paired index by index with the field name endings below. The
// order puts Rz before Ry and Rx, and the position lists read in fillTargets use the same six
// slots.
const char* const kPositions[] = {"PosX", "PosY", "PosZ", "PosRz", "PosRy", "PosRx"};
const char* const kPositionFields[] = {"X", "Y", "Z", "Rz", "Ry", "Rx"};

// Three decimals, 12.5 becoming 12.500. A cell that holds no real number shows as nan instead of a
// zero that could pass for a coordinate.
QString fixed3(const Cell& c) {
    const std::optional<double> v = cellReal(c);
    return v ? QString::asprintf("%0.3f", *v) : QStringLiteral("nan");
}

// A cell that is not an integer keeps its own text, so unexpected content stays visible.
QString integerText(const Cell& c) {
    const std::optional<std::int64_t> v = cellInteger(c);
    return v ? QString::number(*v) : QString::fromStdString(cellText(c));
}

// Hexadecimal with at least six digits: 255 gives 0x0000FF. The value is cut to 32 bits first, so
// -1 gives 0xFFFFFFFF, eight digits and not sixteen. A cell that is not an integer keeps its own
// text.
QString multiText(const Cell& c) {
    const std::optional<std::int64_t> v = cellInteger(c);
    if (!v)
        return QString::fromStdString(cellText(c));
    return QStringLiteral("0x") + QString::asprintf("%06llX", static_cast<unsigned long long>(
                                                                  static_cast<std::uint32_t>(*v)));
}

// The position lists carry this value as a double. It is rounded to an integer and sent through
// the cell version so both sources look alike; NaN and infinity become 0 first, because llround
// has no defined result for them.
QString multiText(double v) {
    return multiText(Cell(static_cast<std::int64_t>(std::llround(std::isfinite(v) ? v : 0))));
}

QString fixed3(double v) {
    return QString::asprintf("%0.3f", v);
}

// The finite check comes before llround, which cannot represent NaN or infinity as an integer.
QString integerText(double v) {
    return std::isfinite(v) ? QString::number(std::llround(v)) : QStringLiteral("nan");
}

}  // namespace

// Plain pointers to widgets that belong to the forms; nothing here is deleted through them. In
// coord, jnt and aux slot 0 is null, so that the index equals the number in the widget's name, and
// loops over those arrays start at 1.
struct TeachingScreen::Widgets {
    QTreeWidget* treeWidget;
    QTreeWidget* treeWidget_2;
    QPushButton *tchFileSelectBtn, *tchNameEditBtn, *tchNameEditBtn_2, *tchPosSelectBtn,
        *tchPosEditBtn, *tchPosReplaceBtn, *tchChangePosToAuxBtn, *tchChangeAuxToPosBtn,
        *tchAddTarget, *tchHistoryBtn;
    QRadioButton *tchAdvanceModeBtn, *tchNormalModeBtn;
    QStackedWidget* tchPosBox;
    QWidget *page, *tchPosPage, *tchFilePage, *tchReplacePage;
    QTableWidget* tchFileTblWgt;
    QComboBox* tchFileShowOpt;
    QLineEdit *tchFileNameEdit, *tchFilePosName;
    QTabWidget* tchTabWidget;
    QWidget *tchXYTab, *tchJntTab, *tchAuxTab, *tchMoveToTab, *tchPathCheckTab;
    // Buttons 1 and 3 stand for positions, 2 and 4 for joints. showKind checks them in pairs, 1
    // with 3 and 2 with 4, so the two groups agree.
    QRadioButton* coord[5];  // tchReplaceCurrentCoord_1..4 at 1..4
    QRadioButton *tchPTPBtn, *tchLnrBtn, *tchPTPBtn_2, *tchLnrBtn_2;
    QStackedWidget *tchTargetPosBox, *tchCurPosBox, *tchRightBox;
    QWidget *tchTargetXYPage, *tchTargetJntPage, *tchTargetAuxPage;
    QWidget *tchCurXYPage, *tchCurJntPage, *tchCurAuxPage, *tchRbMotionPage;
    QLineEdit* pos[6];  // Tch_Target_X .. Rx
    QLineEdit *posture, *multi, *rbcoord, *tool;
    QLineEdit* jnt[9];  // Tch_Target_J1..J8 at 1..8
    QLineEdit* aux[5];  // Tch_Target_Aux1..4 at 1..4
    QCheckBox* Tch_UseCC;
    QLabel* tchStoreResultLbl;  // made here: the last Replace stored, and its backup
    QTableWidget* tchFileTblWgt_View;
    QPushButton* viewerEditBtn;
    QStackedWidget* viewBox;
    QWidget* view;
};

// Only looks up the widgets and creates the result label. No signal is connected yet, so nothing
// the operator does reaches this object before Teaching_init.
TeachingScreen::TeachingScreen(MainWindow& window, TeachingIo io)
    : QObject(&window), w_(window), logic_(*this, std::move(io)), u_(std::make_unique<Widgets>()) {
    using forms::child;
    QWidget* t = w_.ui.teachingPage;
    Widgets& u = *u_;
    u.treeWidget = child<QTreeWidget>(t, "treeWidget");
    u.treeWidget_2 = child<QTreeWidget>(t, "treeWidget_2");
    u.tchFileSelectBtn = child<QPushButton>(t, "tchFileSelectBtn");
    u.tchNameEditBtn = child<QPushButton>(t, "tchNameEditBtn");
    u.tchNameEditBtn_2 = child<QPushButton>(t, "tchNameEditBtn_2");
    u.tchPosSelectBtn = child<QPushButton>(t, "tchPosSelectBtn");
    u.tchPosEditBtn = child<QPushButton>(t, "tchPosEditBtn");
    u.tchPosReplaceBtn = child<QPushButton>(t, "tchPosReplaceBtn");
    u.tchChangePosToAuxBtn = child<QPushButton>(t, "tchChangePosToAuxBtn");
    u.tchChangeAuxToPosBtn = child<QPushButton>(t, "tchChangeAuxToPosBtn");
    u.tchAddTarget = child<QPushButton>(t, "tchAddTarget");
    u.tchHistoryBtn = child<QPushButton>(t, "tchHistoryBtn");
    u.tchAdvanceModeBtn = child<QRadioButton>(t, "tchAdvanceModeBtn");
    u.tchNormalModeBtn = child<QRadioButton>(t, "tchNormalModeBtn");
    u.tchPosBox = child<QStackedWidget>(t, "tchPosBox");
    u.page = child<QWidget>(t, "page");
    u.tchPosPage = child<QWidget>(t, "tchPosPage");
    u.tchFilePage = child<QWidget>(t, "tchFilePage");
    u.tchReplacePage = child<QWidget>(t, "tchReplacePage");
    u.tchFileTblWgt = child<QTableWidget>(t, "tchFileTblWgt");
    u.tchFileShowOpt = child<QComboBox>(t, "tchFileShowOpt");
    u.tchFileNameEdit = child<QLineEdit>(t, "tchFileNameEdit");
    u.tchFilePosName = child<QLineEdit>(t, "tchFilePosName");
    u.tchTabWidget = child<QTabWidget>(t, "tchTabWidget");
    u.tchXYTab = child<QWidget>(t, "tchXYTab");
    u.tchJntTab = child<QWidget>(t, "tchJntTab");
    u.tchAuxTab = child<QWidget>(t, "tchAuxTab");
    u.tchMoveToTab = child<QWidget>(t, "tchMoveToTab");
    u.tchPathCheckTab = child<QWidget>(t, "tchPathCheckTab");
    u.coord[0] = nullptr;
    for (int i = 1; i <= 4; ++i)
        u.coord[i] = child<QRadioButton>(t, QStringLiteral("tchReplaceCurrentCoord_%1").arg(i));
    u.tchPTPBtn = child<QRadioButton>(t, "tchPTPBtn");
    u.tchLnrBtn = child<QRadioButton>(t, "tchLnrBtn");
    u.tchPTPBtn_2 = child<QRadioButton>(t, "tchPTPBtn_2");
    u.tchLnrBtn_2 = child<QRadioButton>(t, "tchLnrBtn_2");
    u.tchTargetPosBox = child<QStackedWidget>(t, "tchTargetPosBox");
    u.tchCurPosBox = child<QStackedWidget>(t, "tchCurPosBox");
    u.tchRightBox = child<QStackedWidget>(t, "tchRightBox");
    u.tchTargetXYPage = child<QWidget>(t, "tchTargetXYPage");
    u.tchTargetJntPage = child<QWidget>(t, "tchTargetJntPage");
    u.tchTargetAuxPage = child<QWidget>(t, "tchTargetAuxPage");
    u.tchCurXYPage = child<QWidget>(t, "tchCurXYPage");
    u.tchCurJntPage = child<QWidget>(t, "tchCurJntPage");
    u.tchCurAuxPage = child<QWidget>(t, "tchCurAuxPage");
    u.tchRbMotionPage = child<QWidget>(t, "tchRbMotionPage");
    // The names are built from the field endings, so pos[3] is Tch_Target_Rz. Reordering that
    // array would move the values to other fields.
    for (int i = 0; i < 6; ++i)
        u.pos[i] = child<QLineEdit>(t, QStringLiteral("Tch_Target_") + kPositionFields[i]);
    u.posture = child<QLineEdit>(t, "Tch_Target_Posture_1");
    u.multi = child<QLineEdit>(t, "Tch_Target_Mt_1");
    u.rbcoord = child<QLineEdit>(t, "Tch_Target_Rbcoord");
    u.tool = child<QLineEdit>(t, "Tch_Select_Tool");
    u.jnt[0] = nullptr;
    for (int i = 1; i <= 8; ++i)
        u.jnt[i] = child<QLineEdit>(t, QStringLiteral("Tch_Target_J%1").arg(i));
    u.aux[0] = nullptr;
    for (int i = 1; i <= 4; ++i)
        u.aux[i] = child<QLineEdit>(t, QStringLiteral("Tch_Target_Aux%1").arg(i));
    u.Tch_UseCC = child<QCheckBox>(t, "Tch_UseCC");
    // In the free space between the tool field and the Replace button.
    u.tchStoreResultLbl = new QLabel(u.tchReplacePage);
    u.tchStoreResultLbl->setObjectName(QStringLiteral("tchStoreResultLbl"));
    // Fixed pixels relative to the Replace page. That page is the label's parent, so it hides the
    // label with itself and deletes it.
    u.tchStoreResultLbl->setGeometry(250, 356, 144, 112);
    u.tchStoreResultLbl->setWordWrap(true);
    u.tchStoreResultLbl->setAlignment(Qt::AlignCenter);
    u.tchStoreResultLbl->setStyleSheet(
        QStringLiteral("QLabel { font: 12px \"esamanru\"; color: #203864; }"));
    QWidget* v = w_.ui.viewerPage;
    u.tchFileTblWgt_View = child<QTableWidget>(v, "tchFileTblWgt_View");
    u.viewerEditBtn = child<QPushButton>(v, "viewerEditBtn");
    u.viewBox = child<QStackedWidget>(v, "viewBox");
    u.view = child<QWidget>(v, "view");
}

// Defined here because the unique_ptr needs the complete Widgets type to delete it.
TeachingScreen::~TeachingScreen() = default;

// Meant to run once: a second call would connect the signals again, so one click would run its
// handler twice, and would create another history dialog and message box. The touch router and the
// login window must exist beforehand, otherwise their fields are passed over in step 6.
void TeachingScreen::Teaching_init() {
    Widgets& u = *u_;
    HistoryHooks h;
    h.transfer = logic_.io().transfer;
    h.options.useAux = logic_.io().useAux;
    h.options.clock = logic_.io().clock;
    // The history hook delivers std::string, while the window's history log takes QString.
    h.options.history = [this](const std::string& entry, const std::string& time) {
        history(QString::fromStdString(entry), QString::fromStdString(time));
    };
    // Asked after a failed store. True, the answer of the Retry button, means that the store is to
    // be tried again.
    h.options.retry = [this](const std::string& error) {
        return storeFailed(logic_.openFile(), QString::fromStdString(error));
    };
    h.rights = logic_.io().historyRights;
    h.openFile = [this] { return logic_.openFile(); };
    // Fetched at the time of the call and not captured, because opening a program or putting back
    // a file gives the window a different working set.
    h.workingSet = [this] { return w_.td(); };
    // Two levels of refresh: a replaced file has to be opened again, while a changed record only
    // needs the table and fields redrawn.
    h.fileReplaced = [this] { historyReplacedFile(); };
    h.recordChanged = [this] { historyChangedRecord(); };
    h.message = [this](const QString& title, const QString& text) { message(title, text); };
    history_ = new HistoryScreen(&w_, std::move(h));
    connect(u.tchHistoryBtn, &QPushButton::clicked, this, [this] { openHistory(); });
    // 1.
    DispTchFileTblWgt();
    DispTchFileTblWgt_whitescreen();

    // 2.
    for (int i : {1, 2})
        connect(u.coord[i], &QRadioButton::clicked, this, [this] { Teach_coordinate_changed(0); });
    // The clicked signal comes from the operator and not from setChecked, so showKind can check
    // these buttons without running the handlers again.
    for (int i : {3, 4})
        connect(u.coord[i], &QRadioButton::clicked, this,
                [this] { Teach_coordinate_changed_2(0); });
    // Unlike clicked, currentChanged is also sent when the code switches the tab. Each
    // setCurrentWidget on the tab widget that really changes the tab therefore runs
    // Teach_coordinate_changed(1) before it returns.
    connect(u.tchTabWidget, &QTabWidget::currentChanged, this,
            [this] { Teach_coordinate_changed(1); });
    connect(u.tchFileShowOpt, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { Teach_FileShowOpt_changed(); });
    connect(u.tchFileSelectBtn, &QPushButton::clicked, this, [this] { Teach_file_select(); });
    connect(u.tchAdvanceModeBtn, &QRadioButton::clicked, this, [this] { tchAdvanceMode(); });
    connect(u.tchNormalModeBtn, &QRadioButton::clicked, this, [this] { tchNormalMode(); });
    connect(u.tchChangePosToAuxBtn, &QPushButton::clicked, this, [this] { PosTarget_to_Aux(); });
    connect(u.tchChangeAuxToPosBtn, &QPushButton::clicked, this, [this] { Aux_to_PosTarget(); });
    connect(u.tchPosSelectBtn, &QPushButton::clicked, this, [this] { Teach_position_select(); });
    connect(u.tchPosReplaceBtn, &QPushButton::clicked, this, [this] { Replace_select(); });
    connect(u.treeWidget, &QTreeWidget::clicked, this, [this] { Teach_FileNameSel(); });
    connect(u.treeWidget_2, &QTreeWidget::clicked, this, [this] { Teach_FileNameSel_2(); });
    connect(u.tchNameEditBtn, &QPushButton::clicked, this, [this] { Teach_FileNameClicked(); });
    connect(u.tchNameEditBtn_2, &QPushButton::clicked, this, [this] { Teach_FileNameClicked_2(); });
    connect(u.tchFileTblWgt, &QTableWidget::cellClicked, this,
            [this] { Teach_PositionNameClicked(); });
    connect(u.tchFileTblWgt, &QTableWidget::cellDoubleClicked, this,
            [this] { Teach_PositionNameDoubleClicked(); });
    connect(u.tchPosEditBtn, &QPushButton::clicked, this,
            [this] { Teach_PositionNameDoubleClicked(); });
    // The signal carries the new and the old cell, and the handler takes the first two numbers,
    // the new one. It also fires when the cell is changed by keyboard or by code.
    connect(u.tchFileTblWgt_View, &QTableWidget::currentCellChanged, this,
            [this](int r, int c) { ViewerCellClicked(r, c); });
    // Sent for every change of a cell, by code too. ViewerCellSaved tells an operator's entry
    // apart by the changeJustOneTime flag.
    connect(u.tchFileTblWgt_View, &QTableWidget::cellChanged, this,
            [this](int r, int c) { ViewerCellSaved(r, c); });
    connect(u.viewerEditBtn, &QPushButton::clicked, this, [this] { ViewerEditBtnClicked(); });
    // textEdited is not sent by setText, so loading a record into the fields does not mark it as
    // changed.
    for (int i = 0; i < 6; ++i)
        connect(u.pos[i], &QLineEdit::textEdited, this, [this] { Teach_change_title(); });
    for (int i = 1; i <= 6; ++i)
        connect(u.jnt[i], &QLineEdit::textEdited, this, [this] { Teach_change_title(); });

    // 3.
    u.tchFileShowOpt->setItemDelegate(new QStyledItemDelegate(u.tchFileShowOpt));
    for (QTreeWidget* tree : {u.treeWidget, u.treeWidget_2}) {
        tree->setColumnCount(2);
        tree->setHeaderLabels({QStringLiteral("No"), QStringLiteral("File_Name")});
        QFont header(QStringLiteral("esamanru"));
        header.setPixelSize(20);
        header.setBold(true);
        tree->header()->setFont(header);
        QFont item(QStringLiteral("esamanru"));
        item.setPixelSize(20);
        tree->setFont(item);
        // Appended to the existing sheet, because setStyleSheet replaces the whole text and would
        // drop the rules from the form.
        tree->setStyleSheet(tree->styleSheet() +
                            QStringLiteral("\nQTreeWidget { border-radius: 5px; }"));
    }

    // 4. The mode pair stands on the page itself, above the boxes of the other radio
    // pairs; a group of its own keeps it apart from them (a click on the checked mode would
    // otherwise uncheck it, and choosing a mode could uncheck a coordinate radio).
    auto* modes = new QButtonGroup(this);
    modes->addButton(u.tchAdvanceModeBtn);
    modes->addButton(u.tchNormalModeBtn);
    u.tchPosBox->setCurrentWidget(u.page);
    // Joint is the starting kind in both pairs. setChecked sends no clicked signal, so no
    // coordinate handler runs here.
    u.coord[2]->setChecked(true);
    u.coord[4]->setChecked(true);
    u.tchPTPBtn->setChecked(true);
    u.tchPTPBtn_2->setChecked(true);
    u.tchLnrBtn->setEnabled(false);
    u.tchLnrBtn_2->setEnabled(false);
    u.tchFileTblWgt->setDragEnabled(false);
    // Stays off until ViewerCellClicked reports a cell in an editable column.
    u.viewerEditBtn->setEnabled(false);
    // There is nothing to view before a program is open; applyOpen turns it on once positions are
    // offered.
    w_.ui.actionViewer->setEnabled(false);
    u.tchFileTblWgt_View->setDragEnabled(false);
    u.viewBox->setCurrentWidget(u.view);

    // 5. The output tiles' handlers come with the I/O panel, through the touch hooks.
    // 6. Touch routing.
    if (TouchRouter* touch = w_.touch) {
        for (QLineEdit* e : u.pos)
            touch->watch(e);
        for (int i = 1; i <= 8; ++i)
            touch->watch(u.jnt[i]);
        for (int i = 1; i <= 4; ++i)
            touch->watch(u.aux[i]);
        for (QLineEdit* e : {u.posture, u.multi, u.rbcoord, u.tool})
            touch->watch(e);
        // A tile consists of a frame and a label, which are separate widgets, so both are watched:
        // 32 tiles make 64 widgets. The four analogue names below are built the same way and make
        // 8.
        for (int n = 1; n <= 32; ++n)
            for (const char* kind : {"tchOutFrame_%1", "tchOutLbl_%1"})
                touch->watch(
                    forms::findNamed(w_.ui.teachingPage, QString::fromLatin1(kind).arg(n)));
        for (int n = 1; n <= 4; ++n)
            for (const char* kind : {"tchAOutFrame_%1", "tchAOutLbl_%1"})
                touch->watch(
                    forms::findNamed(w_.ui.teachingPage, QString::fromLatin1(kind).arg(n)));
        // The login fields belong to another window, which may not have been created, so both
        // pointers are checked first.
        if (w_.set_style && w_.set_style->login)
            for (const char* name : {"ID_QLine", "PW_QLine"})
                touch->watch(forms::findNamed(w_.set_style->login, QLatin1String(name)));
        for (const char* name : {"companyEditor", "emailEditor", "phoneEditor", "siteEditor",
                                 "yearEdit", "monthEdit", "dayEdit", "hourEdit", "minuteEdit",
                                 "secondEdit", "highlightMmEdit", "highlightDegEdit"})
            touch->watch(forms::findNamed(w_.ui.settingPage, QLatin1String(name)));
    }

    // 7.
    MsgBoxFile = new QMessageBox(&w_);
    MsgBoxFile->setObjectName(QStringLiteral("MsgBoxFile"));
    // Without a frame the box has no title bar to drag or close it by, and it stays above the main
    // window so that it cannot be lost behind it.
    MsgBoxFile->setWindowFlags(MsgBoxFile->windowFlags() | Qt::CustomizeWindowHint |
                               Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    MsgBoxFile->addButton(QStringLiteral("&OK"), QMessageBox::YesRole);
    MsgBoxFile->setStyleSheet(QStringLiteral(
        "QMessageBox { font: bold 15pt \"esamanru\"; font-size: 24px; min-width: 400px;"
        " min-height: 200px; background-color: #CCE1F1; }"
        "QMessageBox QLabel { font: bold 14pt \"esamanru\"; font-size: 24px; qproperty-alignment:"
        " AlignCenter; min-height: 50px; background-color: #CCE1F1; }"
        "QPushButton { font: bold; font-size: 24px; width: 160px; min-height: 50px;"
        " background-color: #203864; color: white; border-radius: 20px; }"));

    // These let other parts of the window refresh this screen without knowing its type. The
    // lambdas hold this object's pointer, so they must not be called after it has been destroyed.
    w_.DispTchFileTblWgt = [this] { DispTchFileTblWgt(); };
    w_.Teach_Set_TargetPosition = [this] { Teach_Set_TargetPosition(); };
    w_.PosList = [this] { PosList(); };
}

// ---- programs and files

void TeachingScreen::Teach_file_select() {
    // The list is read before any widget is touched, so after a failure the tree and the page
    // still show what they did before. The tree is refilled in advanced mode only; otherwise the
    // page with the default teach file comes up.
    Widgets& u = *u_;
    ProgramList items;
    try {
        items = logic_.Teach_file_select();
    } catch (const std::exception& e) {
        LOG_WARNING("program list: {}", e.what());
        message(QStringLiteral("Message"),
                QStringLiteral("The program list could not be read.\n%1").arg(e.what()));
        return;
    }
    count = int(items.size());
    if (u.tchAdvanceModeBtn->isChecked()) {
        u.treeWidget->clear();
        for (const auto& [number, name] : items)
            u.treeWidget->addTopLevelItem(new QTreeWidgetItem(QStringList{number, name}));
        // The numbers are compared as text, so 10 would come before 9 unless the list delivers
        // them with leading zeros.
        u.treeWidget->sortItems(0, Qt::AscendingOrder);
        u.tchPosBox->setCurrentWidget(u.page);
    } else {
        u.tchPosBox->setCurrentWidget(u.tchPosPage);
    }
    // The grey placeholder stands for no position chosen. Its closing star is also why
    // Teach_change_title adds none to it.
    u.tchFilePosName->setText(QStringLiteral("Position Data Name*"));
    u.tchFilePosName->setStyleSheet(QStringLiteral("color: #A6A6A6;"));
    // Off until a program is picked again, which Teach_FileNameSel notices.
    u.tchNameEditBtn->setEnabled(false);
}

// The program tree (advanced mode) stands on `page`, the default teach file on
// `tchPosPage`: each mode shows its own tree.
void TeachingScreen::tchAdvanceMode() {
    // DispTchFileTblWgt_whitescreen reads this string, whereas Teach_file_select asks the radio
    // button, so the two have to agree.
    w_.mode = QStringLiteral("advanced");
    u_->tchPosBox->setCurrentWidget(u_->page);
}

void TeachingScreen::tchNormalMode() {
    w_.mode = QStringLiteral("normal");
    u_->tchPosBox->setCurrentWidget(u_->tchPosPage);
}

// Returns to the tree page of the current mode. Any mode other than advanced, an empty string
// included, gives the default file's page.
void TeachingScreen::DispTchFileTblWgt_whitescreen() {
    u_->tchPosBox->setCurrentWidget(w_.mode == QLatin1String("advanced") ? u_->page
                                                                         : u_->tchPosPage);
}

// A click can land on the empty part of the tree, so the button is enabled only when an item is
// really selected.
void TeachingScreen::Teach_FileNameSel() {
    if (!u_->treeWidget->selectedItems().isEmpty())
        u_->tchNameEditBtn->setEnabled(true);
}

void TeachingScreen::Teach_FileNameSel_2() {
    if (!u_->treeWidget_2->selectedItems().isEmpty())
        u_->tchNameEditBtn_2->setEnabled(true);
}

// Carries the result of opening a program over to the window. Fields left unset in the outcome
// change nothing, so an outcome without a working set leaves the earlier one in place.
void TeachingScreen::applyOpen(const OpenOutcome& o) {
    if (o.check_jog_view)
        w_.nav.check_jog_view = *o.check_jog_view;
    if (o.td)
        w_.setTd(o.td);
    u_->tchPosSelectBtn->setEnabled(o.positionsOffered);
    // The viewer action and the clicked flag are set here but not taken back by a later outcome
    // without positions; the select button, by contrast, follows each outcome.
    if (o.positionsOffered) {
        w_.ui.actionViewer->setEnabled(true);
        w_.nav.fileClickedAtLeastOnce = 1;
    }
    // Comes last, when the window already holds the new working set.
    if (o.startLoadingHop && w_.set_style)
        w_.set_style->LoadingSet();
}

// The button can outlive the selection it was enabled for, so the selection is checked again.
// Column 1 of the tree holds the program name, column 0 its number.
void TeachingScreen::Teach_FileNameClicked() {
    const QList<QTreeWidgetItem*> selected = u_->treeWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.first()->text(1);
    u_->tchFileNameEdit->setText(name);
    u_->tchFileNameEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { color: black; font: bold 14pt \"esamanru\"; background: transparent; }"));
    applyOpen(logic_.openProgram(name));
}

void TeachingScreen::Teach_FileNameClicked_2() {
    const QList<QTreeWidgetItem*> selected = u_->treeWidget_2->selectedItems();
    if (selected.isEmpty())
        return;
    // Drops the directory and the last suffix only: dir/abc.def.txt becomes abc.def.
    const QString name = QFileInfo(selected.first()->text(1)).completeBaseName();
    u_->tchFileNameEdit->setText(name);
    applyOpen(logic_.openDefault(name));
}

void TeachingScreen::Teach_position_select() {
    // Must be set before the table is filled, since the fill restores the selected row only when
    // this flag is on.
    w_.posclickChk = true;
    DispTchFileTblWgt();
    u_->tchPosBox->setCurrentWidget(u_->tchFilePage);
}

// ---- the teaching table

void TeachingScreen::DispTchFileTblWgt() {
    // Rebuilds the whole table from the working set, which the local shared_ptr keeps alive
    // meanwhile. With no working set the old contents stay.
    const std::shared_ptr<tempTeachData> td = w_.td();
    QTableWidget* t = u_->tchFileTblWgt;
    if (!td)
        return;
    // Keeps the table's signals from reaching any slot while rows are half built.
    const QSignalBlocker quiet(t);
    t->setFocus();
    // Read before clear(), which deletes the items and with them the current one. -1 means that no
    // row is to be restored.
    const int keep = t->currentItem() ? t->currentRow() : -1;
    // With sorting on, setting a cell in the sort column could move its row at once, and the
    // remaining cells would land in another record's row.
    t->setSortingEnabled(false);
    t->clear();
    const std::vector<std::string>& labels = td->get_dispLabels();
    const std::vector<bool>& centre = td->centering();
    QStringList header;
    for (const std::string& l : labels)
        header << QString::fromStdString(l);
    // An extra last column carries each record's row number in the working set. It travels with
    // the row when the table is sorted, and sourceRow reads it back.
    header << QStringLiteral("i");
    // The extra column follows the labels, so its index equals their number: with 13 labels,
    // numbered 0 to 12, it is 13.
    tchFileTblWgt_OriginalIndex = int(labels.size());
    t->setColumnCount(header.size());
    t->setHorizontalHeaderLabels(header);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const DataTable& table = td->get_dataFrame();
    t->setRowCount(int(table.rowCount()));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < int(table.rowCount()); ++r) {
        t->setRowHeight(r, 60);
        for (int c = 0; c < int(labels.size()); ++c) {
            const Cell& value = table.at(labels[c], std::size_t(r));
            // Column 0 is padded to four digits, 7 becoming 0007, so that sorting as text gives
            // numeric order up to 9999. Column 12 is shown in hexadecimal when it holds an
            // integer, and as its plain text otherwise.
            QString text;
            if (c == 0)
                text = QString::fromStdString(tempTeachData::_getDataFrameStrings(labels[c], value))
                           .rightJustified(4, QLatin1Char('0'));
            else if (c == 12 && cellInteger(value))
                text = multiText(value);
            else
                text =
                    QString::fromStdString(tempTeachData::_getDataFrameStrings(labels[c], value));
            auto* item = new QTableWidgetItem(text);
            if (centre[std::size_t(c)])
                item->setTextAlignment(Qt::AlignCenter);
            t->setItem(r, c, item);
        }
        auto* i = new QTableWidgetItem(QString::number(r));
        i->setTextAlignment(Qt::AlignCenter);
        t->setItem(r, tchFileTblWgt_OriginalIndex, i);
    }
    // Sorted after the fill, when every row is complete.
    changeDisplayOrder();
    // This restores the row on the display, not the record: if the order or the number of rows
    // changed, a different record may be highlighted. It sends no cellClicked, so the working
    // set's current index stays as it was.
    if (w_.posclickChk && keep >= 0 && keep < t->rowCount())
        t->selectRow(keep);
}

// Sorts by name (column 1), by type (column 3) or by date (column 4), the last two with the
// greatest text first. Any other index, including -1 for no choice, sorts by the padded number in
// column 0.
void TeachingScreen::changeDisplayOrder() {
    QTableWidget* t = u_->tchFileTblWgt;
    switch (u_->tchFileShowOpt->currentIndex()) {
        case 1:
            t->sortItems(1, Qt::AscendingOrder);
            break;
        case 2:
            t->sortItems(3, Qt::DescendingOrder);
            break;
        case 3:
            t->sortItems(4, Qt::DescendingOrder);
            break;
        default:
            t->sortItems(0, Qt::AscendingOrder);
            break;
    }
    // Left off so that later changes to cells do not reorder the rows.
    t->setSortingEnabled(false);
}

// Reorders the rows already in the table without reading the working set again.
void TeachingScreen::Teach_FileShowOpt_changed() {
    changeDisplayOrder();
}

// Turns a displayed row into the record's row in the working set: if sorting brought record 5 to
// the top, row 0 gives 5. A row below 0, a table not filled yet, a missing cell or text that is
// not a number gives -1, which callers must check before using it as an index.
int TeachingScreen::sourceRow(int tableRow) const {
    QTableWidget* t = u_->tchFileTblWgt;
    if (tableRow < 0 || tchFileTblWgt_OriginalIndex < 0)
        return -1;
    QTableWidgetItem* item = t->item(tableRow, tchFileTblWgt_OriginalIndex);
    bool ok = false;
    const int i = item ? item->text().toInt(&ok) : -1;
    return ok ? i : -1;
}

// A single click makes the record current in the working set but does not load it into the target
// fields; that takes a double click or the edit button.
void TeachingScreen::Teach_PositionNameClicked() {
    QTableWidget* t = u_->tchFileTblWgt;
    row = t->currentRow();
    col = t->currentColumn();
    const int i = sourceRow(row);
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (i < 0 || !td)
        return;
    // setCurIndex may refuse the index by throwing. The method then leaves before the edit button
    // is enabled.
    try {
        td->setCurIndex(i);
    } catch (const std::exception& e) {
        LOG_WARNING("position {}: {}", i, e.what());
        return;
    }
    // Back to the placeholder, because the fields do not show the newly clicked record yet.
    u_->tchFilePosName->setText(QStringLiteral("Position Data Name*"));
    u_->tchFilePosName->setStyleSheet(QStringLiteral("color: #A6A6A6;"));
    // Takes column 1, the cell that a double click shows as the position's name.
    FILE_NAME = t->item(row, 1) ? t->item(row, 1)->text() : QString();
    u_->tchPosEditBtn->setEnabled(true);
}

// Tool 0 means no tool. When toolLoad is set, it receives the wanted number and the one now shown,
// and the field changes only if it returns true. Without it the text is set directly, and a call
// to the robot is made for tool 0 alone.
void TeachingScreen::selectTool(int toolNo) {
    if (toolLoad) {
        // The field shows the tool the controller really has.
        if (toolLoad(toolNo, TeachingLogic::toolNumber(u_->tool->text())))
            u_->tool->setText(toolNo == 0 ? QStringLiteral("No Tool")
                                          : QStringLiteral("Tool ") + QString::number(toolNo));
        return;
    }
    if (toolNo == 0) {
        u_->tool->setText(QStringLiteral("No Tool"));
        // There may be no robot connected, in which case only the text changes. The tool change
        // has to stand between acquiring and releasing the permission.
        if (std::shared_ptr<Robot> rb = motionState().rb()) {
            rb->acq_permission();
            rb->changetool(0);
            rb->rel_permission();
        }
        return;
    }
    u_->tool->setText(QStringLiteral("Tool ") + QString::number(toolNo));
}

// Loads the chosen record into the target fields and opens the Replace page. Failures on the way,
// a missing row included, are thrown to the one handler at the end, which logs the cause and asks
// the operator to select a position.
void TeachingScreen::Teach_PositionNameDoubleClicked() {
    Widgets& u = *u_;
    // The result of an earlier Replace must not seem to belong to the record now being loaded.
    u.tchStoreResultLbl->clear();
    try {
        QTableWidget* t = u.tchFileTblWgt;
        row = t->currentRow();
        col = t->currentColumn();
        const int i = sourceRow(row);
        const std::shared_ptr<tempTeachData> td = w_.td();
        if (i < 0 || !td)
            throw std::runtime_error("no position chosen");
        w_.nav.posClickedAtLeastOnce = 1;
        // Needed before Teach_Set_TargetPosition, which reads the record at the current index.
        td->setCurIndex(i);
        u.tchFilePosName->setStyleSheet(QStringLiteral("color: black;"));
        u.tchFilePosName->setText(t->item(row, 1) ? t->item(row, 1)->text() : QString());
        const DataTable& table = td->get_dataFrame();
        // A table without this column, or a cell that is not an integer, leads to tool 0.
        // selectTool can act on the controller, so choosing a position is more than a change of
        // display.
        const std::optional<std::int64_t> toolNo =
            table.hasColumn("ToolNo") ? cellInteger(table.at("ToolNo", std::size_t(i)))
                                      : std::nullopt;
        selectTool(int(toolNo.value_or(0)));
        // The type is taken from the displayed text in column 3. A type other than the four
        // compared here leaves tab and pages as they are.
        const QString type = t->item(row, 3) ? t->item(row, 3)->text() : QString();
        if (type == QLatin1String("Position") || type == QLatin1String("PositionX")) {
            // Only a tab showing another kind of coordinate is left; the move and path check tabs
            // stay open. showKind is still called afterwards, because the tab's own signal comes
            // only when the tab really changes.
            if (u.tchTabWidget->currentWidget() == u.tchJntTab ||
                u.tchTabWidget->currentWidget() == u.tchAuxTab)
                u.tchTabWidget->setCurrentWidget(u.tchXYTab);
            showKind(Kind::XY, true);
        } else if (type == QLatin1String("Joint") || type == QLatin1String("JointX")) {
            if (u.tchTabWidget->currentWidget() == u.tchXYTab ||
                u.tchTabWidget->currentWidget() == u.tchAuxTab)
                u.tchTabWidget->setCurrentWidget(u.tchJntTab);
            showKind(Kind::Joint, true);
        }
        u.tchPosBox->setCurrentWidget(u.tchReplacePage);
        u.tchRightBox->setCurrentWidget(u.tchRbMotionPage);
        Teach_Set_TargetPosition();
    } catch (const std::exception& e) {
        LOG_WARNING("choosing a position: {}", e.what());
        errorBox(QStringLiteral("ERR!"),
                 QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Select Your Position")));
    }
}

// Switches the target and the current value stacks together, so that the two sides can be
// compared. Aux counts as a position kind for the radio buttons and differs only in the pages
// shown. Other changes nothing.
void TeachingScreen::showKind(Kind kind, bool checkRadios) {
    Widgets& u = *u_;
    switch (kind) {
        case Kind::XY:
        case Kind::Aux:
            if (checkRadios) {
                u.coord[1]->setChecked(true);
                u.coord[3]->setChecked(true);
            }
            u.tchTargetPosBox->setCurrentWidget(kind == Kind::XY ? u.tchTargetXYPage
                                                                 : u.tchTargetAuxPage);
            u.tchCurPosBox->setCurrentWidget(kind == Kind::XY ? u.tchCurXYPage : u.tchCurAuxPage);
            break;
        case Kind::Joint:
            if (checkRadios) {
                u.coord[2]->setChecked(true);
                u.coord[4]->setChecked(true);
            }
            u.tchTargetPosBox->setCurrentWidget(u.tchTargetJntPage);
            u.tchCurPosBox->setCurrentWidget(u.tchCurJntPage);
            break;
        case Kind::Other:
            break;
    }
}

// Fills the fields straight from the table row of the current record, positions and joints alike,
// whatever the radio buttons say. fillTargets, in contrast, reads the working set's value lists
// and can fill one half only.
void TeachingScreen::Teach_Set_TargetPosition() {
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (!td)
        return;
    Widgets& u = *u_;
    const DataTable& t = td->get_dataFrame();
    // A negative index turns into a very large unsigned number, so the single comparison below
    // rejects it together with an index past the end or an empty table.
    const std::size_t r = std::size_t(td->getCurIndex());
    if (r >= t.rowCount())
        return;
    // A column the table lacks gives an empty cell, so the lookup is not made for a name that does
    // not exist.
    const auto cell = [&](const char* column) -> Cell {
        return t.hasColumn(column) ? t.at(column, r) : Cell{};
    };
    for (int i = 0; i < 6; ++i)
        u.pos[i]->setText(fixed3(cell(kPositions[i])));
    u.posture->setText(integerText(cell("PosPosture")));
    u.multi->setText(multiText(cell("PosMulti")));
    // The pointer from constData stays valid because the temporary byte array lives until the end
    // of the whole statement. Storing the pointer in a variable first would leave it dangling.
    for (int j = 1; j <= 6; ++j)
        u.jnt[j]->setText(fixed3(cell(QStringLiteral("Jnt%1").arg(j).toLatin1().constData())));
    // Without auxiliary axes these fields are not written and keep their text.
    if (td->use_aux()) {
        for (int j = 7; j <= 8; ++j)
            u.jnt[j]->setText(fixed3(cell(QStringLiteral("Jnt%1").arg(j).toLatin1().constData())));
        for (int a = 1; a <= 4; ++a)
            u.aux[a]->setText(
                fixed3(cell(QStringLiteral("PosAux%1").arg(a).toLatin1().constData())));
        u.rbcoord->setText(integerText(cell("PosRbcoord")));
    }
}

// Fills the chosen halves from the current record's value lists. The position list holds the six
// coordinates at 0 to 5, posture at 6 and multi at 7; with auxiliary axes it goes on with their
// values at 8 to 11 and rbcoord at 12.
void TeachingScreen::fillTargets(bool positions, bool joints) {
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (!td)
        return;
    Widgets& u = *u_;
    const bool aux = td->use_aux();
    if (positions) {
        const std::vector<double> p =
            aux ? td->getCurTD_PositionXList() : td->getCurTD_PositionList();
        for (int i = 0; i < 6; ++i)
            u.pos[i]->setText(fixed3(p[std::size_t(i)]));
        u.posture->setText(integerText(p[6]));
        u.multi->setText(multiText(p[7]));
        if (aux) {
            // The shift of 7 skips the values before the axes: axis 1 is read at 8 and axis 4 at
            // 11.
            for (int a = 1; a <= 4; ++a)
                u.aux[a]->setText(fixed3(p[std::size_t(7 + a)]));
            u.rbcoord->setText(integerText(p[12]));
        }
    }
    if (joints) {
        // The same joint list serves both cases; without auxiliary axes only its first six values
        // are read.
        const std::vector<double> j = td->getCurTD_JointXList();
        for (int i = 1; i <= (aux ? 8 : 6); ++i)
            u.jnt[i]->setText(fixed3(j[std::size_t(i - 1)]));
    }
}

// Refreshes the half that matches the chosen kind and leaves the other as it is.
// rollbackTeachTargetWidget is the mirror image and refreshes the half that is not chosen.
void TeachingScreen::updateTeachTargetWidget() {
    const bool position = u_->coord[1]->isChecked() || u_->coord[3]->isChecked();
    fillTargets(position, !position);
}

void TeachingScreen::rollbackTeachTargetWidget() {
    const bool position = u_->coord[1]->isChecked() || u_->coord[3]->isChecked();
    fillTargets(!position, position);
}

// The star marks fields that differ from the loaded record. The check keeps it to one star however
// many keys are pressed, and Replace_select removes exactly one.
void TeachingScreen::Teach_change_title() {
    QLineEdit* name = u_->tchFilePosName;
    if (!name->text().endsWith(QLatin1Char('*')))
        name->setText(name->text() + QLatin1Char('*'));
}

// Hands the record, the tool text and the displayed name to the logic, which decides whether
// anything is replaced. If not, the fields, the star and the result label stay untouched, so the
// operator's entries are not lost.
void TeachingScreen::Replace_select() {
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (!td)
        return;
    QTableWidget* t = u_->tchFileTblWgt;
    // Stays empty when no row is current or the row cannot be mapped to a record, leaving that
    // case to the logic.
    std::optional<int> source;
    if (t->currentItem()) {
        row = t->currentRow();
        if (const int i = sourceRow(row); i >= 0)
            source = i;
    }
    const ReplaceOutcome o =
        logic_.Replace_select(*td, source, u_->tool->text(), u_->tchFilePosName->text());
    if (!o.replaced)
        return;
    u_->tchStoreResultLbl->setText(o.message);
    // The half in use is refreshed first, then the next call rewrites the fields from the table,
    // so that they show what was stored and not what was typed.
    updateTeachTargetWidget();
    Teach_Set_TargetPosition();
    QString name = u_->tchFilePosName->text();
    if (name.endsWith(QLatin1Char('*'))) {
        name.chop(1);
        u_->tchFilePosName->setText(name);
    }
}

// ---- the program's history on the controller

void TeachingScreen::openHistory() {
    // Stays empty when there is no working set or no current row; the dialog then opens without a
    // record chosen.
    std::optional<RecordKey> selected;
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (td && u_->tchFileTblWgt->currentItem()) {
        const int i = sourceRow(u_->tchFileTblWgt->currentRow());
        // The keys stand in the order of the table's records, so the mapped row is the index, not
        // the displayed one. The bounds check covers a list shorter than the table.
        const std::vector<RecordKey> keys = recordKeys(td->get_dataFrame(), TeachPart::Teach);
        if (i >= 0 && std::size_t(i) < keys.size())
            selected = keys[std::size_t(i)];
    }
    history_->open(selected);
}

void TeachingScreen::historyReplacedFile() {
    // The old working set is kept so that its current index can be carried over. The window gets
    // the new one only after it has been opened successfully; on failure the old set stays in use
    // and the operator is told.
    const std::shared_ptr<tempTeachData> old = w_.td();
    try {
        const std::shared_ptr<tempTeachData> td = logic_.reopenOpenFile();
        // The file put back may have fewer records: index 9 is carried over to a table of 10 rows
        // but not to one of 5.
        if (old && old->getCurIndex() < int(td->get_dataFrame().rowCount()))
            td->setCurIndex(old->getCurIndex());
        w_.setTd(td);
    } catch (const std::exception& e) {
        message(QStringLiteral("ERR!"),
                QStringLiteral("The teach file put back does not open.\n%1").arg(e.what()));
        return;
    }
    historyChangedRecord();
}

// The fields are reloaded only while the Replace page is shown, since choosing a position loads
// them anyway.
void TeachingScreen::historyChangedRecord() {
    if (const std::shared_ptr<tempTeachData> td = w_.td())
        td->setCurIndex(td->getCurIndex());  // a fresh copy of the record put back
    DispTchFileTblWgt();
    if (u_->tchPosBox->currentWidget() == u_->tchReplacePage)
        Teach_Set_TargetPosition();
}

// ---- coordinate kind and tabs

void TeachingScreen::Teach_coordinate_changed(int mode) {
    // Mode 0 means that a radio button was clicked and the buttons decide; any other mode takes
    // the kind from the open tab. The move and path check tabs have no kind of their own, so the
    // pages stay as they are, but the listener is still told.
    Widgets& u = *u_;
    Kind kind = Kind::Other;
    CoordKind coord = CoordKind::Other;
    QWidget* tab = u.tchTabWidget->currentWidget();
    if (mode == 0)
        kind = u.coord[1]->isChecked() ? Kind::XY : Kind::Joint;
    else if (tab == u.tchXYTab)
        kind = Kind::XY;
    else if (tab == u.tchJntTab)
        kind = Kind::Joint;
    else if (tab == u.tchAuxTab)
        kind = Kind::Aux;
    else if (tab && (tab->objectName() == QLatin1String("tchMoveToTab") ||
                     tab->objectName() == QLatin1String("tchPathCheckTab")))
        coord = CoordKind::MoveOrPath;
    if (kind == Kind::XY)
        coord = CoordKind::XY;
    else if (kind == Kind::Joint)
        coord = CoordKind::Joint;
    else if (kind == Kind::Aux)
        coord = CoordKind::Aux;
    showKind(kind, true);
    if (coordinateChanged)
        coordinateChanged(mode, coord);
}

// Same as above for the second pair of buttons. showKind checks the first pair to match, so a
// click in either pair changes both.
void TeachingScreen::Teach_coordinate_changed_2(int mode) {
    Widgets& u = *u_;
    const Kind kind = u.coord[3]->isChecked() ? Kind::XY : Kind::Joint;
    showKind(kind, true);
    (void)mode;
    if (coordinateChanged2)
        coordinateChanged2(kind == Kind::XY ? CoordKind::XY : CoordKind::Joint);
}

// Goes to the auxiliary axes. Leaving the position or joint tab already switches the pages through
// the tab's signal; the direct calls at the end are needed when the move or path check tab stays
// open.
void TeachingScreen::PosTarget_to_Aux() {
    Widgets& u = *u_;
    if (u.tchTabWidget->currentWidget() == u.tchXYTab ||
        u.tchTabWidget->currentWidget() == u.tchJntTab)
        u.tchTabWidget->setCurrentWidget(u.tchAuxTab);
    u.tchTargetPosBox->setCurrentWidget(u.tchTargetAuxPage);
    u.tchCurPosBox->setCurrentWidget(u.tchCurAuxPage);
}

// The way back to positions, where leaving a tab also checks the position and PTP buttons. Here
// too the pages are switched even if the tab does not change.
void TeachingScreen::Aux_to_PosTarget() {
    Widgets& u = *u_;
    if (u.tchTabWidget->currentWidget() == u.tchAuxTab ||
        u.tchTabWidget->currentWidget() == u.tchJntTab) {
        u.tchTabWidget->setCurrentWidget(u.tchXYTab);
        u.coord[1]->setChecked(true);
        u.coord[3]->setChecked(true);
        u.tchPTPBtn->setChecked(true);
        u.tchPTPBtn_2->setChecked(true);
    }
    u.tchTargetPosBox->setCurrentWidget(u.tchTargetXYPage);
    u.tchCurPosBox->setCurrentWidget(u.tchCurXYPage);
}

// The page shown decides which action runs: the table page opens the dialog, the Replace page uses
// its fields. On other pages, or with no handler set, nothing happens.
void TeachingScreen::Teach_add_target() {
    QWidget* shown = u_->tchPosBox->currentWidget();
    if (shown == u_->tchFilePage && openAddTarget)
        openAddTarget();
    else if (shown == u_->tchReplacePage && addTargetFromFields)
        addTargetFromFields();
}

// ---- the viewer

void TeachingScreen::PosList() {
    // Fills the viewer table from the same working set as the teaching table. This one can be
    // sorted by the operator and carries the record number as hidden data instead of in an extra
    // column.
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (!td)
        return;
    QTableWidget* t = u_->tchFileTblWgt_View;
    // Filling cells would otherwise send cellChanged for each one.
    const QSignalBlocker quiet(t);
    t->setSortingEnabled(false);
    t->clear();
    const std::vector<std::string>& labels = td->get_dispLabels();
    const std::vector<bool>& centre = td->centering();
    QStringList header;
    for (const std::string& l : labels)
        header << QString::fromStdString(l);
    t->setColumnCount(header.size());
    t->setHorizontalHeaderLabels(header);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const DataTable& table = td->get_dataFrame();
    const bool aux = td->use_aux();
    t->setRowCount(int(table.rowCount()));
    for (int r = 0; r < int(table.rowCount()); ++r) {
        t->setRowHeight(r, 40);
        for (int c = 0; c < int(labels.size()); ++c) {
            const Cell& value = table.at(labels[c], std::size_t(r));
            auto* item = new QTableWidgetItem;
            if (c == 0) {
                item->setText(
                    QString::fromStdString(tempTeachData::_getDataFrameStrings(labels[c], value))
                        .rightJustified(4, QLatin1Char('0')));
            } else if (TeachingLogic::realColumn(c, aux)) {
                // Real columns are right aligned so that the decimal points line up; a column
                // marked for centring overrides this further down.
                item->setText(fixed3(value));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (c == 12 && cellInteger(value)) {
                item->setText(multiText(value));
            } else {
                item->setText(
                    QString::fromStdString(tempTeachData::_getDataFrameStrings(labels[c], value)));
            }
            if (centre[std::size_t(c)])
                item->setTextAlignment(Qt::AlignCenter);
            if (c == 0)
                item->setData(kRecordRole, r);  // the record behind the row, in any order
            t->setItem(r, c, item);
        }
    }
    // Switched on after the fill, and it sorts at once by the header's current column. From here
    // on a row number says nothing about the record behind it.
    t->setSortingEnabled(true);
    u_->tchFileNameEdit->setText(logic_.getfname());
    u_->tchFileNameEdit->setStyleSheet(QStringLiteral("QLineEdit { color: black; }"));
}

// A column of -1 means that there is no current cell, and the edit button goes off.
void TeachingScreen::ViewerCellClicked(int currentRow, int currentColumn) {
    Crow = currentRow;
    Ccolumn = currentColumn;
    u_->viewerEditBtn->setEnabled(currentColumn >= 0 &&
                                  TeachingLogic::editableColumn(currentColumn));
}

void TeachingScreen::ViewerEditBtnClicked() {
    QTableWidget* t = u_->tchFileTblWgt_View;
    const QList<QTableWidgetItem*> selected = t->selectedItems();
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (selected.isEmpty() || !td)
        return;
    const int column = selected.first()->column();
    // Arms one save: the entry's change to the cell triggers ViewerCellSaved, which uses the flag
    // up. Every entry opened below must therefore be finished when its call returns, because the
    // flag is cleared at the end.
    w_.changeJustOneTime = 1;
    w_.touch->obj_target = t;
    TouchRouter::Hooks none;
    const TouchRouter::Hooks& hooks = w_.touch ? w_.touch->hooks : none;
    const auto exec = [](QDialog* d) {
        if (d)
            d->exec();
    };
    // The column decides the kind of entry: number pad for real values, keyboard for column 2, and
    // separate dialogs for 11, 12 and, with auxiliary axes, 25. Any other column opens nothing.
    if (TeachingLogic::realColumn(column, td->use_aux())) {
        if (w_.keypad)
            w_.keypad->run(t, KeyPad::kCentre);
    } else if (column == 2) {
        if (w_.keyboardQline)
            w_.keyboardQline->run(t);
    } else if (column == 11) {
        // A handler that has been set takes precedence over the plain dialog, here and for the two
        // columns below.
        hooks.posture ? hooks.posture() : exec(w_.posture_ui);
    } else if (column == 12) {
        hooks.crossover ? hooks.crossover() : exec(w_.cc_ui);
    } else if (column == 25 && td->use_aux()) {
        hooks.rbcoord ? hooks.rbcoord() : exec(w_.rbcoord_ui);
    }
    // An entry closed without a change must not turn a later, unrelated cell change into
    // a save.
    w_.changeJustOneTime = 0;
}

// Stores one edited cell. Changes that come while the flag is not armed are ignored.
void TeachingScreen::ViewerCellSaved(int, int) {
    if (w_.changeJustOneTime != 1)
        return;
    // Cleared before anything else, so that a further change during the save cannot start a second
    // one.
    w_.changeJustOneTime = 0;
    QTableWidget* t = u_->tchFileTblWgt_View;
    const QList<QTableWidgetItem*> selected = t->selectedItems();
    const std::shared_ptr<tempTeachData> td = w_.td();
    if (selected.isEmpty() || !td)
        return;
    // The table allows a single selected cell, so the first is the edited one.
    QTableWidgetItem* cell = selected.first();
    const int column = cell->column();
    QTableWidgetItem* first = t->item(cell->row(), 0);
    if (!first)
        return;
    bool known = false;
    // The record number stands on the row's first cell, whichever column was edited. A cell
    // without it fails the conversion, and nothing is stored rather than something under row 0.
    const int record = first->data(kRecordRole).toInt(&known);
    if (!known)
        return;
    const ViewerOutcome o = logic_.ViewerCellSaved(*td, column, record, cell->text());
    if (!o.saved)
        return;
    // The corrections below change cells too and would send cellChanged again.
    const QSignalBlocker quiet(t);
    // Brings the typed text into the table's form, 1.5 becoming 1.500. Text that gives no value is
    // left as it is.
    if (TeachingLogic::realColumn(column, td->use_aux()))
        if (const auto v = TeachingLogic::viewerValue(column, cell->text(), td->use_aux()))
            cell->setText(fixed3(*v));
    // The row is asked for again, because with sorting on a changed cell can have moved its row.
    if (QTableWidgetItem* date = t->item(cell->row(), 4))
        date->setText(o.dateTime);
}

// ---- TeachingView

void TeachingScreen::showLoading() {
    w_.showPage(Page::loadingPage);
    // Lets the page be painted before the caller goes on with work that blocks the event loop.
    // Waiting input is delivered as well, so other slots may run inside this call.
    QCoreApplication::processEvents();
}

void TeachingScreen::message(const QString& title, const QString& text) {
    if (w_.MsgBox)
        w_.MsgBox->Popup_MsgBox(title, text);
}

// Uses the box made in Teaching_init, so it cannot be called earlier. It blocks until the operator
// closes the box.
void TeachingScreen::fileMessage(const QString& text) {
    MsgBoxFile->setIcon(QMessageBox::Critical);
    MsgBoxFile->setWindowTitle(QStringLiteral("Message"));
    MsgBoxFile->setText(text);
    if (QScreen* screen = w_.screen()) {
        const QRect area = screen->geometry();
        // The size depends on the new text, so it is settled before the centre is computed. On a
        // 1024 by 600 screen at the origin, a box of 400 by 200 has its corner at 511 - 199 = 312
        // and 299 - 99 = 200.
        MsgBoxFile->adjustSize();
        MsgBoxFile->move(area.center() - MsgBoxFile->rect().center());
    }
    MsgBoxFile->exec();
}

void TeachingScreen::errorBox(const QString& title, const QString& text) {
    QMessageBox::about(w_.MsgBoxS, shown(title), shown(text));
}

// Without a message box the answer is no, so nothing that needs consent goes ahead unasked.
bool TeachingScreen::ask(const QString& title, const QString& text) {
    return w_.MsgBox && w_.MsgBox->Popup_MsgBox_Choice(title, text) == QMessageBox::Yes;
}

bool TeachingScreen::askChanges(const QString& title, const QString& text,
                                const std::vector<ChangeRow>& changes) {
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    return pendant::askChanges(&w_, title, text, changes);
}

// Returns true only when Retry was pressed; OK and any other way of closing the box count as
// giving up.
bool TeachingScreen::storeFailed(const QString& file, const QString& error) {
    pendant::MsgBox box(&w_);
    box.setObjectName(QStringLiteral("storeFailedBox"));
    box.setWindowTitle(shown(QT_TRANSLATE_NOOP("pendant", "Not stored")));
    // Both values go in with one arg call, which fills the places in a single pass. With two calls
    // in a row, a %2 inside the file name would be taken for the place of the error text.
    box.setText(shown(QT_TRANSLATE_NOOP("pendant",
                                        "The teach file %1 was not stored on the controller:\n%2\n"
                                        "The change is kept on the pendant."))
                    .arg(file, error));
    QPushButton* retry =
        box.addButton(shown(QT_TRANSLATE_NOOP("pendant", "&Retry")), QMessageBox::AcceptRole);
    box.addButton(shown(QT_TRANSLATE_NOOP("pendant", "&OK")), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == retry;
}

// The entry is set first and then saved with the same text and time. Without a history object the
// entry is dropped silently.
void TeachingScreen::history(const QString& entry, const QString& time) {
    if (w_.history) {
        w_.history->set_historyFile(entry, time);
        w_.history->save_historyFile(entry, time);
    }
}

}  // namespace pendant
