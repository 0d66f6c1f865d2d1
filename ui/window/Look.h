#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QDialog;
class QLabel;
class QWidget;

namespace pendant {

class History;
class LoginScreen;
class MainWindow;

// The look of the main form, applied once at construction, and the loading hop between a
// teach-file or viewer switch and the page it leads to. The login dialog, the model
// environments and the servo-dependent enabling of the motion buttons belong here too.
class Style_sheet : public QObject {
    Q_OBJECT
  public:
    // Applies the look; a form object it needs that is missing throws, naming it.
    Style_sheet(MainWindow* window, QLabel* statusLbl, History* history);

    // The login dialog "Login.ui" and its screen.
    LoginScreen* loginScreen = nullptr;
    QDialog* login = nullptr;

    // Shows nothing itself: starts (or restarts) the 100 ms hop; MoveStart follows.
    void LoadingSet();
    bool loadingPending() const { return loadingTimer_.isActive(); }

    // Palette of the pendant.
    static constexpr const char* kBlue = "#3672DF";
    static constexpr const char* kBlueBorder = "#2E5599";
    static constexpr const char* kPressed = "#78C3FF";
    static constexpr const char* kPressedBorder = "#5B86A8";
    static constexpr const char* kDisabled = "#D6D6D6";
    static constexpr const char* kDisabledBorder = "#B3B3B3";
    static constexpr const char* kInactive = "#6E6E6E";
    static constexpr const char* kRunning = "#FFC107";

    // Style sheets shared with the model environments. Image paths are under "../image/".
    static QString imageButton(const QString& normal, const QString& pressed = {});
    static QString blueJointButton();
    static QString greyJointButton();
    static QString blueMoveButton(const QString& icon, const QString& pressedIcon);
    static QString greyMoveButton(const QString& icon);
    static QString actionButton(int pointSize, int radius);

  public slots:
    // The hop's end: stops the timer and shows the page that check_jog_view leads to.
    void MoveStart();

  private:
    void applyPages();
    void applyIndicatorsAndIcons();
    void applyTeachingPage();
    void applyJogButtons();
    void applyIOPage();
    void applySettingsPage();
    void applyInitialPositions();

    template <typename T = QWidget>
    T* need(const char* name) const;
    template <typename T = QWidget>
    T* need(const QString& name) const;

    MainWindow* window_;
    QLabel* statusLbl_;
    History* history_;
    QTimer loadingTimer_;
};

// "../image/" + `path`, loaded for a label when it first shows; a file that cannot be loaded
// is logged by name.
void setImage(QLabel* label, const QString& path);

}  // namespace pendant
