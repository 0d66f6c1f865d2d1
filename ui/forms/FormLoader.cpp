#include "ui/forms/FormLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMap>
#include <QMutex>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUiLoader>
#include <QVariant>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#include "base/Log.h"

namespace pendant::forms {

namespace {

// Set by loadForm on the form's top widget and read by formFileOf, which climbs the parents to
// find it.
const char kFileProperty[] = "pendantFormFile";

QString& dirSetting() {
    static QString dir = QStringLiteral("../_uiFiles");
    return dir;
}

QString& imageDirSetting() {
    static QString dir = QStringLiteral("../image");
    return dir;
}

// The closing slash belongs to the prefix, so "../images/a.png" does not match. resolveImage cuts
// exactly this length: "../image/icons/a.png" becomes "icons/a.png" under imageDir().
const QString kImagePrefix = QStringLiteral("../image/");

const char kHeldSheet[] = "pendantHeldSheet";

// Images already checked once; a form set names the same few dozen files many times. The
// header is enough to check one: the style sheets decode it when a widget first needs it.
bool imageLoads(const QString& resolved) {
    static QMutex mutex;
    // Only successes are kept, so a file that failed is looked at again on the next call. The key
    // is the resolved path, so a changed image folder is checked afresh.
    static QSet<QString> good;
    {
        QMutexLocker lock(&mutex);
        if (good.contains(resolved))
            return true;
    }
    // The file is read without the lock; two threads may then check the same image, which costs
    // time only, since inserting a path twice changes nothing.
    QImageReader reader(resolved);
    if (!reader.canRead() || !reader.size().isValid())
        return false;
    QMutexLocker lock(&mutex);
    good.insert(resolved);
    return true;
}

// The first "../image/..." of a style sheet that does not load, or an empty text.
QString badImageIn(const QString& styleSheet) {
    // Quotes are optional and stay out of the capture: url("../image/a.png") and
    // url(../image/a.png) both give ../image/a.png. The trim below removes blanks left before the
    // bracket of an unquoted path.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*[\"']?([^)\"']+)[\"']?\\s*\\)"));
    for (auto it = url.globalMatch(styleSheet); it.hasNext();) {
        const QString path = it.next().captured(1).trimmed();
        // Paths without the prefix, such as Qt resources, are passed over unchecked.
        if (path.startsWith(kImagePrefix) && !imageLoads(resolveImage(path)))
            return path;
    }
    return QString();
}

// Style sheets hold their images through the pixmap cache: with Qt's default 10 MiB the
// full-screen backgrounds fall out of it, and every widget then decodes its own copy again.
void sizePixmapCache() {
    // The static initialiser runs the lambda once, however many forms are loaded. Taking the
    // maximum leaves a larger limit set elsewhere in force.
    static const bool sized = [] {
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), kPixmapCacheKiB));
        return true;
    }();
    (void)sized;
}

// One loader for every form, made with an empty library path: in Qt 5.15 the constructor
// loads every Designer plugin it finds (web views pulling in QtWebKit, Qml, Quick), so
// clearing the path afterwards is too late. Without plugins it makes the built-in widgets only.
QUiLoader& formLoader() {
    static QUiLoader* loader = [] {
        const QStringList paths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        auto* l = new QUiLoader;
        QCoreApplication::setLibraryPaths(paths);
        // A form's texts follow a language change (base/Language) by themselves.
        l->setLanguageChangeEnabled(true);
        return l;
    }();
    return *loader;
}

// For example "form ../_uiFiles/TP_9.ui, object pageList: missing (QStackedWidget)"; the object
// part is dropped when the name is empty.
QString describe(const QString& file, const QString& object, const QString& message) {
    QString s = QStringLiteral("form ") + file;
    if (!object.isEmpty())
        s += QStringLiteral(", object ") + object;
    return s + QStringLiteral(": ") + message;
}

// Logs before throwing, so the fault is on record even when a caller swallows the exception.
[[noreturn]] void fail(const QString& file, const QString& object, const QString& message) {
    FormError e(file, object, message);
    LOG_WARNING(std::string(e.what()));
    throw e;
}

// findChildren looks below the root only, so the root is tested by itself. All matches are
// returned because contractViolations has to tell one from several.
QObjectList namedDescendants(const QObject* root, const QString& name) {
    QObjectList found;
    if (root->objectName() == name)
        found << const_cast<QObject*>(root);
    found << root->findChildren<QObject*>(name);
    return found;
}

// Pages of a stacked or tab widget, by index.
QStringList pageNames(const QObject* container) {
    // Stays empty for any other class of container, which makes contractViolations report its page
    // 0 as absent.
    QStringList names;
    if (auto s = qobject_cast<const QStackedWidget*>(container)) {
        for (int i = 0; i < s->count(); ++i)
            names << s->widget(i)->objectName();
    } else if (auto t = qobject_cast<const QTabWidget*>(container)) {
        for (int i = 0; i < t->count(); ++i)
            names << t->widget(i)->objectName();
    }
    return names;
}

// The form's text with the image-bearing style sheets renamed to the held property, which
// QUiLoader sets as a plain dynamic property: those of every widget on a page of a stacked or
// tab widget, and all of a dialog's, which is hidden until it opens. A page's own sheet is
// set at once: it is the background the pages share, and the sheets of what is on the page
// cascade from it as they always did.
QByteArray holdImageSheets(QIODevice& form) {
    QByteArray out;
    QXmlStreamReader in(&form);
    QXmlStreamWriter xml(&out);
    struct Open {
        bool container, page, held;
    };
    QVector<Open> widgets;  // the <widget> elements open at this point
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement() && in.name() == QLatin1String("widget")) {
            const QStringRef cls = in.attributes().value(QLatin1String("class"));
            Open open{cls == QLatin1String("QStackedWidget") || cls == QLatin1String("QTabWidget"),
                      false, cls == QLatin1String("QDialog")};
            if (!widgets.isEmpty()) {
                open.page = widgets.back().container;
                open.held = widgets.back().held || widgets.back().page;
            }
            widgets.push_back(open);
        } else if (in.isEndElement() && in.name() == QLatin1String("widget") &&
                   !widgets.isEmpty()) {
            widgets.pop_back();
        } else if (in.isStartElement() && in.name() == QLatin1String("property") &&
                   !widgets.isEmpty() && widgets.back().held &&
                   in.attributes().value(QLatin1String("name")) == QLatin1String("styleSheet")) {
            if (!in.readNextStartElement())
                break;  // an empty property: the loader reports what is wrong
            const QXmlStreamAttributes stringAttributes = in.attributes();
            const QString sheet = in.readElementText();
            in.skipCurrentElement();  // to </property>
            const bool hold = sheet.contains(QLatin1String("url("), Qt::CaseInsensitive);
            xml.writeStartElement(QStringLiteral("property"));
            xml.writeAttribute(QStringLiteral("name"), hold ? QString::fromLatin1(kHeldSheet)
                                                            : QStringLiteral("styleSheet"));
            if (hold)
                xml.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
            xml.writeStartElement(QStringLiteral("string"));
            xml.writeAttributes(stringAttributes);
            xml.writeCharacters(sheet);
            xml.writeEndElement();
            xml.writeEndElement();
            continue;
        }
        xml.writeCurrentToken(in);
    }
    return in.hasError() ? QByteArray() : out;
}

void applyHeldSheet(QWidget* w) {
    const QVariant held = w->property(kHeldSheet);
    if (!held.isValid())
        return;
    w->setProperty(kHeldSheet, QVariant());
    if (w->styleSheet().isEmpty())
        w->setStyleSheet(held.toString());
}

// Gives widgets what was held back for them at their first Show, which reaches a widget
// before it paints: the page of a stack when it becomes current, a dialog's children when
// it opens.
class FirstShow : public QObject {
  public:
    // Never deleted: a widget may hold something until the process ends.
    static FirstShow& instance() {
        static FirstShow* f = new FirstShow;
        return *f;
    }
    void watch(QWidget* w) { w->installEventFilter(this); }
    void add(QWidget* w, const QByteArray& what, std::function<void()> apply) {
        auto& actions = pending_[w];
        if (actions.isEmpty())
            connect(w, &QObject::destroyed, this, [this, w] { pending_.remove(w); });
        actions[what] = std::move(apply);
        watch(w);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            w->removeEventFilter(this);
            applyHeldSheet(w);
            const auto actions = pending_.take(w);
            for (const auto& apply : actions)
                apply();
        }
        return false;
    }

  private:
    QHash<QWidget*, QMap<QByteArray, std::function<void()>>> pending_;
};

}  // namespace

FormError::FormError(const QString& file, const QString& object, const QString& message)
    : std::runtime_error(describe(file, object, message).toStdString()),
      file_(file),
      object_(object) {}

QString formDir() {
    return dirSetting();
}
// Affects later loads only; a form already loaded keeps the path it was stamped with.
void setFormDir(const QString& dir) {
    dirSetting() = dir;
}

QString formPath(const QString& file) {
    return QDir(formDir()).filePath(file);
}

QString imageDir() {
    return imageDirSetting();
}
void setImageDir(const QString& dir) {
    imageDirSetting() = dir;
}

QString resolveImage(const QString& path) {
    if (!path.startsWith(kImagePrefix))
        return path;
    return QDir(imageDir()).filePath(path.mid(kImagePrefix.size()));
}

// The check goes through imageDir(), but the path comes back unresolved, so the call can be
// wrapped around an argument. On failure the image path takes the place of the form file in
// FormError.
QString requireImage(const QString& path) {
    if (!imageLoads(resolveImage(path)))
        fail(path, QString(), QStringLiteral("image cannot be loaded"));
    return path;
}

// Reads the XML without building anything and leaves the device wherever it stopped, so the caller
// must rewind before loading. Malformed XML also ends the loop; the widgets found so far are
// returned and the syntax error is left for the load itself to report.
QStringList pluginWidgets(QIODevice& form, const QStringList& available) {
    QStringList found;
    QXmlStreamReader xml(&form);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("widget"))
            continue;
        const QString cls = xml.attributes().value(QLatin1String("class")).toString();
        if (!available.contains(cls))
            found << QStringLiteral("%1 is a %2, which needs a widget plugin")
                         .arg(xml.attributes().value(QLatin1String("name")).toString(), cls);
    }
    return found;
}

// The wording matters: loadForm cuts the object's name out of the first fault, taking the word
// after "missing " or else the first word. A new kind of object fault must keep to that pattern.
QStringList contractViolations(const QObject* root, const FormContract& contract) {
    QStringList faults;
    if (!root->inherits(contract.rootClass.toLatin1().constData()))
        faults << QStringLiteral("top widget is a %1, not a %2")
                      .arg(QString::fromLatin1(root->metaObject()->className()),
                           contract.rootClass);
    for (const RequiredObject& r : contract.objects) {
        const QObjectList found = namedDescendants(root, r.name);
        if (found.isEmpty()) {
            faults << QStringLiteral("missing %1 (%2)").arg(r.name, r.className);
        } else if (found.size() > 1) {
            // With several matches a lookup by name could return any of them, so the classes are
            // not examined further.
            faults << QStringLiteral("%1 appears %2 times").arg(r.name).arg(found.size());
        } else if (!found.front()->inherits(r.className.toLatin1().constData())) {
            faults << QStringLiteral("%1 is a %2, not a %3")
                          .arg(r.name,
                               QString::fromLatin1(found.front()->metaObject()->className()),
                               r.className);
        } else if (r.checkable && !found.front()->property("checkable").toBool()) {
            faults << QStringLiteral("%1 is not checkable").arg(r.name);
        }
    }
    for (const PageOrder& o : contract.orders) {
        const QObjectList found = namedDescendants(root, o.container);
        if (found.size() != 1)
            continue;  // reported above when it is required
        const QStringList pages = pageNames(found.front());
        // Only the pages the contract lists are compared; further pages at the end are accepted.
        for (int i = 0; i < o.pages.size(); ++i) {
            if (i >= pages.size() || pages[i] != o.pages[i]) {
                faults << QStringLiteral("%1 page %2 is %3, not %4")
                              .arg(o.container)
                              .arg(i)
                              .arg(i < pages.size() ? pages[i] : QStringLiteral("absent"),
                                   o.pages[i]);
                // One inserted page shifts all that follow, so only the first mismatch is
                // reported. With A, B, C expected and A, X, B, C found, the fault is "page 1 is X,
                // not B" and nothing is said of page 2.
                break;
            }
        }
    }
    return faults;
}

QWidget* loadForm(const QString& file, QWidget* parent) {
    const QString path = formPath(file);
    const FormContract* contract = formContract(file);
    if (!contract)
        fail(path, QString(), QStringLiteral("no contract for this form"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, QString(), QStringLiteral("cannot be opened: ") + f.errorString());
    sizePixmapCache();
    QUiLoader& loader = formLoader();
    const QStringList plugins = pluginWidgets(f, loader.availableWidgets());
    if (!plugins.isEmpty())
        fail(path, plugins.front().section(QLatin1Char(' '), 0, 0),
             plugins.join(QStringLiteral("; ")));
    f.seek(0);
    QByteArray text = holdImageSheets(f);
    QBuffer held(&text);
    held.open(QIODevice::ReadOnly);
    f.seek(0);
    loader.setWorkingDirectory(QDir::current());
    // A text that is not XML goes to the loader as it is, for its own message.
    QWidget* w = loader.load(text.isEmpty() ? static_cast<QIODevice*>(&f) : &held, parent);
    if (!w)
        fail(path, QString(), QStringLiteral("cannot be loaded: ") + loader.errorString());
    w->setProperty(kFileProperty, path);
    const QStringList faults = contractViolations(w, *contract);
    if (!faults.isEmpty()) {
        delete w;
        const QString first = faults.front();
        const QString object = first.startsWith(QStringLiteral("missing "))
                                   ? first.mid(8).section(QLatin1Char(' '), 0, 0)
                                   : first.section(QLatin1Char(' '), 0, 0);
        fail(path, object, faults.join(QStringLiteral("; ")));
    }
    QList<QWidget*> widgets = w->findChildren<QWidget*>();
    widgets.prepend(w);
    for (QWidget* c : widgets) {
        QString bad = badImageIn(c->styleSheet());
        if (bad.isEmpty())
            bad = badImageIn(heldStyleSheet(c));
        if (!bad.isEmpty()) {
            const QString object = c->objectName();
            delete w;
            fail(path, object, QStringLiteral("image %1 cannot be loaded").arg(bad));
        }
    }
    for (QWidget* c : widgets)
        if (c->property(kHeldSheet).isValid())
            FirstShow::instance().watch(c);
    return w;
}

QString heldStyleSheet(const QWidget* w) {
    return w->property(kHeldSheet).toString();
}

void addStyleSheet(QWidget* w, const QString& text) {
    const QVariant held = w->property(kHeldSheet);
    if (held.isValid())
        w->setProperty(kHeldSheet, held.toString() + QLatin1Char(' ') + text);
    else
        w->setStyleSheet(w->styleSheet() + QLatin1Char(' ') + text);
}

void dropHeldStyleSheet(QWidget* w) {
    w->setProperty(kHeldSheet, QVariant());
}

void holdUntilShown(QWidget* w) {
    const QString sheet = w->styleSheet();
    if (sheet.isEmpty())
        return;
    w->setProperty(kHeldSheet, sheet);
    w->setStyleSheet(QString());
    FirstShow::instance().watch(w);
}

void whenShown(QWidget* w, const char* what, std::function<void()> apply) {
    if (w->isVisible())
        apply();
    else
        FirstShow::instance().add(w, QByteArray(what), std::move(apply));
}

QIcon icon(const QString& path) {
    static QHash<QString, QIcon> icons;
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(path));
    return *it;
}

// The nearest stamped ancestor wins, so an object in a form nested inside another names the inner
// file.
QString formFileOf(const QObject* root) {
    for (const QObject* o = root; o; o = o->parent()) {
        const QVariant v = o->property(kFileProperty);
        if (v.isValid())
            return v.toString();
    }
    return QString();
}

QObject* findNamed(const QObject* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return const_cast<QObject*>(root);
    return root->findChild<QObject*>(name);
}

// Repeats the lookup to tell an object of the wrong class from one that is absent. A null root
// counts as absent and gives an empty file name.
void throwMissing(const QObject* root, const QString& name, const char* className) {
    const QObject* o = findNamed(root, name);
    const QString why = o ? QStringLiteral("is a %1, not a %2")
                                .arg(QString::fromLatin1(o->metaObject()->className()),
                                     QString::fromLatin1(className))
                          : QStringLiteral("missing (%1)").arg(QString::fromLatin1(className));
    fail(formFileOf(root), name, why);
}

}  // namespace pendant::forms
