/*
 * Translates English texts at the moment they are shown and keeps widgets in step with the
 * language. A text is looked up whole, then matched against patterns that split off its variable
 * parts, and otherwise stays English. Showing a text on a widget stores the English source in a
 * dynamic property of that widget and registers one function with the single Keeper, which runs it
 * at each language change. The pattern table, the missed texts and the Keeper are shared without a
 * lock, so the calls belong on the main thread.
 */
#include "ui/kit/Shown.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "base/Language.h"

namespace pendant {

namespace {

// Texts the sources make from parts; %1 ... stand for the parts.
const char* const kPatterns[] = {
    QT_TRANSLATE_NOOP("pendant", "Checking Version : %1"),
    QT_TRANSLATE_NOOP("pendant", "Updating Version : %1"),
    QT_TRANSLATE_NOOP("pendant", "Opening Robot... %1"),
    QT_TRANSLATE_NOOP("pendant", "Please check the %1!"),
    QT_TRANSLATE_NOOP("pendant", "%1 could not be set:\n%2"),
    QT_TRANSLATE_NOOP("pendant", "Exception : %1"),
    QT_TRANSLATE_NOOP("pendant", "The teach file could not be written.\n%1"),
    QT_TRANSLATE_NOOP("pendant", "The program list could not be read.\n%1"),
    QT_TRANSLATE_NOOP("pendant", "The teach file put back does not open.\n%1"),
    QT_TRANSLATE_NOOP("pendant", "The tool offsets could not be written.\n%1"),
    QT_TRANSLATE_NOOP("pendant", "%1 offset \"%2\" is not a number."),
    QT_TRANSLATE_NOOP("pendant", "%1 offset %2 is beyond +-%3 %4."),
    QT_TRANSLATE_NOOP("pendant", "Please check your Python Teaching Data.\nPreMsg=%1"),
    QT_TRANSLATE_NOOP("pendant", "Please check your\nPython Teaching Data.\nPreMsg=%1"),
    QT_TRANSLATE_NOOP("pendant", "Please check your Python Teaching Data.\n=%1"),
    QT_TRANSLATE_NOOP("pendant", "Please check your\nPython Teaching Data.\nException=%1"),
    QT_TRANSLATE_NOOP("pendant", "%1 stored in %2\n%3"),
    QT_TRANSLATE_NOOP("pendant", "Tool %1 Offset"),
};

struct Pattern {
    QString source;
    QRegularExpression match;
};

// Built once, at the first text that has no translation of its own. Each %N becomes a lazy capture
// group and the text between is matched literally: "Tool %1 Offset" matches "Tool 3 Offset" with
// the part "3". Groups are numbered by position, so an entry of kPatterns must have its places in
// the order %1, %2, %3 for group N to be part %N.
const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> out;
        static const QRegularExpression place(QStringLiteral("%(\\d)"));
        for (const char* p : kPatterns) {
            const QString source = QString::fromUtf8(p);
            QString expression = QStringLiteral("^");
            int at = 0;
            for (auto it = place.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                expression += QRegularExpression::escape(source.mid(at, m.capturedStart() - at));
                expression += QStringLiteral("(.*?)");
                at = m.capturedEnd();
            }
            // The anchors make the pattern cover the whole text, which also forces a lazy group at
            // the end to take all that is left.
            expression += QRegularExpression::escape(source.mid(at)) + QStringLiteral("$");
            // The dot must match line breaks too, since a part such as an exception's message may
            // run over several lines.
            out.push_back(
                {source,
                 QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption)});
        }
        // The pattern with the most fixed text is the most particular: it goes first.
        std::stable_sort(out.begin(), out.end(), [](const Pattern& a, const Pattern& b) {
            return a.source.size() > b.source.size();
        });
        return out;
    }();
    return all;
}

QString translated(const QString& english) {
    return QCoreApplication::translate(kTextContext, english.toUtf8().constData());
}

QStringList& missed() {
    static QStringList texts;
    return texts;
}

// A text the operator reads: it has a word in it (not a number, a code or a name alone).
bool wordy(const QString& text) {
    // "Run" matches; "OK", "J1" and "12.5" do not, as a letter followed by a lower case one is
    // needed.
    static const QRegularExpression word(QStringLiteral("[A-Za-z][a-z]+"));
    return text.contains(word);
}

// Re-applies the texts of the targets at every language change the application hears of.
class Keeper : public QObject {
  public:
    // Created at first use and never deleted. The application object must exist by then, because
    // the filter is installed on it.
    static Keeper& instance() {
        static Keeper* k = [] {
            auto* keeper = new Keeper;
            QCoreApplication::instance()->installEventFilter(keeper);
            return keeper;
        }();
        return *k;
    }

    void add(QObject* owner, std::function<void()> fn) {
        entries_.push_back({owner, std::move(fn)});
    }

  protected:
    // A filter on the application sees the events of other objects too, and widgets get a
    // LanguageChange of their own. Without the test on `watched` all texts would be applied again
    // for each of them. Returning false lets the event travel on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()) {
            entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return e.owner.isNull(); }),
                           entries_.end());
            const std::vector<Entry> now = entries_;  // a function may add entries
            // The owner is tested again here because a function run earlier in this loop may have
            // deleted it.
            for (const Entry& e : now)
                if (!e.owner.isNull())
                    e.fn();
        }
        return false;
    }

  private:
    struct Entry {
        QPointer<QObject> owner;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
};

// The property a target's text is kept in, and the form loader's translation of it, which
// would put the form's text back at a language change.
const char* textProperty(const QObject* target) {
    return qobject_cast<const QGroupBox*>(target) ? "title" : "text";
}

// Setting an invalid QVariant removes a dynamic property.
void dropFormTranslation(QObject* target, const char* property) {
    target->setProperty(QByteArray("_q_notr_").append(property).constData(), QVariant());
}

void apply(QObject* target, const char* property, const QString& english) {
    target->setProperty(property, shown(english));
}

// The English source lives in a property of the target, and the registered function reads it when
// it runs. Showing "Ready" and later "Stopped" on one label thus leaves a single Keeper entry,
// which applies "Stopped" at the next language change.
void keep(QObject* target, const char* property, const QString& english) {
    dropFormTranslation(target, property);
    const QByteArray key = QByteArray("pendantShown_").append(property);
    // Must be read before the property is written below, or the first call would look like a
    // repeat and never register.
    const bool kept = target->property(key.constData()).isValid();
    target->setProperty(key.constData(), english);
    apply(target, property, english);
    if (kept)
        return;
    const QByteArray name(property);
    // The names are captured as QByteArray copies. The raw `target` is enough, since the Keeper
    // skips an entry whose owner is gone.
    Keeper::instance().add(target, [target, name, key] {
        apply(target, name.constData(), target->property(key.constData()).toString());
    });
}

}  // namespace

QString shown(const QString& english) {
    if (english.isEmpty())
        return english;
    if (hasTranslation(kTextContext, english))
        return translated(english);
    // The first pattern that matches decides, so the order set in patterns() matters.
    for (const Pattern& p : patterns()) {
        const auto m = p.match.match(english);
        if (!m.hasMatch())
            continue;
        // Each %N of the translated pattern takes its part, translated where it can be.
        const QString pattern = translated(p.source);
        static const QRegularExpression place(QStringLiteral("%(\\d)"));
        QString out;
        int at = 0;
        for (auto it = place.globalMatch(pattern); it.hasNext();) {
            const auto pm = it.next();
            // Parts are fetched by the digit in the translated pattern, so a translation may
            // reorder them. "X offset 12 is beyond +-10 mm." gives the parts "X", "12", "10" and
            // "mm"; a translation that starts with %2 starts with "12".
            const QString part = m.captured(pm.captured(1).toInt());
            out += pattern.mid(at, pm.capturedStart() - at);
            out += hasTranslation(kTextContext, part) ? translated(part) : part;
            at = pm.capturedEnd();
        }
        return out + pattern.mid(at);
    }
    // The search through the list keeps each text to one entry, however often a screen shows it.
    if (currentLanguage() == Language::Korean && wordy(english) && !missed().contains(english))
        missed() << english;
    return english;
}

void showText(QObject* target, const QString& english) {
    if (target)
        keep(target, textProperty(target), english);
}

void showTitle(QWidget* window, const QString& english) {
    if (window)
        keep(window, "windowTitle", english);
}

// Does not run `fn` now, and each call adds another entry, even for the same owner.
void onLanguageChange(QObject* owner, std::function<void()> fn) {
    Keeper::instance().add(owner, std::move(fn));
}

QStringList untranslatedShown() {
    return missed();
}

void clearUntranslatedShown() {
    missed().clear();
}

}  // namespace pendant
