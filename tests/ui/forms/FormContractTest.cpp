// Every form of the staged installation holds to the contract the screens rely on, and the
// loader refuses a broken form naming the file and the object.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "ui/forms/FormContract.h"
#include "ui/forms/FormLoader.h"

using namespace pendant::forms;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must sit in the namespace
// of QString, which these macros open when Qt is built with one. It makes failed comparisons show
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

// The environment variable wins over the folder compiled in, so the same test binary can be
// pointed at another staged tree.
QString stagedForms() {
    const QString env = qEnvironmentVariable("PENDANT_STAGE_DIR");
    return (env.isEmpty() ? QStringLiteral(PENDANT_TEST_STAGE_DIR) : env) + "/_uiFiles";
}

// Forms and images of the staged tree, as the program sees them from its working folder.
void useStage() {
    // Both folders are settings that outlive a test, so tests that load forms or images call this
    // first instead of relying on what ran before.
    setFormDir(stagedForms());
    setImageDir(stagedForms() + "/../image");
}

class StagedForm : public ::testing::TestWithParam<QString> {
  protected:
    void SetUp() override { useStage(); }
};

TEST_P(StagedForm, HoldsToItsContract) {
    // The parameter comes from the contract table itself, so a null here means that the lookup and
    // the table disagree.
    const FormContract* c = formContract(GetParam());
    ASSERT_NE(c, nullptr);
    std::unique_ptr<QWidget> w;
    // Catching the error here turns a refused form into a test failure that carries the loader's
    // own message.
    try {
        w.reset(loadForm(c->file));
    } catch (const FormError& e) {
        FAIL() << e.what();
    }
    // Comparing the joined text with an empty string, rather than asking whether the list is
    // empty, makes a failure print every violation.
    EXPECT_EQ(contractViolations(w.get(), *c).join("\n").toStdString(), "");
}

// Makes every page on the way from the form's top to `w` the current one.
void reveal(QWidget* w) {
    // Climbs until the widget without a parent. Nested containers are handled on the way, since
    // each level whose parent is a stack switches that stack to the branch being climbed.
    for (QWidget* c = w; c && c->parentWidget(); c = c->parentWidget()) {
        if (auto stack = qobject_cast<QStackedWidget*>(c->parentWidget())) {
            // A QTabWidget keeps its pages in an internal QStackedWidget. Switching through the
            // tab widget keeps its tab bar in step with the page; switching the inner stack
            // directly would not be the public way.
            if (auto tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(c);
            else
                stack->setCurrentWidget(c);
        }
    }
    // Lets pending layout and show events run, so that the geometry read afterwards is that of the
    // revealed page.
    QCoreApplication::processEvents();
}

// Shown on the offscreen screen, every widget of the form lies inside its parent and fits
// the 1280 x 800 panel; buttons are finger sized and fields tall enough to read and touch.
TEST_P(StagedForm, FitsThePanelWithFingerSizedControls) {
    std::unique_ptr<QWidget> w(loadForm(GetParam()));
    w->show();
    QCoreApplication::processEvents();
    EXPECT_LE(w->width(), 1280);
    EXPECT_LE(w->height(), 800);
    // Grouping by parent means that each container is revealed once and all its children are
    // measured while it is showing.
    QMap<QWidget*, QList<QWidget*>> byParent;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        // Pages take their container's size; the two frames reveal their steps by height.
        if (name.isEmpty() || name.startsWith("qt_") ||
            qobject_cast<QStackedWidget*>(c->parentWidget()))
            continue;
        const QString parentName = c->parentWidget()->objectName();
        if (parentName == "settingFrame_2" || parentName == "frame")
            continue;
        byParent[c->parentWidget()] << c;
    }
    for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
        reveal(it.key());
        for (QWidget* c : it.value()) {
            const std::string name = c->objectName().toStdString();
            // One pixel of overhang is tolerated on each side: in a 100 x 50 parent a child may
            // cover x from -1 to 100 and y from -1 to 50.
            EXPECT_TRUE(it.key()->rect().adjusted(-1, -1, 1, 1).contains(c->geometry()))
                << name << " sticks out of " << it.key()->objectName().toStdString() << " "
                << it.key()->width() << "x" << it.key()->height();
            if (qobject_cast<QPushButton*>(c)) {
                EXPECT_GE(c->height(), 40) << name;
                EXPECT_GE(c->width(), 50) << name;
            } else if (qobject_cast<QLineEdit*>(c)) {
                EXPECT_GE(c->height(), 34) << name;
            }
        }
    }
}

QStringList allFiles() {
    QStringList files;
    for (const FormContract& c : formContracts())
        files << c.file;
    return files;
}

INSTANTIATE_TEST_SUITE_P(AllForms, StagedForm, ::testing::ValuesIn(allFiles()),
                         [](const ::testing::TestParamInfo<QString>& p) {
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so TP_9.ui becomes TP_9_ui. The copy is needed because
                             // replace() edits in place and the parameter is const.
                             return QString(p.param).replace('.', '_').toStdString();
                         });

TEST(FormSet, StagedFormsAreExactlyTheContractedOnes) {
    const QStringList staged = QDir(stagedForms()).entryList({"*.ui"}, QDir::Files, QDir::Name);
    QStringList contracted = allFiles();
    contracted.sort();
    EXPECT_EQ(staged, contracted);
    EXPECT_EQ(contracted.size(), 18);
}

// Ranges are numeric and include both ends, so 9..10 gives x9 and x10. With several groups the
// leftmost varies slowest: J1 is paired with F and 0 before J2 begins.
TEST(ExpandNames, RangesAndLists) {
    struct Case {
        const char* pattern;
        QStringList names;
    } cases[] = {
        {"plain", {"plain"}},
        {"DO{1..3}Btn", {"DO1Btn", "DO2Btn", "DO3Btn"}},
        {"J{1,2}_{F,0}", {"J1_F", "J1_0", "J2_F", "J2_0"}},
        {"x{9..10}", {"x9", "x10"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandNames(c.pattern), c.names) << c.pattern;
}

TEST(FormContract, CountsTheScreensRelyOn) {
    auto count = [](const char* file, const char* prefix) {
        int n = 0;
        for (const RequiredObject& o : formContract(file)->objects)
            n += o.name.startsWith(prefix);
        return n;
    };
    EXPECT_EQ(count("TP_9.ui", "tchOutBtn_") + count("TP_9.ui", "tchAOutBtn_"), 36);
    int jog = 0;
    for (const RequiredObject& o : formContract("TP_9.ui")->objects)
        jog +=
            o.name.startsWith("tch") && (o.name.contains("HighBtn") || o.name.contains("LowBtn"));
    EXPECT_EQ(jog, 36);  // X, Y, Z, Rz, Ry, Rx, J1..J8, Aux1..Aux4, plus and minus
    EXPECT_EQ(count("setCrossoverCounter.ui", "J"), 18);
    EXPECT_EQ(count("Help.ui", "userGuidePage"), 24);
    EXPECT_EQ(count("keyboard.ui", "keyboard_pushButton_"), 45);  // with the language key
}

// Broken copies of small forms in a scratch folder.
class BrokenForm : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The order matters: useStage() sets both folders, and only then is the form folder moved
        // to the scratch one. Images therefore still come from the staged tree, and a case fails
        // only for the fault planted in it.
        useStage();
        setFormDir(dir.path());
    }
    // Puts the form folder back, since the scratch folder is deleted with the fixture while the
    // setting remains.
    void TearDown() override { useStage(); }
    // Gives an empty string when the file cannot be read; the checks made before each edit then
    // stop the test.
    static QString original(const QString& file) {
        QFile in(stagedForms() + "/" + file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }
    void write(const QString& file, const QString& content) {
        QFile out(dir.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content.toUtf8());
    }
    // Returns the loader's message, or "loaded" when no FormError came. That word matches none of
    // the texts the tests search for, so a broken form that is accepted fails them.
    static std::string errorOf(const QString& file) {
        try {
            delete loadForm(file);
        } catch (const FormError& e) {
            return e.what();
        }
        return "loaded";
    }
    QTemporaryDir dir;
};

// Each case plants one fault in a fresh copy of a form by replacing text, then expects the message
// to hold both the file name and the fault.
TEST_F(BrokenForm, NamesTheFault) {
    struct Case {
        const char* what;
        const char* file;
        QString from, to;
        const char* expected;
    } cases[] = {
        {"missing object", "setRbcoord.ui", "\"Sel_Rbcoord_3\"", "\"Sel_Rbcoord_X\"",
         "object Sel_Rbcoord_3: missing Sel_Rbcoord_3"},
        {"wrong class", "setRbcoord.ui", "class=\"QPushButton\" name=\"CancelBtn\"",
         "class=\"QLabel\" name=\"CancelBtn\"", "CancelBtn is a QLabel, not a QPushButton"},
        {"not a form", "setRbcoord.ui", "<ui", "<garbage", "cannot be loaded"},
        {"missing image", "setRbcoord.ui", "QRadiobutton_checked.png", "QRadiobutton_nosuch.png",
         "image ../image/QRadioButton/QRadiobutton_nosuch.png cannot be loaded"},
        // the loader has no Designer plugins: such a widget would come out as a bare QWidget
        {"plugin widget", "setRbcoord.ui", "class=\"QPushButton\" name=\"CancelBtn\"",
         "class=\"QQuickWidget\" name=\"CancelBtn\"",
         "object CancelBtn: CancelBtn is a QQuickWidget, which needs a widget plugin"},
        // J3_F's one checkable property, made false
        {"not checkable", "setCrossoverCounter.ui", "", "", "J3_F is not checkable"},
    };
    for (const Case& c : cases) {
        QString broken = original(c.file);
        // An empty `from` marks the case that plain replacement cannot express: the true value to
        // change is the first one after J3_F, while the same text may occur elsewhere.
        if (c.from.isEmpty()) {
            const int at = broken.indexOf("<bool>true</bool>", broken.indexOf("name=\"J3_F\""));
            ASSERT_GT(at, 0) << c.what;
            // 17 is the length of "<bool>true</bool>": 6 for the opening tag, 4 for the word and 7
            // for the closing tag.
            broken.replace(at, 17, "<bool>false</bool>");
        } else {
            // Without this check a form whose text had changed would be written unbroken, and the
            // case would fail for a misleading reason.
            ASSERT_TRUE(broken.contains(c.from)) << c.what;
            broken.replace(c.from, c.to);
        }
        write(c.file, broken);
        const std::string err = errorOf(c.file);
        EXPECT_NE(err.find(c.file), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
        QFile::remove(dir.filePath(c.file));
    }
}

TEST_F(BrokenForm, MissingOrUnknownFileIsNamed) {
    // Neither file exists in the scratch folder. The different messages show that a missing
    // contract is reported ahead of a missing file.
    EXPECT_NE(errorOf("setRbcoord.ui").find("setRbcoord.ui: cannot be opened"), std::string::npos);
    EXPECT_NE(errorOf("nosuch.ui").find("nosuch.ui: no contract"), std::string::npos);
}

TEST(FormLookup, TypedChildOrErrorNamingFormAndObject) {
    useStage();
    std::unique_ptr<QWidget> w(loadForm("setPosture.ui"));
    EXPECT_EQ(child<QPushButton>(w.get(), "Sel_Posture_5")->objectName(), "Sel_Posture_5");
    // Two ways to fail: the first name is absent, while the second exists as a push button and is
    // asked for as a label. Both must raise the same error type with the object's name.
    for (const char* name : {"Sel_Posture_8", "Sel_Posture_5"}) {
        try {
            if (QString(name) == "Sel_Posture_5")
                child<QLabel>(w.get(), name);
            else
                child<QPushButton>(w.get(), name);
            ADD_FAILURE() << name << " found";
        } catch (const FormError& e) {
            EXPECT_EQ(e.object(), name);
            EXPECT_TRUE(e.file().endsWith("setPosture.ui")) << e.what();
        }
    }
}

TEST(FormContract, PageOrderIsChecked) {
    useStage();
    std::unique_ptr<QWidget> w(loadForm("Help.ui"));
    // Works on a copy, so the shared contract that other tests read keeps its order.
    FormContract swapped = *formContract("Help.ui");
    swapped.orders.front().pages.swapItemsAt(0, 1);
    const QStringList faults = contractViolations(w.get(), swapped);
    // Swapping pages 0 and 1 puts two positions out of place, yet one fault is expected: the first
    // mismatch, at page 0, stands for the whole list.
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.front().contains("helpPageList page 0")) << faults.front().toStdString();
}

TEST(FormImages, CodeSetImagesAreCheckedToo) {
    useStage();
    // The path comes back as it was passed in, not as the resolved location in the staged tree.
    EXPECT_EQ(requireImage("../image/XYZ/Xp.png"), "../image/XYZ/Xp.png");
    try {
        requireImage("../image/XYZ/nosuch.png");
        ADD_FAILURE() << "no error";
    } catch (const FormError& e) {
        EXPECT_EQ(e.file(), "../image/XYZ/nosuch.png");
        EXPECT_NE(std::string(e.what()).find("nosuch.png: image cannot be loaded"),
                  std::string::npos);
    }
}

// A style sheet decodes its images as soon as it is set: the pictures on the pages of a form
// wait until their widget first shows, and then look as the form says.
TEST(FormImages, PagePicturesWaitUntilTheirWidgetShows) {
    useStage();
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(stagedForms() + "/../exeFiles"));  // where "../image" is
    std::unique_ptr<QWidget> w(loadForm("Help.ui"));
    auto* stack = child<QStackedWidget>(w.get(), "helpPageList");
    auto label = [&](int n) { return child<QLabel>(w.get(), QString("helpLabel_%1").arg(n)); };
    auto sheet = [](int n) {
        return QString("border-image: url(../image/Help/help_%1.png);").arg(n, 2, 10, QChar('0'));
    };
    for (int n : {1, 2, 22}) {
        EXPECT_EQ(label(n)->styleSheet(), "") << n;
        EXPECT_EQ(heldStyleSheet(label(n)), sheet(n)) << n;
    }
    // A dialog's own sheet and those off its pages wait for it to open too.
    auto* logo = child<QLabel>(w.get(), "helpLogo");
    EXPECT_EQ(w->styleSheet(), "");
    EXPECT_TRUE(heldStyleSheet(w.get()).contains("TP_GUI_BG.png"));
    EXPECT_TRUE(heldStyleSheet(logo).contains("logo.png"));
    label(3)->setStyleSheet("background: blue;");  // set by the code meanwhile: it stays
    addStyleSheet(label(4), "border: 1px solid red;");
    dropHeldStyleSheet(label(5));
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(label(1)->styleSheet(), sheet(1));  // the current page, shown with its form
    EXPECT_TRUE(w->styleSheet().contains("TP_GUI_BG.png"));
    EXPECT_TRUE(logo->styleSheet().contains("logo.png"));
    EXPECT_EQ(label(2)->styleSheet(), "");
    for (int n = 2; n <= 5; ++n)
        stack->setCurrentIndex(n - 1);
    EXPECT_EQ(label(2)->styleSheet(), sheet(2));
    EXPECT_EQ(label(3)->styleSheet(), "background: blue;");
    EXPECT_EQ(label(4)->styleSheet(), sheet(4) + " border: 1px solid red;");
    EXPECT_EQ(label(5)->styleSheet(), "");
    EXPECT_EQ(heldStyleSheet(label(2)), "");
    stack->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(label(2)->grab().toImage().convertToFormat(QImage::Format_RGB32),
              QImage("../image/Help/help_02.png").convertToFormat(QImage::Format_RGB32));
    QDir::setCurrent(cwd);
}

// What code sets for a widget's first show runs then, once, with the latest choice; on a
// widget that shows it runs at once.
TEST(FormImages, WhenShownRunsAtTheFirstShowWithTheLatestChoice) {
    QWidget top;
    auto* label = new QLabel(&top);
    QStringList ran;
    whenShown(label, "image", [&] { ran << "first"; });
    whenShown(label, "image", [&] { ran << "second"; });
    whenShown(label, "text", [&] { ran << "text"; });
    EXPECT_EQ(ran, QStringList());
    top.show();
    EXPECT_EQ(ran, (QStringList{"second", "text"}));
    label->hide();
    label->show();
    EXPECT_EQ(ran.size(), 2);
    whenShown(label, "image", [&] { ran << "now"; });
    EXPECT_EQ(ran.last(), "now");
}

// One file, one icon: a QIcon decodes its file when it is made.
TEST(FormImages, AnIconIsMadeOncePerFile) {
    useStage();
    const QString path = stagedForms() + "/../image/Button_icon/button_icon_menu_home.png";
    EXPECT_FALSE(icon(path).isNull());
    EXPECT_EQ(icon(path).cacheKey(), icon(path).cacheKey());
    EXPECT_NE(icon(path).cacheKey(), QIcon(path).cacheKey());
}

// In the main form only what is on the pages waits: the look of the whole form and the
// pages' own backgrounds are set at once.
TEST(FormImages, MainFormPagesWaitItsLookDoesNot) {
    useStage();
    std::unique_ptr<QWidget> w(loadForm("TP_9.ui"));
    EXPECT_TRUE(child<QWidget>(w.get(), "centralwidget")->styleSheet().contains("url("));
    EXPECT_EQ(heldStyleSheet(child<QWidget>(w.get(), "centralwidget")), "");
    EXPECT_TRUE(child<QWidget>(w.get(), "IOPage")->styleSheet().contains("TP_GUI_BG"));
    for (const char* name : {"koruImage", "tchXLowBtn", "DIOImgLbl"}) {
        EXPECT_EQ(child<QWidget>(w.get(), name)->styleSheet(), "") << name;
        EXPECT_TRUE(heldStyleSheet(child<QWidget>(w.get(), name)).contains("url(")) << name;
    }
}

}  // namespace
