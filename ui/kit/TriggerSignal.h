#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <string>
#include <type_traits>

namespace pendant {

// What a worker thread raises instead of touching a widget. The trigger lives on the main
// thread; a slot connected with the default (automatic) connection runs inside `run` when
// raised there and is queued to the main thread's event loop, in raising order, when raised
// on any other thread.
class TriggerSignal : public QObject {
    Q_OBJECT
  public:
    // The record of `triggered_tuple`: a fixed group of values passed as one argument.
    using Record = QVariantList;

    explicit TriggerSignal(QObject* parent = nullptr) : QObject(parent) {}

    // Emits one signal chosen by the exact argument types, or none:
    //   ()                    triggered
    //   (text)                triggered_str
    //   (Record)              triggered_tuple
    //   (integer, integer)    triggered_int_int
    //   (text, text)          triggered_str_str
    // Texts are QString, std::string or a C string; integers are any integer type but bool
    // and the character types. Every other shape (one integer, a text and an integer, a
    // null first argument, a truth value for an integer) emits nothing.
    template <typename... A>
    void run(const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            emit triggered();
        } else if constexpr (sizeof...(A) == 1) {
            runOne(args...);
        } else if constexpr (sizeof...(A) == 2) {
            runTwo(args...);
        }
    }

  signals:
    void triggered();
    void triggered_str(const QString& text);
    void triggered_int_int(int first, int second);
    void triggered_str_str(const QString& first, const QString& second);
    void triggered_tuple(const QVariantList& record);

  private:
    template <typename T>
    using Bare = std::remove_cv_t<std::remove_reference_t<std::decay_t<T>>>;

    template <typename T>
    static constexpr bool isText =
        std::is_same_v<Bare<T>, QString> || std::is_same_v<Bare<T>, std::string> ||
        std::is_same_v<Bare<T>, const char*> || std::is_same_v<Bare<T>, char*>;

    template <typename T>
    static constexpr bool isInteger =
        std::is_integral_v<Bare<T>> && !std::is_same_v<Bare<T>, bool> &&
        !std::is_same_v<Bare<T>, char> && !std::is_same_v<Bare<T>, signed char> &&
        !std::is_same_v<Bare<T>, unsigned char> && !std::is_same_v<Bare<T>, wchar_t> &&
        !std::is_same_v<Bare<T>, char16_t> && !std::is_same_v<Bare<T>, char32_t>;

    static QString text(const QString& t) { return t; }
    static QString text(const std::string& t) { return QString::fromStdString(t); }
    static QString text(const char* t) { return QString::fromUtf8(t); }

    template <typename T>
    void runOne(const T& a) {
        if constexpr (isText<T>)
            emit triggered_str(text(a));
        else if constexpr (std::is_same_v<Bare<T>, Record>)
            emit triggered_tuple(a);
    }

    template <typename T, typename U>
    void runTwo(const T& a, const U& b) {
        if constexpr (isText<T> && isText<U>)
            emit triggered_str_str(text(a), text(b));
        else if constexpr (isInteger<T> && isInteger<U>)
            emit triggered_int_int(static_cast<int>(a), static_cast<int>(b));
    }
};

}  // namespace pendant
