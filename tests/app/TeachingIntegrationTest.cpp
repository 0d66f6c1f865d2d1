// Teaching a point end to end against the virtual controller, through the main window's
// real widgets, keypad and keyboard, with the state poller feeding the working set: list the
// programs, open "pick", choose a position, move the robot, Replace, and read the stored
// file back over FTP.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/StatePoller.h"
#include "app/WindowView.h"
#include "controller/Robot.h"
#include "controller/host/FtpClient.h"
#include "motion/MotionState.h"
#include "teach/TeachJson.h"
#include "teach/transfer/Transfer.h"
#include "tests/support/VirtualController.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/GuiTest.h"
#include "ui/forms/FormLoader.h"
#include "ui/home/LookState.h"
#include "ui/kit/KeyPad.h"
#include "ui/kit/Keyboards.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace test {
// In a file of its own: the working set's header and the channel's clash on names.
double workingSetPosition(MainWindow& window, int entry);
}  // namespace test
namespace {

using test::waitFor;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The records of a teach document by display name.
std::map<std::string, Json> byName(const Json& doc) {
    std::map<std::string, Json> out;
    for (const Json& r : doc["teach_data"]) {
        std::string name = r["PositionName"].get<std::string>();
        if (r["Array"].is_number_integer() && r["Array"] != -1)
            name += " [" + std::to_string(r["Array"].get<long long>()) + "]";
        out[name] = r;
    }
    return out;
}

bool sameValue(const Json& a, const Json& b) {
    if (a.is_number_float() && b.is_number_float() && std::isnan(a.get<double>()))
        return std::isnan(b.get<double>());
    return a == b;
}

// With PENDANT_SHOTS=FOLDER the test also saves what the operator sees (the README's
// pictures): the window, with a modal dialog drawn where it stands.
void shot(QWidget* window, QWidget* dialog, const char* name) {
    const char* folder = std::getenv("PENDANT_SHOTS");
    if (!folder)
        return;
    QPixmap all = window->grab();
    if (dialog) {
        QPainter p(&all);
        p.drawPixmap(dialog->geometry().topLeft() - window->geometry().topLeft(), dialog->grab());
    }
    all.save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// On the virtual controller's own servers and on OpenSSH and vsftpd (as root).
class TeachingIntegration : public ::testing::TestWithParam<test::HostServers> {
  protected:
    void SetUp() override {
        PENDANT_NEED_SERVERS(GetParam());
        vcp =
            std::make_unique<test::VirtualController>(test::VirtualControllerConfig{}, GetParam());
        test::app();
        // A working folder of its own (local teach copies land there), with the staged
        // forms, images and fonts beside it.
        const QString stage = QString::fromUtf8(std::getenv("PENDANT_STAGE_DIR"));
        const QString r = root.path();
        QDir(r).mkpath("exeFiles");
        for (const char* d : {"_uiFiles", "image", "Font", "translations"})
            QFile::link(stage + "/" + d, r + "/" + d);
        QFile::copy(stage + "/exeFiles/org", r + "/exeFiles/org");
        ASSERT_TRUE(QDir::setCurrent(r + "/exeFiles"));
        setSettings(vcp->settings());
        auto rb = std::make_shared<Robot>();
        ASSERT_TRUE(rb->open());
        motionState().setRb(rb);
        motionState().rb_opened = true;
    }
    void TearDown() override { motionState().setRb(nullptr); }

    QTemporaryDir root;
    std::unique_ptr<test::VirtualController> vcp;
};

TEST_P(TeachingIntegration, TeachAPointAndStoreIt) {
    test::VirtualController& vc = *vcp;
    const QString home = vc.homeFolder();
    const std::string clock = "2026-12-18 21:00:00";
    // The demo's own backups are no part of this history.
    std::filesystem::remove_all(vc.controllerPath(home + "/backup_teachdata").toStdString());
    // Neither teach nor auto: the first status opens no login dialog; the test goes to the
    // teaching page itself.
    vc.set({{"key_switch", 1}});
    auto* w = new MainWindow(nullptr, [&] {
        TransferOptions o;
        o.clock = [clock] { return clock; };
        o.preprocessorWait = o.storeWait = std::chrono::milliseconds(0);
        return std::make_unique<Teaching_data>(vc.settings(), o);
    });
    ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
    ASSERT_TRUE(w->TeachData);
    auto* view = new WindowView(w);
    PollerIo io;
    Teaching_data* transfer = w->TeachData.get();
    io.fetch = [transfer](const std::string& remote, const std::string& local) {
        transfer->ftp().retrieve(remote, local);
    };
    io.localFolder = root.path().toStdString();
    auto* poller = new KORU(*view, io);  // outlives its detached thread on purpose
    poller->connect();
    poller->start();
    w->show();
    QWidget* t = w->ui.teachingPage;
    using forms::child;

    // The program list.
    w->Action_teaching();
    child<QRadioButton>(t, "tchAdvanceModeBtn")->click();
    child<QPushButton>(t, "tchFileSelectBtn")->click();
    auto* tree = child<QTreeWidget>(t, "treeWidget");
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(1);
    EXPECT_TRUE(child<QRadioButton>(t, "tchAdvanceModeBtn")->isChecked());
    ASSERT_GT(tree->topLevelItemCount(), 0);
    for (const char* p : {"pick", "palette", "legacy", "too_big"})
        EXPECT_TRUE(names.contains(p)) << p << " in " << names.join(",").toStdString();

    // Open "pick".
    const auto found = tree->findItems("pick", Qt::MatchExactly, 1);
    ASSERT_EQ(found.size(), 1);
    tree->setCurrentItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.first()).center());
    auto* open = child<QPushButton>(t, "tchNameEditBtn");
    ASSERT_TRUE(open->isEnabled());
    const std::string before = slurp(vc.controllerPath(home + "/pick").toStdString());
    open->click();
    auto* posBox = child<QStackedWidget>(t, "tchPosBox");
    ASSERT_TRUE(waitFor([&] {
        return w->ui.pageList->currentWidget() == t &&
               posBox->currentWidget()->objectName() == "tchFilePage";
    }));

    shot(w, nullptr, "teaching-file");

    // Choose P_PICK [2].
    auto* table = child<QTableWidget>(t, "tchFileTblWgt");
    const auto rows = table->findItems("P_PICK [2]", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(rows.first()).center());
    child<QPushButton>(t, "tchPosEditBtn")->click();
    EXPECT_EQ(posBox->currentWidget()->objectName(), "tchReplacePage");
    auto* posName = child<QLineEdit>(t, "tchFilePosName");
    EXPECT_EQ(posName->text(), "P_PICK [2]");

    // A target field through the real keypad marks the position modified.
    auto* x = child<QLineEdit>(t, "Tch_Target_X");
    test::ModalDriver keypad([&](QWidget* m) {
        if (m != w->keypad->dialog())
            return false;
        for (const char* k : {"clear_pushButton", "num_pushButton_4", "num_pushButton_2",
                              "dot_pushButton", "num_pushButton_5"})
            child<QPushButton>(m, k)->click();
        shot(w, m, "teaching-keypad");
        child<QPushButton>(m, "enter_pushButton")->click();
        return true;
    });
    QTest::mousePress(x, Qt::LeftButton);
    QTest::mouseRelease(x, Qt::LeftButton);
    EXPECT_EQ(x->text(), "42.5");
    EXPECT_EQ(posName->text(), "P_PICK [2]*");

    // The robot moves; the poller brings its position into the working set.
    vc.set({{"joints", QJsonArray{12.5, 75.0, 10.0, 3.0, 20.0, -4.0, 0.0, 0.0}}});
    ASSERT_TRUE(waitFor([&] {
        return test::workingSetPosition(*w, 8) == 12.5 && test::workingSetPosition(*w, 13) == -4.0;
    }));
    std::array<double, 21> now{};
    for (int i = 0; i < 21; ++i)
        now[std::size_t(i)] = test::workingSetPosition(*w, i);

    // Replace: YES.
    test::ModalDriver yes([&](QWidget* m) {
        if (QAbstractButton* b = test::boxButton(m, "&YES")) {
            b->click();
            return true;
        }
        return false;
    });
    child<QPushButton>(t, "tchPosReplaceBtn")->click();
    EXPECT_TRUE(yes.done());
    EXPECT_EQ(posName->text(), "P_PICK [2]");
    shot(w, nullptr, "teaching-replaced");
    EXPECT_EQ(child<QLabel>(t, "tchStoreResultLbl")->text(),
              "P_PICK [2] stored in pick\nbackup: pick_20261218_210000");
    EXPECT_EQ(x->text(), QString::asprintf("%0.3f", now[0]));

    // Read back over FTP: the record holds the new position, the backup exists, every other
    // record keeps its values.
    const std::string back = root.path().toStdString() + "/pick.back";
    FtpClient ftp(FtpEndpoint::user(vc.settings()));
    ftp.connect(home.toStdString());
    ftp.retrieve("pick", back);
    auto was = byName(parseTeachJson(before));
    auto stored = byName(parseTeachJson(slurp(back)));
    ASSERT_EQ(stored.size(), was.size());
    const Json& r = stored.at("P_PICK [2]");
    const char* const members[] = {"PosX", "PosY", "PosZ", "PosRz", "PosRy", "PosRx"};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(r[members[i]].get<double>(), now[std::size_t(i)]) << members[i];
    EXPECT_EQ(r["PosPosture"], static_cast<long long>(now[6]));
    EXPECT_EQ(r["PosMulti"], static_cast<long long>(now[7]));
    for (int j = 1; j <= 6; ++j)
        EXPECT_DOUBLE_EQ(r["Jnt" + std::to_string(j)].get<double>(), now[std::size_t(7 + j)]);
    EXPECT_EQ(r["ToolNo"], 0);
    EXPECT_NE(r["DateTime"], was.at("P_PICK [2]")["DateTime"]);
    for (const auto& [name, rec] : was) {
        if (name == "P_PICK [2]")
            continue;
        for (const auto& [key, value] : rec.items())
            if (!(key == "DateTime" && rec["Replace"] != 0)) {
                EXPECT_TRUE(sameValue(stored.at(name)[key], value)) << name << "." << key;
            }
    }
    EXPECT_TRUE(QFile::exists(vc.controllerPath(home + "/backup_teachdata/pick_20261218_210000")));
    EXPECT_EQ(
        slurp(vc.controllerPath(home + "/backup_teachdata/pick_20261218_210000").toStdString()),
        before);

    // The viewer: a Korean description through the real single-line keyboard.
    const QString korean = QString::fromUtf8("\xec\xb6\x9c\xea\xb5\xac");  // 출구
    w->Action_viewerPage();
    auto* viewer = child<QTableWidget>(w->ui.viewerPage, "tchFileTblWgt_View");
    ASSERT_TRUE(waitFor([&] { return w->ui.pageList->currentWidget() == w->ui.viewerPage; }));
    const auto drop = viewer->findItems("P_DROP", Qt::MatchExactly);
    ASSERT_EQ(drop.size(), 1);
    viewer->setCurrentCell(drop.first()->row(), 2);
    auto* edit = child<QPushButton>(w->ui.viewerPage, "viewerEditBtn");
    ASSERT_TRUE(edit->isEnabled());
    test::ModalDriver keyboard([&](QWidget* m) {
        if (m != w->keyboardQline->dialog())
            return false;
        w->keyboardQline->keyboard_qline()->clear();
        // 출 takes ㄺ as its final until the vowel moves ㄱ on to 구.
        for (const char* k : {"lang", "c", "n", "f", "r", "n", "lang", "space", "caps", "a"})
            w->keyboardQline->key(k)->click();
        w->keyboardQline->key("enter")->click();
        return true;
    });
    edit->click();
    EXPECT_TRUE(keyboard.done());
    ftp.retrieve("pick", back);
    stored = byName(parseTeachJson(slurp(back)));
    EXPECT_EQ(stored.at("P_DROP")["Description"].get<std::string>(), (korean + " A").toStdString());

    // The program's history: the two stores, newest first; the oldest backup against the
    // current file; P_PICK [2] across the backups; and the oldest put back whole, itself a
    // store with a backup of what it replaced.
    const std::string afterViewer = slurp(vc.controllerPath(home + "/pick").toStdString());
    LookState& look = lookState();
    look.Authority = QStringLiteral("USER");
    look.login_check = 1;
    w->Action_teaching();
    child<QPushButton>(t, "tchPosSelectBtn")->click();
    const auto pick2 = table->findItems("P_PICK [2]", Qt::MatchExactly);
    ASSERT_EQ(pick2.size(), 1);
    table->setCurrentItem(pick2.first());
    QStringList backups, changes, versions;
    int questions = 0;
    const auto texts = [](QTableWidget* tbl, int row) {
        QStringList cells;
        for (int c = 0; c < tbl->columnCount(); ++c)
            cells << (tbl->item(row, c) ? tbl->item(row, c)->text() : QString());
        return cells.join('|');
    };
    int stage = 0;
    test::ModalDriver history([&](QWidget* m) {
        if (m->objectName() == "changeQuestionDialog") {
            ++questions;
            QTimer::singleShot(0, test::boxButton(m, "&YES"), &QAbstractButton::click);
            return false;
        }
        if (m->objectName() != "teachHistoryDialog")
            return false;
        auto* list = child<QTableWidget>(m, "histBackupTbl");
        auto* diff = child<QTableWidget>(m, "histDiffTbl");
        const auto chooseRecord = [diff](const char* name) {
            const auto rec = diff->findItems(name, Qt::MatchExactly);
            if (!rec.isEmpty())
                diff->setCurrentCell(rec.first()->row(), 0);
        };
        if (stage == 0) {
            for (int row = 0; row < list->rowCount(); ++row)
                backups << texts(list, row);
            list->setCurrentCell(list->rowCount() - 1, 0);
            for (int row = 0; row < diff->rowCount(); ++row)
                changes << texts(diff, row);
            chooseRecord("P_PICK [2]");
            child<QPushButton>(m, "histPointBtn")->click();
            auto* point = child<QTableWidget>(m, "histPointTbl");
            for (int row = 0; row < point->rowCount(); ++row)
                versions << texts(point, row);
            child<QPushButton>(m, "histChangesBtn")->click();
            shot(w, m, "teaching-history");
            // First P_DROP alone, as it was before the viewer's store.
            list->setCurrentCell(0, 0);
            chooseRecord("P_DROP");
            stage = 1;
            QTimer::singleShot(0, child<QPushButton>(m, "histRestoreRecordBtn"),
                               &QPushButton::click);
        } else if (stage == 1 && questions == 1 && list->rowCount() == 3) {
            // Then the whole oldest backup.
            list->setCurrentCell(list->rowCount() - 1, 0);
            stage = 2;
            QTimer::singleShot(0, child<QPushButton>(m, "histRestoreBtn"), &QPushButton::click);
        } else if (stage == 2 && questions == 2 && list->rowCount() == 4) {
            child<QPushButton>(m, "histCloseBtn")->click();
            return true;
        }
        return false;
    });
    child<QPushButton>(t, "tchHistoryBtn")->click();
    EXPECT_TRUE(history.done());
    ASSERT_EQ(backups.size(), 2) << backups.join("\n").toStdString();
    EXPECT_TRUE(backups[0].startsWith("2026-12-18 21:00:01|")) << backups[0].toStdString();
    EXPECT_TRUE(backups[1].startsWith("2026-12-18 21:00:00|")) << backups[1].toStdString();
    const Json& oldPick = was.at("P_PICK [2]");
    const QString xRow = QStringLiteral("PosX|%1|%2")
                             .arg(oldPick["PosX"].get<double>(), 0, 'f', 3)
                             .arg(now[0], 0, 'f', 3);
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [&](const QString& c) { return c.endsWith(xRow); }))
        << xRow.toStdString() << " in\n"
        << changes.join('\n').toStdString();
    const QString dropRow = "|Description|" +
                            QString::fromStdString(was.at("P_DROP")["Description"]) + "|" + korean +
                            " A";
    EXPECT_TRUE(changes.contains("P_DROP|changed" + dropRow)) << changes.join('\n').toStdString();
    ASSERT_EQ(versions.size(), 3) << "now and the two backups";
    EXPECT_TRUE(versions[0].startsWith("now|")) << versions[0].toStdString();
    EXPECT_EQ(questions, 2);
    // P_DROP put back alone: a store whose backup is the file after the viewer's edit.
    const std::string afterPoint =
        slurp(vc.controllerPath(home + "/backup_teachdata/pick_20261218_210003").toStdString());
    EXPECT_EQ(
        slurp(vc.controllerPath(home + "/backup_teachdata/pick_20261218_210002").toStdString()),
        afterViewer);
    EXPECT_EQ(byName(parseTeachJson(afterPoint)).at("P_DROP")["Description"],
              was.at("P_DROP")["Description"]);
    EXPECT_EQ(byName(parseTeachJson(afterPoint)).at("P_PICK [2]")["PosX"],
              byName(parseTeachJson(afterViewer)).at("P_PICK [2]")["PosX"])
        << "the other records stay";
    // The whole oldest backup: the controller's file is that backup again, byte for byte;
    // what it replaced has a backup of its own; the local copy and the working set follow.
    EXPECT_EQ(slurp(vc.controllerPath(home + "/pick").toStdString()), before);
    EXPECT_EQ(slurp("pick"), before);
    const auto shownPick = table->findItems("P_PICK [2]", Qt::MatchExactly);
    ASSERT_EQ(shownPick.size(), 1);
    EXPECT_DOUBLE_EQ(table->item(shownPick.first()->row(), 5)->text().toDouble(),
                     oldPick["PosX"].get<double>());
    look.login_check = 0;
    poller->disconnect();
    EXPECT_TRUE(waitFor([poller] { return !poller->running(); }, 30));
    delete w;
}

INSTANTIATE_TEST_SUITE_P(Servers, TeachingIntegration,
                         ::testing::Values(test::HostServers::Python,
                                           test::HostServers::OpenSshVsftpd),
                         [](const auto& p) { return test::serversId(p.param); });

}  // namespace
}  // namespace pendant
