/*
 * Builds the encoder reset dialog and connects it to EncoderResetLogic, which takes the decisions
 * and changes the form through the nested View. Joint buttons toggle joints in the logic, and the
 * two OK buttons go on only after the operator answers yes to a question. Reports from the watch
 * thread pass through two trigger signals, whose handlers then call the logic. The form is built
 * once and stays hidden until show_encoder_resetter() opens it with the joints to offer.
 */
#include "ui/settings/EncoderResetScreen.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "motion/MotionState.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Services.h"
#include "ui/kit/Shown.h"

namespace pendant {

namespace {

// The macro only marks the text for the translation tools; the string itself stays English here.
const QString kTitle = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Encoder Resetter"));
const QString kResultLook =
    QStringLiteral("font:12pt \"esamanru\"; font-weight:bold; background: transparent; color:%1;");

}  // namespace

// Runs on the main thread but for popup and finishCheckSvon, which the watch thread calls.
class EncoderResetter::View : public EncoderView {
  public:
    View(Messages messages, QDialog* dialog, TriggerSignal* finish, TriggerSignal* watchFailed)
        : messages_(std::move(messages)),
          dialog_(dialog),
          finish_(finish),
          watchFailed_(watchFailed) {
        frame_ = forms::child<QFrame>(dialog, QStringLiteral("frame"));
        for (int j = 1; j <= 8; ++j)
            joints_[j - 1] =
                forms::child<QPushButton>(dialog, QStringLiteral("targetJ%1Btn").arg(j));
        ok_ = forms::child<QPushButton>(dialog, QStringLiteral("targetOKBtn"));
        adjust_ = forms::child<QPushButton>(dialog, QStringLiteral("adjustOKBtn"));
        close_ = forms::child<QPushButton>(dialog, QStringLiteral("encCloseBtn"));
        // These labels are looked up but not kept; label() finds them again by name when it has a
        // result to show.
        for (const char* name : {"svoffLbl", "svonLbl", "svoffLbl2", "resultLbl", "resultLbl2"})
            forms::child<QLabel>(dialog, QString::fromLatin1(name));
    }

    void frameHeight(int h) override { frame_->setFixedHeight(h); }
    void label(const std::string& name, const std::string& text, bool ok) override {
        auto* l = forms::child<QLabel>(dialog_, QString::fromStdString(name));
        showText(l, QString::fromStdString(text));
        // Replaces the label's whole style sheet, with green or red filled in for %1.
        l->setStyleSheet(kResultLook.arg(ok ? QStringLiteral("green") : QStringLiteral("red")));
    }
    void targetOKEnabled(bool on) override { ok_->setEnabled(on); }
    void targetsDisabled() override {
        for (QPushButton* b : joints_)
            b->setEnabled(false);
        // Locked together with the joints, so no new pass can be started from the form.
        ok_->setEnabled(false);
    }
    void adjustDisabled() override { adjust_->setEnabled(false); }
    // The argument is not used: the close button appears whether the pass went well or not, since
    // it is hidden until then.
    void passOver(bool) override {
        close_->show();
        close_->setEnabled(true);
    }
    void popup(const std::string& text) override {
        messages_.shared(kTitle, QString::fromStdString(text));
    }
    // Only raises the signal; the logic's finish() is called by the handler connected in the
    // constructor.
    void finishCheckSvon() override { finish_->run(); }
    void watchFailed() override { watchFailed_->run(); }

    QPushButton* joints_[8] = {};
    QPushButton* ok_ = nullptr;
    QPushButton* adjust_ = nullptr;
    QPushButton* close_ = nullptr;

  private:
    const Messages messages_;
    QDialog* dialog_;
    TriggerSignal* finish_;
    TriggerSignal* watchFailed_;
    QFrame* frame_ = nullptr;
};

EncoderResetter::EncoderResetter(const Services& services, std::shared_ptr<Robot> rb, EncoderIo io)
    : QObject(services.root) {
    dialog_ = forms::loadFormAs<QDialog>(QStringLiteral("encoder_resetter.ui"), services.root);
    dialog_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog_->setGeometry(0, 0, 1280, 800);
    forms::addStyleSheet(dialog_, QStringLiteral("\nQDialog#encoderResetter { background-image: "
                                                 "url(../image/Main/TP_GUI_BG.png); }"));
    auto view =
        std::make_shared<View>(services.messages, dialog_, &finish_check_svon, &watch_failed);
    // A plain pointer beside the shared one given to the logic, so it is valid only as long as
    // that shared pointer is held.
    view_ = view.get();
    // Used only when the caller supplied no wait. A local event loop keeps the form painting and
    // reacting while time passes, so clicks can be handled in the middle of a wait. Seconds become
    // whole milliseconds: 0.5 gives 500.
    if (!io.wait)
        io.wait = [](double s) {
            QEventLoop loop;
            QTimer::singleShot(static_cast<int>(s * 1000), &loop, &QEventLoop::quit);
            loop.exec();
        };
    logic_ = std::make_shared<EncoderResetLogic>(std::move(rb), view, std::move(io));
    view->frameHeight(181);
    for (int j = 1; j <= 8; ++j) {
        // Joints count from 1 and the array from 0: targetJ3Btn is joints_[2] and calls
        // toggleJoint(3). j is captured by value, as the loop variable is gone when the click
        // comes.
        view->joints_[j - 1]->setChecked(false);
        connect(view->joints_[j - 1], &QPushButton::clicked, this,
                [this, j] { logic_->toggleJoint(j); });
    }
    // Stays disabled until the logic calls targetOKEnabled(true).
    view->ok_->setEnabled(false);
    // Once the pass is over the operator may leave; the reboot advice stays on the form.
    view->close_->hide();
    connect(view->close_, &QPushButton::clicked, dialog_, &QDialog::hide);
    // Keeps its own copy of the messages, because services is a reference the click handlers could
    // outlive.
    auto ask = [messages = services.messages](const QString& text) {
        return messages.ask(kTitle, text);
    };
    connect(view->ok_, &QPushButton::clicked, this, [this, ask] {
        if (ask(QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Do you want to reset encoder?"))))
            logic_->start();
    });
    connect(view->adjust_, &QPushButton::clicked, this, [this, ask] {
        if (ask(QStringLiteral(
                QT_TRANSLATE_NOOP("pendant", "Did you finished adjusting each labels?"))))
            logic_->adjust();
    });
    // With this as the receiver, a signal raised on the watch thread is queued and its handler
    // runs on the thread this object lives in.
    connect(&finish_check_svon, &TriggerSignal::triggered, this, [this] { logic_->finish(); });
    connect(&watch_failed, &TriggerSignal::triggered, this, [this] { logic_->watchFailed(); });
    dialog_->hide();
}

void EncoderResetter::show_encoder_resetter() {
    // The joints the robot has; a pass under way keeps what it offered.
    const int offered = logic_->offerJoints(motionState().num_axes.load());
    // With 6 joints offered, J1 to J6 are shown and J7 and J8 hidden. This is redone at each
    // opening, as the count may differ from last time.
    for (int j = 1; j <= 8; ++j)
        view_->joints_[j - 1]->setVisible(j <= offered);
    dialog_->setGeometry(0, 0, 1280, 800);
    dialog_->show();
    dialog_->raise();
}

}  // namespace pendant
