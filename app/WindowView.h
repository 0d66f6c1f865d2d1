#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

#include "app/PollerView.h"
#include "ui/window/MainWindow.h"

namespace pendant {

// PollerView on the main window. Its calls come from the poller's thread, which never
// dereferences the window: every call posts its change to the main thread, where the window
// is checked and its widgets are looked up by name; only the position goes straight into the
// working set, through the window's shared slot. Calls after the window is gone do nothing.
class WindowView : public PollerView {
  public:
    explicit WindowView(MainWindow* window);

    void labels(const LabelTexts& texts) override;
    void statusMessage(const std::string& text) override;
    void controllerStatus(const std::string& text, bool resetEnabled) override;
    void programs(const ProgramItems& items) override;
    void teachDataEntry() override;
    void identify(const Identification& id) override;
    void setServo(bool on) override;
    void releaseServoWatcher() override;
    void useAux(bool on) override;
    void position(const std::array<double, 21>& record) override;
    void keyMode(int mode) override;
    void dateTime(const std::string& clockText) override;
    void actionHome() override;
    void actionLogin() override;
    void criticalError() override;
    void encoderReset() override;
    void keyToAuto() override;
    void keyToTeach(bool closeBox) override;
    void checkLogout(int mode) override;
    // Greys the position labels and the controller status label in the form's disabled look
    // and says "No controller data" in the status label while the values are not current.
    void dataCurrent(bool current) override;

    // Kept by the main thread: the teaching screen shows its auxiliary-axis tab.
    bool auxTabShown() const { return auxTab_.load(); }
    // Closes the main window (link lost).
    void closeWindow();
    // Start-up could not go through after the window was shown: the window closes and the
    // terminate window says why ("Exception : " and the error).
    void startFailed(const std::string& error);

  private:
    template <class F>
    void post(F&& f);

    // Copied into each posted change and checked there, on the main thread.
    const QPointer<MainWindow> window_;
    std::shared_ptr<MainWindow::TdSlot> td_;
    std::atomic<bool> auxTab_{false};
    // Labels by object name, used on the main thread only (inside posted changes).
    struct LabelCache;
    std::shared_ptr<LabelCache> labels_;
};

}  // namespace pendant
