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

    QStringList files;
    if (language == Language::Korean)
        files << QStringLiteral("qtbase_ko.qm") << QStringLiteral("pendant_ko.qm");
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
        QCoreApplication::installTranslator(t.get());
        translators.push_back(std::move(t));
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
