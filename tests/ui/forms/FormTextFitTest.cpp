// Every text of every form fits its widget at the form's sizes, in English and in Korean.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <memory>

#include "base/Language.h"
#include "tests/ui/TextFit.h"
#include "ui/forms/FormContract.h"
#include "ui/forms/FormLoader.h"

using namespace pendant::forms;
using pendant::Language;

namespace {

// The root of the staged tree. An environment variable that is set but empty counts as unset, so
// the path built into the test is used.
QString stage() {
    const QString env = qEnvironmentVariable("PENDANT_STAGE_DIR");
    return env.isEmpty() ? QStringLiteral(PENDANT_TEST_STAGE_DIR) : env;
}

struct FitCase {
    QString form;
    Language language;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of FitCase. A failure then names the form and language instead of dumping bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.form.toStdString() << " " << pendant::languageCode(c.language);
}

class FormTextFit : public ::testing::TestWithParam<FitCase> {
  protected:
    // Runs once, before the first case. The working folder and the registered fonts belong to the
    // whole process, and the fonts must be there before any text is measured, since text widths
    // depend on them.
    static void SetUpTestSuite() {
        QDir::setCurrent(stage() + "/exeFiles");  // where "../image/..." of the style sheets is
        for (const QString& f : QDir(stage() + "/Font").entryList({"*.ttf"}, QDir::Files))
            QFontDatabase::addApplicationFont(stage() + "/Font/" + f);
    }
    void SetUp() override {
        setFormDir(stage() + "/_uiFiles");
        setImageDir(stage() + "/image");
        // An empty string means the language was set. The assertion is fatal, so on an error the
        // test body doesn't run. The language is in place before the body loads its form.
        ASSERT_EQ(pendant::setLanguage(GetParam().language, stage() + "/translations"), "");
    }
    // The language is shared by the whole process, so each case puts English back for the tests
    // after it.
    void TearDown() override { pendant::setLanguage(Language::English, stage() + "/translations"); }
};

// Each page of every stack and tab widget is shown in turn and its texts measured.
TEST_P(FormTextFit, EveryTextFitsItsWidget) {
    std::unique_ptr<QWidget> w(loadForm(GetParam().form));
    // Guards the Korean cases: were the translation not applied, the English texts would be
    // measured instead. The range holds the precomposed Hangul syllables, and one in the title is
    // enough.
    const bool hangul = w->windowTitle().contains(QRegularExpression("[\\x{AC00}-\\x{D7A3}]"));
    EXPECT_EQ(hangul, GetParam().language == Language::Korean) << w->windowTitle().toStdString();
    w->show();
    QCoreApplication::processEvents();
    QStringList clipped = pendant::test::clippedTexts(w.get());
    for (QStackedWidget* stack : w->findChildren<QStackedWidget*>()) {
        for (int i = 0; i < stack->count(); ++i) {
            QWidget* page = stack->widget(i);
            // The pages of a tab widget sit in a stack of its own, which the search finds too.
            // Switching through the tab widget keeps its tab bar in step with the page.
            if (auto tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentIndex(i);
            else
                stack->setCurrentIndex(i);
            QCoreApplication::processEvents();
            if (page->isVisible())
                clipped << pendant::test::clippedTexts(page);
        }
    }
    // The page that was current at the start is measured with the whole form and again in the
    // loop.
    clipped.removeDuplicates();
    EXPECT_EQ(clipped.join("\n").toStdString(), "");
}

// The measure finds a cut text, and passes one that fits, with the forms' own look.
TEST(TextFit, FindsTextsThatAreCut) {
    QWidget root;
    root.setStyleSheet(
        "QWidget { font-family: \"esamanru\"; font-size: 14pt; }"
        " QPushButton { padding: 0 10px; border: 3px solid black; }");
    root.resize(800, 600);
    auto* wide = new QLabel("Fits", &root);
    wide->setGeometry(0, 0, 300, 40);
    auto* narrow = new QLabel("Does not fit", &root);
    narrow->setObjectName("narrow");
    narrow->setGeometry(0, 50, 40, 40);
    auto* wrapped = new QLabel("Wraps onto a second line", &root);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(0, 100, 160, 80);
    auto* button = new QPushButton("Replace", &root);
    button->setObjectName("button");
    // Padding and border take 26 of the 60 pixels, (10 + 3) on each side, which leaves 34 for the
    // text. The roomy button keeps 94 of its 120.
    button->setGeometry(0, 200, 60, 50);
    auto* roomy = new QPushButton("OK", &root);
    roomy->setGeometry(100, 200, 120, 50);
    auto* twoLines = new QLabel("one\ntwo", &root);
    twoLines->setObjectName("twoLines");
    twoLines->setGeometry(0, 300, 100, 20);
    root.show();
    QCoreApplication::processEvents();
    const QStringList clipped = pendant::test::clippedTexts(&root);
    // Fatal, because the lines below index the list. They also expect the faults in the order the
    // widgets were created.
    ASSERT_EQ(clipped.size(), 3) << clipped.join("\n").toStdString();
    EXPECT_TRUE(clipped[0].startsWith("narrow ")) << clipped[0].toStdString();
    EXPECT_TRUE(clipped[1].startsWith("button ")) << clipped[1].toStdString();
    EXPECT_TRUE(clipped[2].startsWith("twoLines ")) << clipped[2].toStdString();
}

// Pairs each contracted form with both languages, so 18 forms give 36 cases.
std::vector<FitCase> cases() {
    std::vector<FitCase> out;
    for (const FormContract& c : formContracts())
        for (Language l : {Language::English, Language::Korean})
            out.push_back({c.file, l});
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllForms, FormTextFit, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<FitCase>& p) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // replaced dot. The language code keeps the two cases of one form
                             // apart.
                             return QString(p.param.form).replace('.', '_').toStdString() + "_" +
                                    pendant::languageCode(p.param.language);
                         });

}  // namespace
