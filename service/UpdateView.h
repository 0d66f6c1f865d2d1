#pragma once

// What the settings page's software update shows. The update runs on a worker thread; the
// page's implementation applies each call on the main thread.

#include <QString>

namespace pendant {

class UpdateView {
  public:
    virtual ~UpdateView() = default;
    virtual void status(const QString& text) = 0;  // statusLbl
    // Back from the busy page to the page it was opened on, menu enabled.
    virtual void leaveBusy() = 0;
    // Returns when the operator has closed the box.
    virtual void popup(const QString& title, const QString& text) = 0;
    // An operation history entry, stamped with the time the update started.
    virtual void history(const QString& entry) = 0;
    virtual void log(const QString& line) = 0;
    // Closes the main window, which ends the program; the terminate window then shows
    // `reason`.
    virtual void shutdown(const QString& reason) = 0;
};

}  // namespace pendant
