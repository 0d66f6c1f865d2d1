/*
 * Checks that texts shown through the translation helpers follow the language in force: single
 * strings, texts and titles set on a loaded form, and message boxes. The forms, images and
 * translations are real files from a stage folder. The language and the list of texts shown
 * without a translation are shared by the whole process, so the fixture empties the list before
 * each test and returns to English after it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "base/Language.h"
#include "tests/ui/GuiTest.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"

using pendant::Language;

namespace {

// The environment variable wins over the folder compiled in, and an empty variable counts as
// unset.
QString stage() {
    const QString env = qEnvironmentVariable("PENDANT_STAGE_DIR");
    return env.isEmpty() ? QStringLiteral(PENDANT_TEST_STAGE_DIR) : env;
}

void useLanguage(Language l) {
    // setLanguage returns an error text, which is empty on success. The events are then handled
    // before the helper returns, so that checks made right after it read widgets that have already
    // changed.
    ASSERT_EQ(pendant::setLanguage(l, stage() + "/translations"), "");
    QCoreApplication::processEvents();  // the widgets' language change events
}

class ShownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pendant::forms::setFormDir(stage() + "/_uiFiles");
        pendant::forms::setImageDir(stage() + "/image");
        // One test compares this list exactly and another requires it to be empty, so entries left
        // by earlier tests would make them fail.
        pendant::clearUntranslatedShown();
    }
    void TearDown() override { useLanguage(Language::English); }
};

TEST_F(ShownTest, TextsAndPatternsInTheLanguageInForce) {
    struct Case {
        const char* english;
        const char* korean;
        // "12.500" and "P_PICK [2]" also come back unchanged but must not be recorded: just the
        // sentence without a translation counts as missed.
        bool missed;  // shown untranslated in Korean
    } cases[] = {
        {"Checking Version : 1.0.4.5", "버전 확인 중 : 1.0.4.5", false},
        {"Opening Robot... 127.0.0.1", "로봇 연결 중... 127.0.0.1", false},
        {"Checking Version : ", "버전 확인 중 : ", false},
        {"No such text anywhere", "No such text anywhere", true},
        {"12.500", "12.500", false},
        {"P_PICK [2]", "P_PICK [2]", false},
        {"", "", false},
    };
    useLanguage(Language::Korean);
    for (const Case& c : cases)
        EXPECT_EQ(pendant::shown(c.english).toStdString(), c.korean) << c.english;
    QStringList missed;
    for (const Case& c : cases)
        if (c.missed)
            missed << c.english;
    EXPECT_EQ(pendant::untranslatedShown(), missed);
    useLanguage(Language::English);
    for (const Case& c : cases)
        EXPECT_EQ(pendant::shown(c.english).toStdString(), c.english) << c.english;
}

// A text the code shows on a form's widget follows the language, and the form's own text for
// that widget does not come back; a window title and a screen's own texts follow too.
TEST_F(ShownTest, ShownTextsFollowTheLanguage) {
    std::unique_ptr<QWidget> form(pendant::forms::loadForm("keyboard.ui"));
    auto* enter = form->findChild<QPushButton*>("keyboard_pushButton_enter");
    auto* space = form->findChild<QPushButton*>("keyboard_pushButton_space");
    ASSERT_TRUE(enter && space);
    // This replaces the button's text from the form. On a language change the form's texts are set
    // again, and the one shown here has to win over them.
    pendant::showText(enter, "Updating Version : 2");
    pendant::showTitle(form.get(), "Checking Version : 3");
    int changes = 0;
    // The callback lives as long as this object. Destroying it later must end the calls, which
    // matters because the lambda refers to a local variable.
    auto owner = std::make_unique<QObject>();
    pendant::onLanguageChange(owner.get(), [&changes] { ++changes; });
    EXPECT_EQ(enter->text(), "Updating Version : 2");

    useLanguage(Language::Korean);
    EXPECT_EQ(enter->text().toStdString(), "버전 업데이트 중 : 2");
    EXPECT_EQ(form->windowTitle().toStdString(), "버전 확인 중 : 3");
    EXPECT_EQ(space->text().toStdString(), "띄어쓰기");  // the form's texts follow as well
    // At least one call is required and no exact number, so the test does not depend on how many
    // events one switch of language produces.
    EXPECT_GE(changes, 1);

    const int before = changes;
    owner.reset();
    // Shown while Korean is in force and read back in English: the widget has to keep the new
    // English source text, and "Updating Version : 2" must not return.
    pendant::showText(enter, "Opening Robot... 1");  // a new text for the same widget
    useLanguage(Language::English);
    EXPECT_EQ(enter->text(), "Opening Robot... 1");
    EXPECT_EQ(form->windowTitle(), "Checking Version : 3");
    EXPECT_EQ(space->text(), "Space");
    EXPECT_EQ(changes, before);
}

// Every box shows its title, text and buttons in the language in force; in English the
// grammar of a few texts is mended.
TEST_F(ShownTest, BoxesInTheLanguageInForce) {
    struct Case {
        const char* title;
        const char* text;
        const char* koreanTitle;
        const char* koreanText;
        // English has its own expected texts because some source strings are also replaced there,
        // such as "Failed to Login" by "Failed to log in".
        const char* englishTitle;
        const char* englishText;
    } cases[] = {
        {"Failed to Login", "Please switch to Teach mode first", "로그인 실패",
         "먼저 TEACH 모드로 전환하십시오", "Failed to log in", "Please switch to TEACH mode first"},
        {"Date/Time error!", "Please check the Month!", "날짜/시간 오류!", "월을(를) 확인하십시오!",
         "Date/Time error!", "Please check the Month!"},
        {"Question", "Did you finished adjusting each labels?", "확인",
         "각 관절을 표시 눈금에 맞추셨습니까?", "Question",
         "Have you finished adjusting each joint to its label?"},
    };
    pendant::MsgBox box;
    for (Language l : {Language::Korean, Language::English}) {
        useLanguage(l);
        for (const Case& c : cases) {
            QStringList seen;
            // The driver has to exist before the box opens, because the popup call below does not
            // return until a button is clicked. The callback reads the title, text and buttons
            // first and clicks afterwards, as the click closes the box. The last button is NO.
            pendant::test::ModalDriver driver([&seen](QWidget* m) {
                auto* b = qobject_cast<QMessageBox*>(m);
                if (!b)
                    return false;
                seen << b->windowTitle() << b->text();
                for (QAbstractButton* button : b->buttons())
                    seen << button->text();
                b->buttons().last()->click();
                return true;
            });
            box.Popup_MsgBox_Choice(c.title, c.text);
            const bool korean = l == Language::Korean;
            EXPECT_EQ(seen, QStringList({korean ? c.koreanTitle : c.englishTitle,
                                         korean ? c.koreanText : c.englishText,
                                         korean ? "예" : "&YES", korean ? "아니요" : "&NO"}))
                << c.text;
        }
    }
    // Covers both languages and every row: a title, text or button shown without a translation
    // would have been recorded since SetUp.
    EXPECT_TRUE(pendant::untranslatedShown().isEmpty())
        << pendant::untranslatedShown().join(", ").toStdString();
}

}  // namespace
