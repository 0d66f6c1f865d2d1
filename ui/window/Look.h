#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "ui/kit/Styles.h"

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
class Style_sheet : public QObject, public Styles {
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

}  // namespace pendant
