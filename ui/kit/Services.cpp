/*
 * Passes a screen's messages, history entries and status texts on to objects owned elsewhere. The
 * pointers are guarded or weak and tested before use, so a call whose object is gone does nothing,
 * and `ask` answers false. Only `error` shows its box regardless.
 */
#include "ui/kit/Services.h"

#include <QLabel>
#include <QMessageBox>

#include "base/History.h"
#include "device/Devices.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"

namespace pendant {

Messages::Messages(MsgBox* box, QMessageBox* plain) : box_(box), plain_(plain) {}

MsgBox* Messages::box() const {
    return box_;
}

void Messages::ok(const QString& title, const QString& text) const {
    if (box_)
        box_->Popup_MsgBox(title, text);
}

bool Messages::ask(const QString& title, const QString& text) const {
    return box_ && box_->Popup_MsgBox_Choice(title, text) == QMessageBox::Yes;
}

// With neither `over` nor the plain box left, the parent is null and the box opens as a window of
// its own.
void Messages::error(const QString& title, const QString& text, QWidget* over) const {
    QMessageBox::about(over ? over : plain_.data(), shown(title), shown(text));
}

void Messages::shared(const QString& title, const QString& text) const {
    if (box_)
        box_->popup_msgbox_show.run(title, text);
}

void HistoryLog::add(const QString& entry) const {
    add(entry, QString::fromStdString(RTC1307_TimeRead()));
}

void HistoryLog::add(const QString& entry, const QString& time) const {
    // The lock keeps the history alive until both calls are done.
    const std::shared_ptr<History> h = history_.lock();
    if (!h)
        return;
    h->set_historyFile(entry, time);
    h->save_historyFile(entry, time);
}

StatusText::StatusText(QLabel* label) : label_(label) {}

void StatusText::show(const QString& text) const {
    if (label_)
        showText(label_, text);
}

}  // namespace pendant
