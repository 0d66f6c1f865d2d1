#pragma once

// Loading the installation's forms: QUiLoader plus the contract check, and typed lookup of
// the children a screen needs. Main thread only (widgets).

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <stdexcept>

class QIODevice;
class QStackedWidget;

#include "ui/forms/FormContract.h"

namespace pendant::forms {

// A form that is missing, unreadable, or lacks what the code needs. what() names the file
// and, where there is one, the object.
class FormError : public std::runtime_error {
  public:
    FormError(const QString& file, const QString& object, const QString& message);
    const QString& file() const { return file_; }
    const QString& object() const { return object_; }

  private:
    QString file_;
    QString object_;
};

// Folder the forms are read from: "../_uiFiles" relative to the working folder, unless set.
QString formDir();
void setFormDir(const QString& dir);

// Full path of a form file in formDir().
QString formPath(const QString& file);

// Folder that "../image/..." paths of forms and code stand for when checked: "../image"
// relative to the working folder (where style sheets find them too), unless set.
QString imageDir();
void setImageDir(const QString& dir);

// `path` with a leading "../image/" replaced by imageDir(); other paths unchanged.
QString resolveImage(const QString& path);

// Returns `path` when the image loads; otherwise logs and throws FormError naming it.
// For images the code sets itself (icons, pixmaps).
QString requireImage(const QString& path);

// The pixmap cache that loadForm sets before the first form loads, in KiB: it holds every
// image of the form set, full-screen backgrounds included, once.
inline constexpr int kPixmapCacheKiB = 64 * 1024;

// Loads `file` from formDir() with QUiLoader (no Designer plugins: a form needing a plugin
// widget is refused) and checks it against its contract and every
// "../image/..." its style sheets name. On any fault logs a warning and throws FormError
// naming the file and the first offending object (or image). The result belongs to `parent`
// (or to the caller when parent is null).
QWidget* loadForm(const QString& file, QWidget* parent = nullptr);

// The same, for a form whose top widget the caller wants typed (QMainWindow, QDialog).
template <class T>
T* loadFormAs(const QString& file, QWidget* parent = nullptr) {
    QWidget* w = loadForm(file, parent);
    if (T* t = qobject_cast<T*>(w))
        return t;
    QString cls = QString::fromLatin1(w->metaObject()->className());
    delete w;
    throw FormError(formPath(file), QString(), QStringLiteral("top widget is a ") + cls);
}

// Every way `root` breaks `contract`: missing or doubled objects, wrong classes, pages out of
// order. Empty when the form holds to it.
QStringList contractViolations(const QObject* root, const FormContract& contract);

// The widgets of a form (read from `form`) whose class is not among `available`, as
// "name is a Class, which needs a widget plugin".
QStringList pluginWidgets(QIODevice& form, const QStringList& available);

// A style sheet decodes the images it names as soon as it is set, shown or not. So loadForm
// holds back the image-bearing sheets of the widgets on the pages of stacked and tab widgets
// (not the pages' own) and of every widget of a dialog form (the dialog included), and sets
// each when its widget is first shown, unless the code has set one on it meanwhile. Code
// that adds to such a widget's sheet or clears it goes through addStyleSheet or
// dropHeldStyleSheet, so that the held sheet is neither lost nor revived.

// The sheet held back for `w` until it first shows; empty when there is none.
QString heldStyleSheet(const QWidget* w);

// Adds `text` to the sheet `w` is held to get, or else to the one it has.
void addStyleSheet(QWidget* w, const QString& text);

// Forgets the sheet held back for `w`: it never gets it.
void dropHeldStyleSheet(QWidget* w);

// Takes `w`'s sheet off again until it next shows, and the pictures it holds with it: for a
// window that closes for long. Qt's pixmap cache forgets its pictures once the program has
// been idle for a while, so a sheet kept on a hidden window would hold a copy of its own.
void holdUntilShown(QWidget* w);

// Runs `apply` when `w` is first shown, or at once when it is showing. A later call for the
// same widget and `what` before then replaces the earlier one.
void whenShown(QWidget* w, const char* what, std::function<void()> apply);

// The icon of an image file, made once: a QIcon decodes its file when it is made, so every
// QIcon(path) would hold a copy of its own. Main thread only.
QIcon icon(const QString& path);

// The form file a loaded form came from (empty for other objects).
QString formFileOf(const QObject* root);

// Looks up a named descendant of `root` (widgets, pages, actions) of class T; throws
// FormError naming the form and the object when there is none.
QObject* findNamed(const QObject* root, const QString& name);
[[noreturn]] void throwMissing(const QObject* root, const QString& name, const char* className);

template <class T>
T* child(const QObject* root, const QString& name) {
    if (T* t = qobject_cast<T*>(findNamed(root, name)))
        return t;
    throwMissing(root, name, T::staticMetaObject.className());
}

}  // namespace pendant::forms
