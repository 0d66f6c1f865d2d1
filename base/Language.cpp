#include "base/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTranslator>
#include <memory>
#include <vector>

namespace pendant {

namespace {

Language gLanguage = Language::English;

std::vector<std::unique_ptr<QTranslator>>& installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

}  // namespace

QString setLanguage(Language language, const QString& dir) {
    auto& translators = installed();
    for (const auto& t : translators)
        QCoreApplication::removeTranslator(t.get());
    translators.clear();
    gLanguage = language;

    // The program's own first: each installation tells the widgets, and the texts they show
    // again then are the program's.
    QStringList files;
    if (language == Language::Korean)
        files << QStringLiteral("pendant_ko.qm") << QStringLiteral("qtbase_ko.qm");
    else
        files << QStringLiteral("pendant_en.qm");
    QStringList problems;
    for (const QString& name : files) {
        const QString path = QDir(dir).filePath(name);
        auto t = std::make_unique<QTranslator>();
        if (!t->load(path)) {
            problems << QStringLiteral("language %1: %2 cannot be loaded")
                            .arg(QString::fromLatin1(languageCode(language)), path);
            continue;
        }
        // Listed before it is installed: the installation tells the widgets, and what they
        // show again looks for its translation in the list.
        translators.push_back(std::move(t));
        QCoreApplication::installTranslator(translators.back().get());
    }
    // The windows hear of the change through posted events: delivered now, the screens show
    // the language when this returns, before anything else reads their texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return problems.join(QLatin1Char('\n'));
}

Language currentLanguage() {
    return gLanguage;
}

bool hasTranslation(const char* context, const QString& text) {
    const QByteArray source = text.toUtf8();
    for (const auto& t : installed())
        if (!t->translate(context, source.constData()).isNull())
            return true;
    return false;
}

}  // namespace pendant
