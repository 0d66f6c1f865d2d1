#pragma once

#include <QList>
#include <QMargins>
#include <QMessageBox>
#include <QPair>
#include <QRect>
#include <QString>

#include "ui/kit/TriggerSignal.h"

class QLabel;

namespace pendant {

// Every pop-up of the pendant. One instance, the shared box, belongs to the main window;
// workers reach it through `popup_msgbox_show`. Each pop-up runs modally with a nested event
// loop, so the operations may be called on the main thread only. The boxes are frameless, so
// each shows its title above its text.
class MsgBox : public QMessageBox {
    Q_OBJECT
  public:
    static constexpr QRect kSharedGeometry{320, 304, 640, 192};
    static constexpr QRect kCallGeometry{320, 272, 640, 256};

    explicit MsgBox(QWidget* parent = nullptr);

    // triggered_str_str (title, text) shows the shared box.
    TriggerSignal popup_msgbox_show;
    // Answer of the last choice box: QMessageBox::Yes or QMessageBox::No.
    QMessageBox::StandardButton reply = QMessageBox::No;

    // Style sheet of every pop-up; `minHeight` is 192 for the shared box, 256 otherwise.
    static QString styleSheetFor(int minHeight);
    // Frameless, on top, no title-bar controls; still a window of its own when it has a
    // parent.
    static constexpr Qt::WindowFlags kFlags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

    // Messages waiting for the shared box, in order.
    int pending() const { return queue_.size(); }

    // The title line above the text, shown when the title is not empty.
    static constexpr const char* kTitleLabel = "msgBoxTitleLbl";

    // The title line of a box of these kinds (shown above the text; hidden when empty).
    struct TitleBand {
        QLabel* label = nullptr;
        QMargins base;  // the layout's own margins, before the band
        void show(QMessageBox& box);
        void place(QMessageBox& box);
    };

  public slots:
    // Sets the shared box's title and text and runs it. While it is already running, the
    // message waits and opens the box again once the operator closed the one shown, so none
    // is lost; one equal to the message shown or to one waiting is not queued twice.
    void Popup_MsgBox_show(const QString& title, const QString& text);
    // A box of its own for this call, with one "&OK" button.
    void Popup_MsgBox(const QString& title, const QString& text);
    // A box of its own with "&YES" and "&NO"; returns Yes only when YES was clicked.
    // Escape and any other way of closing give No.
    QMessageBox::StandardButton Popup_MsgBox_Choice(const QString& title, const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    using Message = QPair<QString, QString>;
    bool running_ = false;
    Message shown_;
    QList<Message> queue_;
    TitleBand title_;
};

}  // namespace pendant
