#pragma once

// The settings page (Setting_init) and the home page's service information and memo: device
// tests, service information, clock, memo, controller reset, temporary mode buttons and the
// software update's buttons. Decisions live in ui/settings/SettingLogic.h; the update itself is
// installed by a higher layer through `runUpdate`.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "base/Settings.h"
#include "service/UpdateView.h"
#include "ui/kit/Navigation.h"
#include "ui/settings/SettingLogic.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace pendant {

class MainWindow;

class SettingPage : public QObject {
    Q_OBJECT
  public:
    // Finds the page's objects (a missing one throws naming it), loads the service
    // information and the memo, and connects the buttons.
    explicit SettingPage(MainWindow* window);

    // The state poller's clock display, every cycle (main thread).
    void showDateTime(const QString& text);
    // controllerResetBtn, and the poller on the key switch's change to TEACH: runs the
    // controller's reset command over SSH (user account) on a worker; a failure shows
    // "ERR!" / "Failed to Reset Error". `done` (if set) runs on the main thread after it.
    void controllerReset();

    // Runs the update on a worker thread: the chosen package path (no escapes) and the
    // view. Set by the layer that carries the installation; unset, the update reports a
    // failure.
    std::function<void(const QString& chosenPath, UpdateView& view)> runUpdate;
    // The file chooser; by default UpdateChooser over the settings' update media.
    std::function<QString()> chooseUpdateFile;
    // The controller reset command; by default over SSH with the user account.
    std::function<void()> resetCommand;

    // The language buttons: the screens change at once, and the choice is kept for the next
    // start by `storeLanguage` (by default pendant/language in the settings file read at
    // start, which a failure to write leaves as it was, with a box saying so).
    void chooseLanguage(Language language);
    std::function<void(Language)> storeLanguage;

    // The highlight limits (highlightSaveBtn): in force at once for the Replace question and
    // the program's history, and kept for the next start by `storeHighlight` (by default
    // teach/highlight_mm and teach/highlight_degrees in the settings file read at start).
    void saveHighlight();
    std::function<void(double millimetres, double degrees)> storeHighlight;

    const QString& chosenPath() const { return chosen_; }
    const QString& storedPath() const { return stored_; }
    QStringList asInfoInForce() const;

  private:
    void wireDeviceTests();
    void wireAsInfo();
    void wireClock();
    void wireMemo();
    void wireUpdate();
    void wireLanguage();
    void showLanguage();
    void wireHighlight();
    void dateTimeEditBtn_clicked();
    void updateOKBtn_clicked();
    bool ask(const QString& title, const QString& text);

    MainWindow* window_;
    QLineEdit* inForce_[4] = {};
    QLineEdit* editor_[4] = {};
    QLineEdit* clock_[6] = {};
    QLineEdit* dateTimeEdit_ = nullptr;
    QLineEdit *highlightMm_ = nullptr, *highlightDeg_ = nullptr;
    QTextEdit* memoEdit_ = nullptr;
    QLabel* updatePathLabel_ = nullptr;
    QPushButton* languageBtn_[2] = {};  // English, Korean
    QString chosen_, stored_;
    Page busyFrom_ = Page::None;
};

}  // namespace pendant
