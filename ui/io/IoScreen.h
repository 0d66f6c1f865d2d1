#pragma once

// The I/O page and the teaching page's output tiles: wires the form's widgets to the output
// logic (io/OutputPanel.h) and applies its changes on the main thread. Outputs held in press
// mode go through the held-press helper (ui/HoldToRun).

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>
#include <set>

#include "io/IOSet.h"
#include "io/OutputPanel.h"
#include "ui/kit/HoldToRun.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

namespace pendant {

struct Services;

class IoScreen : public QObject, private OutputView {
    Q_OBJECT
  public:
    // Finds the widgets (throws naming a missing one); IO_init wires them.
    IoScreen(std::shared_ptr<const Services> services, IoChannel channel);
    ~IoScreen() override;

    // "Press" when the model's outputs work in press mode, else "Toggle".
    QString IOstate_mode = QStringLiteral("Toggle");
    // The press entry's check of the pendant connection; false once it failed.
    bool check_pendant_connection = true;

    // I/O page wiring and the teaching tiles' signals.
    void IO_init();

    // Model identification's entry: the main window's io model and the address map.
    void setModel(const QString& code);

    IOSet& io() { return io_; }
    OutputPanel& panel() { return panel_; }
    // What the I/O watcher reports to: each call posted to the main thread, in order.
    // Safe to keep after the screen is gone (later reports are dropped).
    std::shared_ptr<IoView> watcherView();

    // The teaching page's output page: 0..3 digital, 4 arm outputs.
    int tchOutPage_CHECK = 0;

    // Widgets, index n - 1.
    std::array<QPushButton*, 32> tchOutBtn{};
    std::array<QLabel*, 32> tchOutLbl{};
    std::array<QPushButton*, 32> DOBtn{};
    std::array<QPushButton*, 4> tchAOutBtn{};
    std::array<QPushButton*, 4> AOBtn{};
    std::array<QPushButton*, 16> DIBtn{};
    std::array<QPushButton*, 8> AIBtn{};

  public slots:
    void DOExtendOutputPushBtn_clicked();
    void IObtn_Up_select();
    void IObtn_Down_select();
    void Action_IOPress();

  private:
    void setLook(Place place, OutputId output, Look look) override;
    void setInput(int n, bool on) override;
    void setArmInput(int n, bool on) override;
    void setOutputEnabled(int n, bool enabled) override;
    void setOutputLabel(int n, const std::string& text) override;
    void setStatus(const std::string& text) override;
    void setStatesCurrent(bool current) override;
    void addHistory(const std::string& entry) override;
    bool ask(const std::string& title, const std::string& text) override;
    void message(const std::string& title, const std::string& text) override;
    void setPressEntry(bool on) override;

    void wire(QPushButton* button, Place place, OutputId o, bool release);
    QPushButton* control(Place place, OutputId o) const;
    // The held-press helper's view of output o touched at `control`.
    HoldEngine heldOutput(Place place, OutputId o);
    // Outputs 1, 2, 3 and 6 in press mode are held; every other touch previews.
    bool held(OutputId o) const;
    void showOutputPage();

    std::shared_ptr<const Services> services_;
    IOSet io_;
    OutputPanel panel_;
    QTableWidget* DOTable_1 = nullptr;
    QTableWidget* DOTable_2 = nullptr;
    QStackedWidget* DOStackedWidget = nullptr;
    QWidget* DO1to16Widget = nullptr;
    QWidget* DO17to32Widget = nullptr;
    QPushButton* DOExtendOutputPushBtn = nullptr;
    QStackedWidget* Tch_IO_Control = nullptr;
    std::array<QWidget*, 5> tchPages{};
    QPushButton* tchGrprOutBtn_Up = nullptr;
    QPushButton* tchGrprOutBtn_Down = nullptr;
    std::array<QWidget*, 4> staleAreas{};
    // The tiles' frames: the control a touch on a frame or its label holds.
    std::array<QWidget*, 32> tchOutFrame{};
    QPointer<HoldToRun> hold_;
    // Writes a failed "0" again while one is pending.
    QTimer retry_;
    std::shared_ptr<IoView> watcherView_;
};

}  // namespace pendant
