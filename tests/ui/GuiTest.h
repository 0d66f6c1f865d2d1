#pragma once

// Shared helpers of the offscreen GUI tests: the QApplication, the installation's working
// folder, and a driver that answers modal boxes from inside their nested event loops.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pendant::test {

inline QtMessageHandler& previousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

// The offscreen platform warns on every box shown; that noise hides real messages.
inline void quietOffscreen(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler())
        previousHandler()(type, context, message);
}

// The test program's QApplication (pendant_add_gtest QAPP creates it in main).
inline QApplication& app() {
    static const bool installed =
        (previousHandler() = qInstallMessageHandler(quietOffscreen), true);
    (void)installed;
    return *qApp;
}

// The staged installation's working folder, so that "../_uiFiles/..." resolves.
inline bool enterWorkFolder() {
    const char* stage = std::getenv("PENDANT_STAGE_DIR");
    return stage && QDir::setCurrent(QString::fromUtf8(stage) + QStringLiteral("/exeFiles"));
}

// Polls for the active modal widget on every pass of the event loop and hands it to
// `act` until `act` returns true. A box that is still open `maxTicks` passes later (no
// answer, or an answer that did not close it) is closed, so that a fault fails the test
// instead of hanging it.
class ModalDriver : public QObject {
  public:
    using Act = std::function<bool(QWidget* modal)>;

    explicit ModalDriver(Act act, int maxTicks = 2000) : act_(std::move(act)), max_(maxTicks) {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(1);
    }

    int acted() const { return acted_; }
    bool gaveUp() const { return gaveUp_; }
    bool done() const { return done_ && !gaveUp_; }

  private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (done_)
                timer_.stop();
            return;
        }
        if (seen_ != modal) {
            seen_ = modal;
            ++acted_;
        }
        if (!done_ && act_(modal))
            done_ = true;
        else if (++ticks_ > max_) {
            gaveUp_ = true;
            modal->close();
        }
    }

    Act act_;
    int max_;
    int ticks_ = 0;
    int acted_ = 0;
    bool gaveUp_ = false;
    bool done_ = false;
    QPointer<QWidget> seen_;
    QTimer timer_;
};

// The button of a message box whose text is `text`, or null.
inline QAbstractButton* boxButton(QWidget* modal, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A question of its own form (the change question) answers with buttons of the same texts.
    const QList<QAbstractButton*> buttons =
        box ? box->buttons()
            : (qobject_cast<QDialog*>(modal) ? modal->findChildren<QAbstractButton*>()
                                             : QList<QAbstractButton*>());
    for (QAbstractButton* b : buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

// Answers every box for as long as it lives (YES where there is one, else OK) and keeps
// "title/text" of each, so that no box can hang a test.
struct AnswerEveryBox {
    AnswerEveryBox()
        : driver(
              [this](QWidget* m) {
                  auto* box = qobject_cast<QMessageBox*>(m);
                  if (!box) {
                      if (QAbstractButton* yes = boxButton(m, QStringLiteral("&YES"))) {
                          const auto* text = m->findChild<QLabel*>(QStringLiteral("cqTextLbl"));
                          seen.push_back(m->windowTitle() + "/" +
                                         (text ? text->text() : QString()));
                          yes->click();
                      }
                      return false;
                  }
                  QAbstractButton* x = boxButton(m, QStringLiteral("&YES"));
                  if (!x)
                      x = boxButton(m, QStringLiteral("&OK"));
                  if (!x && !box->buttons().isEmpty())
                      x = box->buttons().first();
                  if (x) {
                      seen.push_back(box->windowTitle() + "/" + box->text());
                      x->click();
                  }
                  return false;
              },
              1000000) {}
    std::vector<QString> since(size_t n) const {
        return std::vector<QString>(seen.begin() + static_cast<long>(std::min(n, seen.size())),
                                    seen.end());
    }
    std::vector<QString> seen;
    ModalDriver driver;
};

}  // namespace pendant::test
