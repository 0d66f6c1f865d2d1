// Numeric keypad, on-screen keyboards and touch routing: the rules as tables, then the real
// dialogs and the main window's event filter with the staged forms.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "motion/MotionState.h"
#include "tests/ui/GuiTest.h"
#include "ui/forms/FormLoader.h"
#include "ui/home/LookState.h"
#include "ui/kit/KeyPad.h"
#include "ui/kit/Keyboards.h"
#include "ui/kit/TextTarget.h"
#include "ui/kit/TouchRouter.h"
#include "ui/window/Look.h"
#include "ui/window/MainWindow.h"

namespace pendant {
namespace {

// The sign key works on the value, not on the characters: "1.50" loses its trailing zero and "012"
// its leading one. A text with a point keeps at least one decimal, so "2." gives "-2.0" while "7"
// gives "-7". Zero never gets a minus sign. Where nullptr is expected there is no result, and the
// field is left as it was.
TEST(KeypadRules, SignKeyAndEnter) {
    const std::pair<const char*, const char*> sign[] = {
        {"1.50", "-1.5"},   {"2.", "-2.0"},
        {"-0", "0"},        {".5", "-0.5"},
        {"-12.5", "12.5"},  {"012", "-12"},
        {"7", "-7"},        {"0.0", "0.0"},
        {"-3", "3"},        {"", nullptr},
        {"1.2.3", nullptr}, {"-", nullptr},
        {".", nullptr},     {"99999999999999999999", nullptr}};
    for (const auto& [in, out] : sign) {
        const std::optional<QString> got = keypad::negated(in);
        // EXPECT_FALSE evaluates its message only on failure, so got is read there only when it
        // holds a value. In the other branch value_or keeps a missing result from being read.
        if (out)
            EXPECT_EQ(got.value_or("<none>").toStdString(), out) << in;
        else
            EXPECT_FALSE(got) << in << " gave " << got->toStdString();
    }
    for (const char* ok : {"12.5", "012", "-0.5", ".5", "2.", "7"})
        EXPECT_TRUE(keypad::accepts(ok)) << ok;
    // "nan" and "inf" have to be refused by name, so to speak, because common text-to-number
    // conversions accept them.
    for (const char* bad : {"", "1.2.3", "-", ".", "nan", "inf", "1..2"})
        EXPECT_FALSE(keypad::accepts(bad)) << bad;
}

TEST(KeyboardRules, LayoutStates) {
    // Letters are numbered from a = 0 to z = 25. "caps" is given its new checked state, while
    // "symbols" is pressed without one and changes over each time.
    KeyInput k;
    EXPECT_EQ(k.letterCaption(0), "a");
    k.press("caps", true);
    EXPECT_EQ(k.letterCaption(0), "A");
    k.press("symbols");
    // Qt takes a single "&" in a button's text as the mark of a shortcut key, so the caption
    // doubles it. typed() turns it back into the one character to be entered.
    EXPECT_EQ(k.letterCaption(20), "&&");  // u
    EXPECT_EQ(KeyInput::typed(k.letterCaption(20)), "&");
    // The symbol captions do not depend on caps, but the change is remembered and shows once
    // symbols is switched off.
    k.press("caps", false);               // caps still changes in symbol state
    EXPECT_EQ(k.letterCaption(16), "!");  // q
    k.press("caps", true);
    k.press("symbols");
    EXPECT_EQ(k.letterCaption(25), "Z") << "symbols off after caps on: upper case";
    // One symbol for each letter in the order a to z: index 16 is "!" and index 20 is "&", as
    // checked above.
    const char* symbols = "~>\\+#-=:*;\"'/?()!$`%&<@_^|";
    k.press("symbols");
    QString all;
    for (int l = 0; l < KeyInput::kLetters; ++l)
        all += KeyInput::typed(k.letterCaption(l));
    EXPECT_EQ(all.toStdString(), symbols);

    // Backspace takes whole characters: Korean syllables, decomposed jamo, surrogate pairs.
    const std::pair<QString, QString> bs[] = {
        {QString::fromUtf8("\xed\x99\x8d\xea\xb8\xb8"), QString::fromUtf8("\xed\x99\x8d")},
        {QString::fromUtf8("a\xe1\x84\x92\xe1\x85\xa9\xe1\x86\xbc"), "a"},
        {QString::fromUtf8("x\xf0\x9f\x98\x80"), "x"},
        {"", ""},
        {"ab", "a"}};
    // In the second row three code points form one syllable and go together, leaving "a". In the
    // third, the emoji is two UTF-16 units; removing one would leave half a pair.
    for (const auto& [in, out] : bs)
        EXPECT_EQ(withoutLastCharacter(in), out) << in.toStdString();
}

TEST(TouchRules, RouteByNameAndKind) {
    struct Case {
        const char* name;
        bool press;
        const char* model;
        TouchAction action;
        int number;
        int keypadX;
    };
    using A = TouchAction;
    // For the same output the model decides what a release does: output 2 gives a release on RQMNU
    // but a click on KTE, and output 4 is a click on RQMNU too. The number must be written
    // plainly, so "_02" matches nothing, and 32 is accepted while 33 is not. A keypad field acts
    // on the press, not on the release.
    const Case cases[] = {
        {"Tch_Target_Posture_1", true, "", A::Posture, 0, 0},
        {"Tch_Target_Mt_1", true, "", A::Crossover, 0, 0},
        {"Tch_Target_Rbcoord", true, "", A::Rbcoord, 0, 0},
        {"Tch_Select_Tool", true, "", A::Tool, 0, 0},
        {"companyEditor", true, "", A::LineKeyboard, 0, 0},
        {"ID_QLine", true, "", A::Keyboard, 0, 0},
        {"TchToolX", true, "", A::Keypad, 0, 766},
        {"Tch_Target_X", true, "", A::Keypad, 0, 420},
        {"yearEdit", true, "", A::Keypad, 0, 420},
        {"tchOutFrame_2", true, "RQMNU", A::OutputPress, 2, 0},
        {"tchOutLbl_2", false, "RQMNU", A::OutputRelease, 2, 0},
        {"tchOutLbl_6", false, "RQMYU", A::OutputRelease, 6, 0},
        {"tchOutFrame_2", false, "KTE", A::OutputClick, 2, 0},
        {"tchOutFrame_4", false, "RQMNU", A::OutputClick, 4, 0},
        {"tchOutLbl_32", false, "", A::OutputClick, 32, 0},
        {"tchAOutFrame_3", true, "", A::ArmOutputPress, 3, 0},
        {"tchAOutLbl_4", false, "RQMNU", A::ArmOutputClick, 4, 0},
        {"Tch_Target_X", false, "", A::None, 0, 0},
        {"tchOutFrame_02", false, "", A::None, 0, 0},
        {"tchOutFrame_33", false, "", A::None, 0, 0},
    };
    for (const Case& c : cases) {
        const TouchRoute r = touchRoute(c.name, c.press, false, c.model);
        EXPECT_EQ(int(r.action), int(c.action)) << c.name << " " << c.press << " " << c.model;
        EXPECT_EQ(r.number, c.number) << c.name;
        // keypadX has a meaning only in keypad rows; the 0 elsewhere just fills the column. The
        // position depends on the field, the size does not.
        if (c.action == A::Keypad) {
            EXPECT_EQ(r.keypad.x(), c.keypadX) << c.name;
            EXPECT_EQ(r.keypad.size(), QSize(480, 440));
        }
    }
    // A text edit gets its mouse presses through its viewport, hence this separate case with the
    // third argument set.
    EXPECT_EQ(touchRoute("viewport", true, true, "").action, A::MemoKeyboard);
}

class EntryGui : public ::testing::Test {
  protected:
    // Runs once, before the first window is built. The motion state is shared by the whole
    // process, so the flag set here stays set for all tests of the suite.
    static void SetUpTestSuite() {
        test::app();
        ASSERT_TRUE(test::enterWorkFolder());
        motionState().rb_opened = true;
    }
    void SetUp() override {
        // A new window for each test, so hooks, touch target and keyboard states do not carry
        // over. Construction problems are reported as text, which is why it is checked before use.
        w = std::make_unique<MainWindow>();
        ASSERT_TRUE(w->constructionError().isEmpty()) << w->constructionError().toStdString();
    }
    template <typename T>
    T* find(const char* name) const {
        return forms::child<T>(w->ui.teachingPage, QString::fromLatin1(name));
    }
    static void click(QDialog* d, const QString& name) {
        forms::child<QPushButton>(d, name)->click();
    }
    // Sends a real mouse event, so it passes through the main window's event filter. A dialog
    // opened by it is modal: the call returns only after the dialog has closed, and a ModalDriver
    // must exist before the press.
    static void press(QWidget* target) { QTest::mousePress(target, Qt::LeftButton); }
    std::unique_ptr<MainWindow> w;
};

TEST_F(EntryGui, KeypadFromATargetField) {
    QLineEdit* x = find<QLineEdit>("Tch_Target_X");
    x->setText("1.000");
    QRect where;
    QString opened;
    // 1.2.3 is refused with a box and the keypad stays; the sign key on it changes nothing;
    // 12.5 goes in exactly as typed.
    int step = 0;
    // The driver's function is called with the open modal window and returns true once its work is
    // done. step records how far the exchange has come: 0 waits for the keypad, 1 for the message
    // box, 2 for the keypad again.
    test::ModalDriver driver([&](QWidget* m) {
        auto* pad = qobject_cast<QDialog*>(m);
        if (step == 0 && pad == w->keypad->dialog()) {
            where = pad->geometry();
            opened = w->keypad->q_lineEdit()->text();
            click(pad, "clear_pushButton");
            for (const char* k : {"num_pushButton_1", "dot_pushButton", "num_pushButton_2",
                                  "dot_pushButton", "num_pushButton_3", "pm_pushButton"})
                click(pad, k);
            // Set before the queued click runs, so the next call already looks for the box. If the
            // keypad is still the modal window at that call, no branch matches and nothing is
            // typed twice.
            step = 1;
            // Enter opens a box of its own: clicked from the event loop, not from here.
            QMetaObject::invokeMethod(forms::child<QPushButton>(pad, "enter_pushButton"), "click",
                                      Qt::QueuedConnection);
            return false;
        }
        if (step == 1 && m != w->keypad->dialog()) {
            EXPECT_EQ(qobject_cast<QMessageBox*>(m)->text(), KeyPad::kNotANumber);
            test::boxButton(m, "&OK")->click();
            step = 2;
            return false;
        }
        if (step == 2 && m == w->keypad->dialog()) {
            // The text still has its two points, so the sign key left it alone and the refused
            // Enter did not clear it.
            EXPECT_EQ(w->keypad->q_lineEdit()->text(), "1.2.3");
            click(pad, "clear_pushButton");
            // With the field empty the sign key has no number to change, and must not leave a lone
            // "-".
            click(pad, "pm_pushButton");
            EXPECT_EQ(w->keypad->q_lineEdit()->text(), "");
            for (const char* k :
                 {"num_pushButton_1", "num_pushButton_2", "dot_pushButton", "num_pushButton_5"})
                click(pad, k);
            click(pad, "enter_pushButton");
            return true;
        }
        return false;
    });
    press(x);
    EXPECT_TRUE(driver.done());
    // These values were recorded while the keypad was open: it starts with the field's own text
    // and stands at the position that touchRoute gives for this field.
    EXPECT_EQ(opened, "1.000");
    EXPECT_EQ(where, QRect(420, 193, 480, 440));
    EXPECT_EQ(x->text(), "12.5");
    EXPECT_EQ(w->touch->obj_target.data(), x);
    EXPECT_TRUE(w->keypad->dialog()->windowFlags() & Qt::WindowStaysOnTopHint);

    // Cancel leaves the field; a disabled field opens nothing but becomes the target.
    test::ModalDriver cancel([&](QWidget* m) {
        click(qobject_cast<QDialog*>(m), "num_pushButton_9");
        click(qobject_cast<QDialog*>(m), "cancel_pushButton");
        return true;
    });
    press(x);
    EXPECT_EQ(x->text(), "12.5");
    QLineEdit* j1 = find<QLineEdit>("Tch_Target_J1");
    j1->setEnabled(false);
    // Would answer any dialog that opened by mistake, so the press cannot hang. acted() staying at
    // 0 is the proof that none came.
    test::ModalDriver none([](QWidget*) { return true; });
    press(j1);
    EXPECT_EQ(none.acted(), 0);
    EXPECT_EQ(w->touch->obj_target.data(), j1);
}

TEST_F(EntryGui, CrossoverFieldNeedsUseCCAndFieldsKeepTheirPress) {
    QLineEdit* mt = find<QLineEdit>("Tch_Target_Mt_1");
    find<QCheckBox>("Tch_UseCC")->setChecked(false);
    int crossover = 0;
    // The hook is replaced by a counter, so the test sees the request without running the real
    // crossover action.
    w->touch->hooks.crossover = [&] { ++crossover; };
    press(mt);
    EXPECT_EQ(crossover, 0);
    // With the box unchecked the press still makes the field the target; only the hook is held
    // back.
    EXPECT_EQ(w->touch->obj_target.data(), mt);
    find<QCheckBox>("Tch_UseCC")->setChecked(true);
    press(mt);
    EXPECT_EQ(crossover, 1);

    // Output tiles: the hooks by model, press then release.
    std::vector<std::string> calls;
    w->touch->hooks.outputPressed = [&](int n) { calls.push_back("press " + std::to_string(n)); };
    w->touch->hooks.outputReleased = [&](int n) {
        calls.push_back("release " + std::to_string(n));
    };
    w->touch->hooks.outputClicked = [&](int n) { calls.push_back("click " + std::to_string(n)); };
    auto* tile2 = forms::child<QWidget>(w->ui.teachingPage, "tchOutLbl_2");
    auto* tile4 = forms::child<QWidget>(w->ui.teachingPage, "tchOutFrame_4");
    w->touch->modelname = "RQMNU";
    // mouseClick sends a press and a release. Both tiles report the press; on RQMNU the release of
    // output 2 calls outputReleased, while that of output 4 calls outputClicked.
    QTest::mouseClick(tile2, Qt::LeftButton);
    QTest::mouseClick(tile4, Qt::LeftButton);
    w->touch->modelname = "KTE";
    // On KTE the same tile ends in a click, so the last two entries are "press 2" and "click 2".
    QTest::mouseClick(tile2, Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"press 2", "release 2", "press 4", "click 4",
                                               "press 2", "click 2"}));
}

TEST_F(EntryGui, KeyboardsWriteTheirTargets) {
    // Keyboard: straight into the login dialog's field; ESC keeps what was typed.
    ASSERT_TRUE(w->set_style->login);
    QLineEdit& login = *forms::child<QLineEdit>(w->set_style->login, "ID_QLine");
    login.clear();
    // Step by step: "a", then "&" from the u key in symbol state, "B" after symbols is off and
    // caps on, a space, and a "1" that backspace removes. The result is "a&B " with its trailing
    // space. No Enter is needed, because this keyboard writes into the field at each key.
    test::ModalDriver typing([&](QWidget* m) {
        EXPECT_EQ(m, w->keyboard->dialog());
        w->keyboard->key("a")->click();
        w->keyboard->key("symbols")->click();
        w->keyboard->key("u")->click();  // &
        w->keyboard->key("symbols")->click();
        w->keyboard->key("caps")->click();
        w->keyboard->key("b")->click();
        w->keyboard->key("space")->click();
        w->keyboard->key("1")->click();
        w->keyboard->key("bs")->click();
        w->keyboard->key("ESC")->click();
        return true;
    });
    press(&login);
    EXPECT_TRUE(typing.done());
    EXPECT_EQ(login.text(), "a&B ");
    EXPECT_EQ(w->keyboard->dialog()->geometry(), QRect(35, 390, 1110, 410));

    // Keyboard_qline: starts from the editor's text, Korean kept whole; ESC leaves it, Enter
    // copies.
    auto* company = forms::child<QLineEdit>(w->ui.settingPage, "companyEditor");
    const QString korean = QString::fromUtf8("\xed\x95\x9c\xea\xb5\xad \xeb\xa1\x9c\xeb\xb4\x87");
    company->setText(korean);
    // This keyboard has a line of its own, so the "x" typed there is lost with ESC and the editor
    // keeps its text.
    test::ModalDriver esc([&](QWidget*) {
        EXPECT_EQ(w->keyboardQline->keyboard_qline()->text(), korean);
        w->keyboardQline->key("x")->click();
        w->keyboardQline->key("ESC")->click();
        return true;
    });
    press(company);
    EXPECT_EQ(company->text(), korean);
    test::ModalDriver enter([&](QWidget*) {
        // The line is filled from the editor again; nothing is left of the "x" from the cancelled
        // round.
        EXPECT_EQ(w->keyboardQline->keyboard_qline()->text(), korean);
        // Removes the whole last syllable, and the inserted one takes its place. Inserting
        // directly stands in for text that arrives from an input method instead of the keys.
        w->keyboardQline->key("bs")->click();
        w->keyboardQline->keyboard_qline()->insert(QString::fromUtf8("\xed\x8c\x94"));  // IME
        w->keyboardQline->key("enter")->click();
        return true;
    });
    press(company);
    EXPECT_EQ(company->text(),
              QString::fromUtf8("\xed\x95\x9c\xea\xb5\xad \xeb\xa1\x9c\xed\x8c\x94"));
    // The line is emptied after Enter, so its text does not stay behind in the closed keyboard.
    EXPECT_TRUE(w->keyboardQline->keyboard_qline()->text().isEmpty());

    // Memo keyboard: Enter is a line end; OK writes the memo, Cancel does not.
    w->ui.memoEdit->setPlainText("memo");
    test::ModalDriver memo([&](QWidget* m) {
        EXPECT_EQ(m, w->memoKeyboard->dialog());
        // Here Enter must not close the dialog: the keys that follow still have to work, and OK is
        // what ends the input.
        w->memoKeyboard->key("enter")->click();
        w->memoKeyboard->key("z")->click();
        w->memoKeyboard->key("OK")->click();
        return true;
    });
    press(w->ui.memoEdit->viewport());
    EXPECT_EQ(w->ui.memoEdit->toPlainText(), "memo\nz");
    EXPECT_EQ(w->memoKeyboard->dialog()->size(), QSize(1010, 720));
    EXPECT_EQ(w->memoKeyboard->dialog()->windowTitle(), "Keyboard - Memo");
    test::ModalDriver cancel([&](QWidget*) {
        w->memoKeyboard->key("a")->click();
        w->memoKeyboard->key("Cancel")->click();
        return true;
    });
    press(w->ui.memoEdit->viewport());
    // The "a" went into the keyboard's own text, which Cancel throws away, so the memo is as the
    // first round left it.
    EXPECT_EQ(w->ui.memoEdit->toPlainText(), "memo\nz");
}

TEST_F(EntryGui, HangulOnTheKeyboardsNeverOnThePassword) {
    // Clicks the named keys in order. The names are separated by blanks, so the space key has to
    // be written as "space".
    auto keys = [](KeyboardBase* k, const char* names) {
        for (const QString& n : QString::fromLatin1(names).split(' '))
            k->key(n)->click();
    };
    // Keyboard: the composition shows in the login field as it is typed; the language key
    // turns the letter keys' captions into jamo.
    QLineEdit& id = *forms::child<QLineEdit>(w->set_style->login, "ID_QLine");
    QLineEdit& pw = *forms::child<QLineEdit>(w->set_style->login, "PW_QLine");
    id.setText("op");
    QStringList seen;
    test::ModalDriver typing([&](QWidget*) {
        EXPECT_FALSE(w->keyboard->key("lang")->isHidden());
        // On the Korean layout r is ㄱ and k is ㅏ, which together make 가. The login field shows the
        // syllable while it is still being composed.
        keys(w->keyboard, "lang r k");
        seen << id.text() << w->keyboard->key("r")->text();
        // r first joins 가 as its final consonant, giving 각. The vowel k then pulls it over to a
        // new syllable, 가가. Backspace takes back only that vowel, so 가ㄱ remains: within a
        // composition it removes one jamo, not the whole syllable.
        keys(w->keyboard, "r k bs");
        seen << id.text();
        keys(w->keyboard, "ESC");
        return true;
    });
    press(&id);
    EXPECT_TRUE(typing.done());
    EXPECT_EQ(seen, QStringList({"op가", "ㄱ", "op가ㄱ"}));
    // ESC ends the composition without dropping the unfinished ㄱ.
    EXPECT_EQ(id.text(), "op가ㄱ");

    // The password field: no language key, the letters are a-z even after Hangul.
    pw.clear();
    // The keyboard was last used in Hangul, so opening it on the password field must itself bring
    // the Latin letters back.
    test::ModalDriver password([&](QWidget*) {
        EXPECT_TRUE(w->keyboard->key("lang")->isHidden());
        EXPECT_EQ(w->keyboard->key("r")->text(), "r");
        // A hidden button can still be clicked from code. The click on "lang" must change nothing,
        // and r and k arrive as plain letters.
        keys(w->keyboard, "lang r k enter");
        return true;
    });
    press(&pw);
    EXPECT_TRUE(password.done());
    EXPECT_EQ(pw.text(), "rk");

    // Keyboard_qline: 출구 typed, its ㄺ split by the vowel; Enter writes it whole.
    auto* company = forms::child<QLineEdit>(w->ui.settingPage, "companyEditor");
    company->setText("A");
    test::ModalDriver line([&](QWidget*) {
        EXPECT_FALSE(w->keyboardQline->key("lang")->isHidden());
        // c, n, f and r are ㅊ, ㅜ, ㄹ and ㄱ. With no vowel after them, ㄹ and ㄱ both close the
        // syllable as ㄺ, which gives 춝.
        keys(w->keyboardQline, "space lang c n f r");
        seen << w->keyboardQline->keyboard_qline()->text();
        // The vowel ㅜ needs a consonant before it, so ㄱ leaves the first syllable: 춝 becomes 출 and
        // 구. Enter comes while 구 is still being composed and must not lose it.
        keys(w->keyboardQline, "n enter");
        return true;
    });
    press(company);
    EXPECT_EQ(seen.last(), "A 춝");
    EXPECT_EQ(company->text(), "A 출구");

    // Memo: a line end ends the syllable; OK writes what shows.
    w->ui.memoEdit->clear();
    test::ModalDriver memo([&](QWidget*) {
        // g k makes 하, and the line end fixes it, so the ㄴ of s starts a new syllable on the next
        // line instead of joining 하. OK is pressed while 나 is still open, and it is written too.
        keys(w->memoKeyboard, "lang g k enter s k OK");
        return true;
    });
    press(w->ui.memoEdit->viewport());
    EXPECT_EQ(w->ui.memoEdit->toPlainText(), "하\n나");
}

}  // namespace
}  // namespace pendant
