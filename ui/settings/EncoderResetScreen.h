#pragma once

// The encoder reset wizard's screen: the form "encoder_resetter.ui", shown full screen on top
// when show_encoder_resetter is called (the window's trigger of system status 3). The steps are
// EncoderResetLogic's.

#include <QObject>
#include <QPointer>
#include <memory>

#include "service/EncoderResetLogic.h"
#include "ui/kit/TriggerSignal.h"

class QDialog;
class QFrame;
class QPushButton;

namespace pendant {

struct Services;
class Robot;

class EncoderResetter : public QObject {
    Q_OBJECT
  public:
    // Built once by the window's owner; `rb` is the process-wide command channel client.
    // show_encoder_resetter opens it.
    EncoderResetter(const Services& services, std::shared_ptr<Robot> rb, EncoderIo io = {});

    QDialog* dialog() const { return dialog_; }
    EncoderResetLogic& logic() { return *logic_; }

    // Raised by the servo-on watch; runs the finishing step on the main thread.
    TriggerSignal finish_check_svon;
    // Raised by the servo-on watch when it cannot read the servo state.
    TriggerSignal watch_failed;

  public slots:
    void show_encoder_resetter();

  private:
    class View;
    View* view_ = nullptr;  // owned by logic_
    QDialog* dialog_ = nullptr;
    std::shared_ptr<EncoderResetLogic> logic_;
};

}  // namespace pendant
