#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "ui/home/Login.h"

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace pendant {

class History;
struct Services;

// The clock time of history lines: the real-time clock's text on the pendant (Linux), else
// the current date and time as "yyyy-MM-dd hh:mm:ss".
QString clockTimeText();

// The login dialog "Login.ui" and the main window's entries, pages and labels that the
// login logic changes. Main thread only.
class LoginScreen : public QObject, public LoginView {
    Q_OBJECT
  public:
    // Loads the dialog (a missing object throws, naming it) and connects actionLogin and the
    // dialog's buttons. The credentials are the settings' login keys.
    explicit LoginScreen(std::shared_ptr<const Services> services);
    ~LoginScreen() override;

    QDialog* login = nullptr;
    LoginLogic& logic() { return *logic_; }
    // settingFrame_2's height from the form: the GUEST view.
    int guestFrameHeight() const { return guestHeight_; }

  public slots:
    void Login_Open();
    void Login_Check();
    void Login_Cancel();
    void check_logout(int key);

  private:
    int keySwitch() const override;
    QString clockTime() override;
    void history(const QString& entry, const QString& time) override;
    void uncheckLoginEntry() override;
    void openDialog() override;
    void closeDialog() override;
    void teachModeFirst() override;
    void wrongCredentials() override;
    void levelShown(const QString& modeName, const QString& account) override;
    void teachingEntry(bool enabled) override;
    void settingEntry() override;
    void settingFrameHeight(std::optional<int> height) override;
    void loginEntry(bool loggedIn) override;
    void showMainPage() override;
    void showLoginPage() override;
    void fireHome() override;

    std::shared_ptr<const Services> services_;
    QWidget* window_;
    std::unique_ptr<LoginLogic> logic_;
    QRadioButton* user_ = nullptr;
    QRadioButton* engineer_ = nullptr;
    QRadioButton* expert_ = nullptr;
    QLineEdit* id_ = nullptr;
    QLineEdit* password_ = nullptr;
    QFrame* frame_ = nullptr;
    QLabel* caption_ = nullptr;
    int guestHeight_ = 0;
};

}  // namespace pendant
