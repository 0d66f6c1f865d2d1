#pragma once

// The program's texts as the screens show them. The sources write their texts in English, as
// the log and the history keep them; a screen shows each through the translation system in
// the language in force (base/Language), and shows it again after a language change.
//
// A text of the sources is marked where it is written, QT_TRANSLATE_NOOP("pendant", "..."),
// so that the translations list it. A text made from parts ("Checking Version : " and a
// version) is translated by its pattern ("Checking Version : %1"), listed in Shown.cpp.

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

namespace pendant {

// The translations' context of the program's own texts.
inline constexpr char kTextContext[] = "pendant";

// `english` in the language in force: its own translation, else that of the pattern it was
// made from with each part translated where a translation has it, else `english`.
QString shown(const QString& english);

// `target` shows shown(english) now and after every language change: the text of a label,
// button, line edit or action, the title of a group box. The form's own translation of that
// text no longer comes back at a language change.
void showText(QObject* target, const QString& english);
// The same for a window's title.
void showTitle(QWidget* window, const QString& english);
// Runs `fn` after every language change while `owner` lives (texts a screen builds itself,
// such as a table's headers).
void onLanguageChange(QObject* owner, std::function<void()> fn);

// Texts shown in Korean that had no translation, each once, oldest first (for the tests).
QStringList untranslatedShown();
void clearUntranslatedShown();

}  // namespace pendant
