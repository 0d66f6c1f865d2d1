#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QEvent;
class QDialog;
class QTextEdit;
class QWidget;

namespace pendant {

class KeyPad;
class Keyboard;
class Keyboard_qline;
class Memo_Keyboard;

// What a touch on a watched object does, decided by the event kind and the object's name
// alone.
enum class TouchAction {
    None,
    MemoKeyboard,    // the memo editor's viewport
    Posture,         // "Tch_Target_Posture_1"
    Crossover,       // "Tch_Target_Mt_1" (only while Tch_UseCC is checked)
    Rbcoord,         // "Tch_Target_Rbcoord"
    Tool,            // "Tch_Select_Tool"
    LineKeyboard,    // "...Editor...": Keyboard_qline
    Keyboard,        // "...QLine...": Keyboard
    OutputPress,     // tchOutFrame_n / tchOutLbl_n pressed
    ArmOutputPress,  // tchAOutFrame_n / tchAOutLbl_n pressed
    Keypad,          // any other watched field
    OutputRelease,   // hold-type output tile released (RQMNU, RQMYU: outputs 1, 2, 3, 6)
    OutputClick,     // any other output tile released
    ArmOutputClick,  // arm output tile released
};

struct TouchRoute {
    TouchAction action = TouchAction::None;
    int number = 0;           // output number of the tile actions
    QRect keypad;             // where the keypad stands (Keypad)
    bool setsTarget = false;  // the touched object becomes obj_target
};

// `press` false is a release. `memoViewport` is true for the memo editor's viewport.
TouchRoute touchRoute(const QString& objectName, bool press, bool memoViewport,
                      const QString& modelCode);

// Carries out the routes for the main window's event filter. The selection dialogs and the
// output tiles are reached through hooks, so that their screens can wire themselves in;
// unset, the selection hooks run the window's dialog modally and the output hooks do
// nothing.
class TouchRouter : public QObject {
    Q_OBJECT
  public:
    // The entry dialogs a route opens and the widgets it asks about.
    struct Entry {
        KeyPad* keypad = nullptr;
        Keyboard* keyboard = nullptr;
        Keyboard_qline* lineKeyboard = nullptr;
        Memo_Keyboard* memoKeyboard = nullptr;
        QTextEdit* memoEdit = nullptr;
        QWidget* teachingPage = nullptr;  // holds Tch_UseCC
    };
    // `filter` is the object whose event filter calls route (the window).
    TouchRouter(QObject* filter, Entry entry);

    // The selection dialogs a route runs modally when its hook is unset.
    struct Dialogs {
        QPointer<QDialog> posture, crossover, rbcoord, tool;
    };
    Dialogs dialogs;
    // The model code the routes depend on (model identification sets it).
    QString modelname;
    // The field a route last made the entry target, and the memo keyboard's target.
    QPointer<QObject> obj_target;
    QPointer<QObject> keybord_target;

    struct Hooks {
        std::function<void()> posture;
        std::function<void()> crossover;  // the jog screen's Show_CC
        std::function<void()> rbcoord;
        std::function<void()> tool;
        std::function<void(int)> outputPressed;     // pressed_tchOutBtn_n
        std::function<void(int)> outputReleased;    // release_tchOutBtn_n
        std::function<void(int)> outputClicked;     // clicked_tchOutBtn_n
        std::function<void(int)> armOutputPressed;  // pressed_tchAOutBtn_n
        std::function<void(int)> armOutputClicked;  // clicked_tchAOutBtn_n
    };
    Hooks hooks;

    // Registers an object with the filter (installs the window's event filter on it).
    void watch(QObject* object);
    // Called by MainWindow::eventFilter; never consumes the event.
    void route(QObject* watched, QEvent* event);
    // The last route taken (tests, diagnostics).
    TouchRoute last() const { return last_; }

  private:
    struct TileTouch {
        int type = 0;
        unsigned long timestamp = 0;
        int number = 0;
        bool arm = false;
        bool operator==(const TileTouch& o) const {
            return type == o.type && timestamp == o.timestamp && number == o.number && arm == o.arm;
        }
    };
    QObject* filter_;
    Entry entry_;
    TouchRoute last_;
    TileTouch lastTile_;
};

}  // namespace pendant
