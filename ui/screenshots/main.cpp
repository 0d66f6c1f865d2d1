// Renders every page of the main window and every dialog form to PNG files, offscreen, from
// the installation tree: pendant-screenshots WORK_FOLDER OUT_FOLDER.
// Nothing talks to a controller: the command channel is only marked open so that the window
// builds.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <cstdio>
#include <functional>

#include "app/base/Log.h"
#include "motion/MotionState.h"
#include "ui/LookState.h"
#include "ui/MainWindow.h"
#include "ui/MsgBox.h"
#include "ui/Style_sheet.h"
#include "ui/forms/FormContract.h"
#include "ui/forms/FormLoader.h"

using namespace pendant;

namespace {

QString out;
int failures = 0;

void save(QWidget* widget, const QString& name) {
    QApplication::processEvents();
    const QString path = QDir(out).filePath(name + ".png");
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

void loadFonts() {
    const QDir fonts(QStringLiteral("../Font"));
    for (const QString& f : fonts.entryList({"*.ttf", "*.otf", "*.ttc"}, QDir::Files))
        if (QFontDatabase::addApplicationFont(fonts.filePath(f)) < 0)
            std::fprintf(stderr, "cannot load font %s\n", qPrintable(f));
}

void renderWindow() {
    MainWindow w;
    if (!w.constructionError().isEmpty()) {
        std::fprintf(stderr, "main window: %s\n", qPrintable(w.constructionError()));
        ++failures;
        if (!w.ui.pageList)
            return;
    }
    w.show();
    w.statusLbl->setText(QStringLiteral("Ready"));
    w.controllerStatusLbl->setText(QStringLiteral("TCH"));
    save(&w, QStringLiteral("home"));

    // The teaching entry as an operator sees it after logging in.
    lookState().login_check = 1;
    w.ui.actionTeaching->setEnabled(true);
    w.Action_teaching();
    save(&w, QStringLiteral("teaching"));
    if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tchTabWidget"))) {
        for (int i = 1; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            save(&w, QStringLiteral("teaching_tab_") + tabs->widget(i)->objectName());
        }
        tabs->setCurrentIndex(0);
    }
    w.ui.tchPosBox->setCurrentWidget(w.ui.tchFilePage);
    save(&w, QStringLiteral("teaching_file"));
    w.ui.tchPosBox->setCurrentWidget(w.ui.tchPosPage);
    save(&w, QStringLiteral("teaching_positions"));

    w.Action_IOPage();
    save(&w, QStringLiteral("io"));
    if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("IOTabWidget")))
        for (int i = 1; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            save(&w, QStringLiteral("io_tab_%1").arg(i));
        }

    w.check_jog_view = QStringLiteral("jog");
    w.Action_viewerPage();
    save(&w, QStringLiteral("loading"));
    w.set_style->MoveStart();
    save(&w, QStringLiteral("viewer"));

    w.Action_setting();
    save(&w, QStringLiteral("settings"));

    lookState().login_check = 0;
    w.ui.pageList->setCurrentWidget(w.ui.loginPage);
    save(&w, QStringLiteral("login_page"));
    w.ui.pageList->setCurrentWidget(w.ui.errorPage);
    save(&w, QStringLiteral("error_page"));

    // Message boxes in their places over the home page.
    w.Action_home();
    w.MsgBox->setWindowTitle(QStringLiteral("Version Error!"));
    w.MsgBox->setText(QStringLiteral("Doesn't support this Robot type"));
    w.MsgBox->show();
    save(w.MsgBox, QStringLiteral("msgbox_shared"));
    w.MsgBox->hide();
    QMessageBox choice(&w);
    choice.setWindowFlags(MsgBox::kFlags);
    choice.setStyleSheet(MsgBox::styleSheetFor(MsgBox::kCallGeometry.height()));
    choice.setText(QStringLiteral("Do you want to set the time?"));
    choice.addButton(QStringLiteral("&YES"), QMessageBox::YesRole);
    choice.addButton(QStringLiteral("&NO"), QMessageBox::NoRole);
    choice.setMinimumSize(MsgBox::kCallGeometry.size());
    choice.show();
    save(&choice, QStringLiteral("msgbox_choice"));
    choice.hide();

    for (QDialog* d : {w.tool_ui, w.cc_ui, w.posture_ui, w.rbcoord_ui})
        if (d) {
            d->show();
            save(d, QStringLiteral("dialog_") + d->objectName());
            d->hide();
        }
}

void renderDialogs() {
    const QStringList done = {"TP_9.ui", "setTool.ui", "setCrossoverCounter.ui",
                              "setPosture.ui", "setRbcoord.ui"};
    for (const forms::FormContract& c : forms::formContracts()) {
        if (done.contains(c.file))
            continue;
        try {
            QWidget* form = forms::loadForm(c.file);
            form->show();
            QString name = c.file;
            name.chop(3);
            save(form, QStringLiteral("form_") + name);
            if (c.file == QLatin1String("Help.ui"))
                if (auto* pages = form->findChild<QStackedWidget*>(QStringLiteral("helpPageList")))
                    for (int i = 1; i < pages->count(); ++i) {
                        pages->setCurrentIndex(i);
                        save(form, QStringLiteral("form_Help_%1").arg(i + 1));
                    }
            delete form;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ++failures;
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pendant-screenshots WORK_FOLDER OUT_FOLDER\n");
        return 2;
    }
    out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(out);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "no working folder %s\n", argv[1]);
        return 2;
    }
    initLog(QDir(out).filePath(QStringLiteral("Infolog")).toStdString(), false);
    loadFonts();
    motionState().rb_opened = true;
    renderWindow();
    renderDialogs();
    return failures == 0 ? 0 : 1;
}
