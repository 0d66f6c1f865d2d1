#pragma once

// What the window shares with every screen, built once by the window and handed to each
// screen in place of the window itself: the boxes, the operation history, the status label,
// the held-press helper and the touch routing. Each holds guarded pointers, so a screen may
// keep a copy for its posted work: a service whose object is gone does nothing.

#include <QPointer>
#include <QString>
#include <memory>

#include "ui/kit/Navigation.h"

class QLabel;
class QMessageBox;
class QWidget;

namespace pendant {

class History;
class HoldToRun;
class MsgBox;
class TouchRouter;
struct MainForm;

class Messages {
  public:
    Messages() = default;
    Messages(MsgBox* box, QMessageBox* plain);
    // A box of its own with one "&OK" button (main thread).
    void ok(const QString& title, const QString& text) const;
    // The YES/NO box; true only for "&YES" (main thread). False without a box.
    bool ask(const QString& title, const QString& text) const;
    // Qt's plain "about" box of the "ERR!" pop-ups, over the window or over `over` (a dialog
    // that stays on top), main thread.
    void error(const QString& title, const QString& text, QWidget* over = nullptr) const;
    // The shared box, from any thread; messages raised while it is open wait their turn.
    void shared(const QString& title, const QString& text) const;
    MsgBox* box() const;

  private:
    QPointer<MsgBox> box_;
    QPointer<QMessageBox> plain_;
};

class HistoryLog {
  public:
    HistoryLog() = default;
    explicit HistoryLog(std::weak_ptr<History> history) : history_(std::move(history)) {}
    // Shown on the home page and written to the history file, stamped with the pendant
    // clock (main thread).
    void add(const QString& entry) const;
    // The same, stamped with `time` (when the event happened).
    void add(const QString& entry, const QString& time) const;

  private:
    std::weak_ptr<History> history_;
};

class StatusText {
  public:
    StatusText() = default;
    explicit StatusText(QLabel* label);
    // The status label's text (main thread).
    void show(const QString& text) const;

  private:
    QPointer<QLabel> label_;
};

// The window's page switching and menu bar, for the screens that lead to a page of their own.
// The window implements it; main thread but for keySwitch.
class Pages {
  public:
    virtual ~Pages() = default;
    // Records last_page and shows `page`.
    virtual void showPage(Page page) = 0;
    // The side tool bars' entries back to their unchecked look.
    virtual void reset_toolbarStyle() = 0;
    // The key switch as the state poller last posted it: 3 teach, 0 auto.
    virtual int keySwitch() const = 0;
    // The login entry changed its text: the menu bar's spacer before it is set again.
    virtual void loginEntryChanged() = 0;
};

struct Services {
    // The window: every form object is found below it (forms::child).
    QPointer<QWidget> root;
    // The main form's objects; valid while the window is, for a screen's construction.
    const MainForm* form = nullptr;
    Messages messages;
    HistoryLog history;
    StatusText status;
    QPointer<HoldToRun> holdToRun;
    QPointer<TouchRouter> touch;
    // The window itself, which outlives every screen.
    Pages* pages = nullptr;
};

}  // namespace pendant
