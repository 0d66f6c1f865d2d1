/*
 * Switches the language with pendant::setLanguage and looks texts up through Qt's own translate
 * call. An empty result from setLanguage means success; otherwise it names the files that failed
 * to load. The translation in force belongs to the whole application, so both tests go back to
 * English at the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "base/Language.h"

using pendant::Language;

namespace {

// The environment variable wins when it is set; the folder compiled in is the fallback.
QString stageTranslations() {
    return qEnvironmentVariable("PENDANT_STAGE_DIR", QStringLiteral(PENDANT_TEST_STAGE_DIR)) +
           QStringLiteral("/translations");
}

// Qt returns the source text when it finds no translation, so an untranslated text shows up as its
// English original.
QString tr(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

}  // namespace

// The staged translations in force and out again: forms' texts by their form, the help
// contents from the Korean guide, Qt's own buttons.
TEST(LanguageTest, KoreanAndBackToEnglish) {
    struct Case {
        const char* context;
        const char* source;
        const char* korean;
    } cases[] = {
        {"keyboardDialog", "Keyboard", "키보드"},
        {"keypadDialog", "Cancel", "취소"},
        {"helpContents", "Getting Started", "시작하기"},
        {"helpContents", "Jogging in XYZ", "XYZ 조그"},
        {"QPlatformTheme", "OK", "확인"},
    };
    EXPECT_EQ(pendant::setLanguage(Language::Korean, stageTranslations()), QString());
    EXPECT_EQ(pendant::currentLanguage(), Language::Korean);
    for (const Case& c : cases)
        EXPECT_EQ(tr(c.context, c.source), QString::fromUtf8(c.korean)) << c.source;
    EXPECT_TRUE(pendant::hasTranslation("keyboardDialog", "Keyboard"));
    // The lookup alone cannot tell a missing translation from one equal to its source, so
    // hasTranslation is checked with a text that has none.
    EXPECT_FALSE(pendant::hasTranslation("keyboardDialog", "No such text"));
    EXPECT_EQ(pendant::setLanguage(Language::English, stageTranslations()), QString());
    for (const Case& c : cases)
        EXPECT_EQ(tr(c.context, c.source), QString::fromUtf8(c.source)) << c.source;
}

TEST(LanguageTest, MissingFilesAreNamedAndTextsStayAsWritten) {
    QTemporaryDir empty;
    const QString problems = pendant::setLanguage(Language::Korean, empty.path());
    EXPECT_TRUE(problems.contains(QStringLiteral("pendant_ko.qm"))) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("qtbase_ko.qm"))) << problems.toStdString();
    EXPECT_EQ(tr("keyboardDialog", "Keyboard"), QStringLiteral("Keyboard"));
    pendant::setLanguage(Language::English, stageTranslations());
}
