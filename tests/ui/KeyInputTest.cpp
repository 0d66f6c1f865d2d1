#include <gtest/gtest.h>

#include <QStringList>

#include "ui/kit/KeyInput.h"

using pendant::KeyInput;

namespace {

// Presses the keys named in `keys` (blank-separated); a caps press clicks the key, which
// toggles its checked state.
void press(KeyInput& in, const char* keys) {
    for (const QString& k : QString::fromUtf8(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        in.press(k, k == QLatin1String("caps") && in.capsState() == 0);
}

struct Typing {
    const char* start;  // the field's text when the keyboard opens
    const char* keys;
    const char* text;     // as the field shows it
    const char* preedit;  // the syllable being composed at its end
};

void PrintTo(const Typing& t, std::ostream* os) {
    *os << "\"" << t.start << "\" + " << t.keys;
}

class KeyInputTyping : public ::testing::TestWithParam<Typing> {};

TEST_P(KeyInputTyping, GivesTheTextAndTheComposition) {
    const Typing& t = GetParam();
    KeyInput in;
    in.start(QString::fromUtf8(t.start));
    press(in, t.keys);
    EXPECT_EQ(in.text().toStdString(), t.text);
    EXPECT_EQ(in.preedit().toStdString(), t.preedit);
    in.finish();
    EXPECT_EQ(in.text().toStdString(), t.text) << "the composition stays when it ends";
    EXPECT_EQ(in.preedit().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Composition, KeyInputTyping,
    ::testing::Values(Typing{"", "lang r", "ㄱ", "ㄱ"}, Typing{"", "lang r k", "가", "가"},
                      Typing{"", "lang r k r", "각", "각"},
                      // A final consonant moves on to the next syllable when a vowel follows.
                      Typing{"", "lang r k r k", "가가", "가"},
                      Typing{"", "lang r k f r", "갉", "갉"},      // ㄹ + ㄱ
                      Typing{"", "lang r k f r k", "갈가", "가"},  // ㄺ splits
                      Typing{"", "lang r k r t k", "각사", "사"},  // ㄳ splits
                      Typing{"", "lang g h k", "화", "화"},        // ㅗ + ㅏ
                      Typing{"", "lang d n j", "워", "워"},        // ㅜ + ㅓ
                      Typing{"", "lang d m l", "의", "의"},        // ㅡ + ㅣ
                      Typing{"", "lang caps r k", "까", "까"},     // shifted: ㄲ
                      Typing{"", "lang caps r k r", "깍", "깍"},   // the shift is for one jamo
                      Typing{"", "lang d l caps t", "있", "있"},   // ㅆ as a final
                      Typing{"", "lang caps o caps p", "ㅒㅖ", "ㅖ"},
                      Typing{"", "lang g k s r m f space d l q f u r", "한글 입력", "력"},
                      Typing{"P_", "lang w j q r n", "P_접구", "구"}));

INSTANTIATE_TEST_SUITE_P(
    Backspace, KeyInputTyping,
    ::testing::Values(Typing{"", "lang r k r bs", "가", "가"},  // one jamo while composing
                      Typing{"", "lang r k r bs bs", "ㄱ", "ㄱ"},
                      Typing{"", "lang r k r bs bs bs", "", ""},
                      Typing{"", "lang g h k bs", "호", "호"},               // ㅘ back to ㅗ
                      Typing{"", "lang r k f r bs", "갈", "갈"},             // ㄺ back to ㄹ
                      Typing{"", "lang g k s r m f space bs bs", "한", ""},  // a whole syllable
                      Typing{"가나", "bs", "가", ""},                        // the field's own text
                      Typing{"가나", "lang r bs bs", "가", ""}, Typing{"ab", "bs", "a", ""},
                      Typing{"", "bs", "", ""}));

INSTANTIATE_TEST_SUITE_P(
    Modes, KeyInputTyping,
    ::testing::Values(Typing{"", "lang r k lang r", "가r", ""},  // the switch ends a syllable
                      Typing{"", "lang r k lang r lang k", "가rㅏ", "ㅏ"},
                      Typing{"", "r lang r", "rㄱ", "ㄱ"},
                      Typing{"", "lang r k 1 r", "가1ㄱ", "ㄱ"},  // so do digits, dot, comma
                      Typing{"", "lang r k dot comma", "가.,", ""},
                      Typing{"", "lang r k space", "가 ", ""},
                      Typing{"", "caps a lang r k lang a", "A까a", ""},  // caps: one jamo
                      Typing{"", "caps a b caps c", "ABc", ""}));

INSTANTIATE_TEST_SUITE_P(
    Symbols, KeyInputTyping,
    ::testing::Values(Typing{"", "lang r k symbols q", "가!", ""}, Typing{"", "symbols u", "&", ""},
                      Typing{"", "symbols caps symbols a", "A", ""},  // caps changed under symbols
                      Typing{"", "lang symbols q symbols r k", "!가", "가"},
                      Typing{"", "lang symbols lang symbols r", "r", ""},
                      Typing{"", "symbols q w e r t y i o p", "!@#$%^*()", ""},
                      Typing{"", "symbols a s d f g h j k l", "~`+-=:;\"'", ""},
                      Typing{"", "symbols z x c v b n m 1 dot", "|_\\<>?/1.", ""}));

TEST(KeyInput, Captions) {
    KeyInput in;
    auto captions = [&in] {
        QString all;
        for (int l = 0; l < KeyInput::kLetters; ++l)
            all += in.letterCaption(l);
        return all.toStdString();
    };
    EXPECT_EQ(captions(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(in.symbolsCaption(), "!?@#$");
    in.press("lang");
    EXPECT_TRUE(in.hangul());
    EXPECT_EQ(captions(), "ㅁㅠㅊㅇㄷㄹㅎㅗㅑㅓㅏㅣㅡㅜㅐㅔㅂㄱㄴㅅㅕㅍㅈㅌㅛㅋ");
    in.press("caps", true);
    EXPECT_EQ(captions(), "ㅁㅠㅊㅇㄸㄹㅎㅗㅑㅓㅏㅣㅡㅜㅒㅖㅃㄲㄴㅆㅕㅍㅉㅌㅛㅋ");
    in.press("symbols");
    EXPECT_EQ(captions(), "~>\\+#-=:*;\"'/?()!$`%&&<@_^|");
    EXPECT_EQ(in.symbolsCaption(), "한글");
    in.press("lang");
    EXPECT_EQ(in.symbolsCaption(), "abc");
    EXPECT_EQ(KeyInput::typed("&&"), "&");
}

// A password field never takes Hangul: the language key does nothing there, and a keyboard
// in the Hangul state goes back to a-z for it.
TEST(KeyInput, PasswordFieldsTakeNoHangul) {
    KeyInput in;
    press(in, "lang r k");
    in.allowHangul(false);
    EXPECT_FALSE(in.hangul());
    EXPECT_EQ(in.text(), "가");
    press(in, "lang r k");
    EXPECT_FALSE(in.hangul());
    EXPECT_EQ(in.text(), "가rk");
    EXPECT_EQ(in.letterCaption(0), "a");
    in.allowHangul(true);
    press(in, "lang r");
    EXPECT_EQ(in.text(), "가rkㄱ");
}

}  // namespace
