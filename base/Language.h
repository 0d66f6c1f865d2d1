#pragma once

// The language the screens are shown in. Log and history lines are never translated.

#include <QString>

#include "base/Settings.h"

namespace pendant {

// Puts `language` in force for the whole program, replacing the one before: the program's
// translations (DIR/pendant_ko.qm, or pendant_en.qm, which mends the grammar of a few English
// texts) and, for Korean, Qt's own texts (DIR/qtbase_ko.qm: standard buttons, the file
// dialog). Widgets hear of it through the language change event, delivered before it returns.
// Returns what could not be loaded, one line each, empty when everything was; a text without its
// translation shows as written in the sources. Main thread, with the application object made.
QString setLanguage(Language language, const QString& dir = QStringLiteral("../translations"));
Language currentLanguage();

// True when a translation in force holds `text` of `context` (a text may translate to itself).
bool hasTranslation(const char* context, const QString& text);

}  // namespace pendant
