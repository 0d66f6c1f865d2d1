#include "service/EncoderResetLogic.h"

#include <QtGlobal>
#include <chrono>
#include <thread>

#include "base/Log.h"
#include "base/Worker.h"
#include "controller/Robot.h"

namespace pendant {

namespace {

// A transaction that throws (connection lost) counts as refused.
template <class F>
Results call(F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        LOG_WARNING("encoder reset: {}", e.what());
        return Results::failure();
    }
}

}  // namespace

EncoderResetLogic::EncoderResetLogic(std::shared_ptr<Robot> rb, std::shared_ptr<EncoderView> view,
                                     EncoderIo io)
    : rb_(std::move(rb)), view_(std::move(view)), io_(std::move(io)) {
    // The defaults simply block the calling thread. Functions supplied by the caller are kept,
    // which lets a screen pass a wait that goes on handling events.
    auto sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
    if (!io_.wait)
        io_.wait = sleep;
    if (!io_.sleep)
        io_.sleep = sleep;
    if (!io_.startThread)
        io_.startThread = [](std::function<void()> body) {
            startWorker("svonwatch", std::move(body));
        };
}

int EncoderResetLogic::offerJoints(int axes) {
    if (started_)
        return offered_;
    offered_ = axes >= 1 && axes <= 8 ? axes : 8;
    mask_ &= (1 << offered_) - 1;
    view_->targetOKEnabled(mask_ != 0);
    return offered_;
}

int EncoderResetLogic::toggleJoint(int n) {
    if (n >= 1 && n <= offered_ && !started_)
        mask_ ^= 1 << (n - 1);
    view_->targetOKEnabled(mask_ != 0);
    return mask_;
}

void EncoderResetLogic::endPass(bool ok) {
    if (over_.exchange(true))
        return;
    view_->passOver(ok);
}

int EncoderResetLogic::servoState() {
    if (!rb_)
        return 2;
    const Results r =
        call([&] { return rb_->ioctrl(kServoWord, 0, 0xFFFFFFFFLL, 0, 0xFFFFFFFFLL); });
    if (!r.ok())
        return 2;
    // Only the lowest bit of the reply counts: 5 means on, 4 means off.
    return (r.integer(1) & 1) ? 1 : 0;
}

bool EncoderResetLogic::servoOff() {
    if (!rb_ || !call([&] { return rb_->acq_permission(); }).ok()) {
        view_->popup(QT_TRANSLATE_NOOP("pendant", "Unable to get permission."));
        return false;
    }
    if (!call([&] { return rb_->svctrl(2); }).ok()) {
        view_->popup(QT_TRANSLATE_NOOP("pendant", "Unable to turn servo off."));
        return false;
    }
    io_.wait(0.5);
    return true;
}

bool EncoderResetLogic::servoOffCheck() {
    int count = 0;
    int state = servoState();
    // After the first query, up to ten more follow, half a second apart. The eleventh "on" answer
    // gives up after about five seconds of waiting. A failed query (2) ends the loop at once and
    // also returns false.
    while (state == 1) {
        if (++count > kMaxServoOnQueries)
            return false;
        io_.wait(0.5);
        state = servoState();
    }
    return state == 0;
}

void EncoderResetLogic::start() {
    started_ = true;
    const bool going = [&] {
        if (!servoOff()) {
            view_->label("svoffLbl", QT_TRANSLATE_NOOP("pendant", "Servo Off : Failed"), false);
            return false;
        }
        view_->frameHeight(221);
        if (!servoOffCheck()) {
            view_->label("svoffLbl", QT_TRANSLATE_NOOP("pendant", "Servo Off : Failed"), false);
            return false;
        }
        view_->label("svoffLbl", QT_TRANSLATE_NOOP("pendant", "Servo Off : OK!"), true);
        if (!call([&] { return rb_->encrst(mask_); }).ok()) {
            view_->popup(QT_TRANSLATE_NOOP("pendant", "Unable to reset encoder."));
            return false;
        }
        view_->frameHeight(371);
        if (watchStarted_)
            return true;
        watchStarted_ = true;
        io_.startThread([self = shared_from_this()] {
            int state = self->servoState();
            while (state == 0) {
                self->io_.sleep(0.5);
                state = self->servoState();
            }
            if (state == 1) {
                self->view_->finishCheckSvon();
            } else {
                self->view_->popup(QT_TRANSLATE_NOOP("pendant", "Unable to check svon."));
                self->view_->watchFailed();
            }
        });
        return true;
    }();
    view_->targetsDisabled();
    if (!going)
        endPass(false);
}

void EncoderResetLogic::finish() {
    view_->label("svonLbl", QT_TRANSLATE_NOOP("pendant", "Servo On : OK!"), true);
    view_->frameHeight(411);
    io_.wait(1.0);
    if (servoOff() && servoOffCheck()) {
        view_->label("svoffLbl2", QT_TRANSLATE_NOOP("pendant", "Servo Off : OK!"), true);
        view_->frameHeight(571);
    } else {
        view_->label("svoffLbl2", QT_TRANSLATE_NOOP("pendant", "Servo Off : Failed"), false);
        endPass(false);
    }
}

void EncoderResetLogic::watchFailed() {
    endPass(false);
}

int EncoderResetLogic::adjust() {
    int outcome = 0;
    const Results calc = call([&] { return rb_->calcplsoffset(3, mask_); });
    if (!calc.ok())
        outcome = calc.category() == 3 && calc.code() == 22 ? 3 : 1;
    else if (!call([&] { return rb_->saveparams(); }).ok())
        outcome = 2;
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("pendant", "Encoder Reset Finished!"),
        QT_TRANSLATE_NOOP("pendant", "Encoder Reset Failed (Unable to call calcplsoffset)"),
        QT_TRANSLATE_NOOP("pendant", "Encoder Reset Failed (Unable to call saveparams)"),
        QT_TRANSLATE_NOOP("pendant", "Encoder Reset Failed (Invalid HWDEF parameter)")};
    view_->label("resultLbl", texts[outcome], outcome == 0);
    if (outcome != 0)
        view_->label("resultLbl2",
                     QT_TRANSLATE_NOOP(
                         "pendant", "Please reboot and retry after checking Controller HW setting"),
                     false);
    view_->adjustDisabled();
    view_->frameHeight(681);
    endPass(outcome == 0);
    return outcome;
}

}  // namespace pendant
