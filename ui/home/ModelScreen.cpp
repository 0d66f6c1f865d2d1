/*
 * Carries the results of model identification and of the version check onto the main window. A
 * model string runs through identifyModel, the I/O callback, the ordered widget changes, the
 * shared look state and finally the encoder-reset and press-mode notices. check_Version works
 * separately: a pass just stores the result, and a failure locks menu entries and reports to the
 * status label, the history and a pop-up.
 */
#include "ui/home/ModelScreen.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QRegularExpression>

#include "base/History.h"
#include "base/Log.h"
#include "base/Version.h"
#include "motion/MotionState.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/MainForm.h"
#include "ui/home/LoginScreen.h"
#include "ui/home/LookState.h"
#include "ui/home/ModelEnv.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Services.h"

namespace pendant {

// The parent is read from the parameter before it is moved from; window_ has to read services_
// instead, which is declared ahead of it and so already filled.
ModelScreen::ModelScreen(std::shared_ptr<const Services> services)
    : QObject(services->root), services_(std::move(services)), window_(services_->root) {}

void ModelScreen::set_manipSerial(const QString& serial) {
    // Keeps the text before the first line break; an empty reply gives an empty serial.
    const QString first = serial.split(QRegularExpression(QStringLiteral("[\r\n]"))).value(0);
    forms::child<QLabel>(window_, "serialNum")->setText(first);
    History::setControllerData(first);
}

void ModelScreen::set_manipType_triggered(const QString& modelString) {
    const std::string model = modelString.toStdString();
    const ModelIdentity id = identifyModel(model, motionState().num_axes.load());
    const QString code = QString::fromStdString(id.code);
    if (match_IOType)
        match_IOType(code);
    // Stored after match_IOType has run, so a callback that reads identity() still sees the
    // previous model.
    identity_ = id;

    // The environment runs inside the ordered changes; MODEL is set here, in the same slot,
    // so the servo watcher's first enabling comes after all of it.
    if (jogEnvironment(id.code) == JogEnvironment::None)
        LOG_INFO("Not defined...");
    else
        LOG_INFO("{}", id.code);
    applyChanges(window_, identityChanges(id, environmentChanges(id.code)));
    lookState().setModel(id.code);

    if (id.encoderReset) {
        encreset_ = id.encoderReset;
        if (setEncresetPosition)
            setEncresetPosition(*id.encoderReset);
    }
    if (id.pressMode) {
        emit pressModeFound();
        services_->form->actionIOPress->setVisible(true);
    }
}

void ModelScreen::Activate_JogBtn(const QString& code) {
    const std::string c = code.toStdString();
    if (jogEnvironment(c) == JogEnvironment::None) {
        LOG_INFO("Not defined...");
    } else {
        LOG_INFO("{}", c);
        applyChanges(window_, environmentChanges(c));
    }
    // The code is stored even when it has no environment, because the servo watcher waits for a
    // non-empty model before it evaluates anything.
    lookState().setModel(c);
}

void ModelScreen::parsingHWVersion(int hardwareVersion) {
    forms::child<QLabel>(window_, "HWVersion")->setText(hardwareVersionText(hardwareVersion));
}

void ModelScreen::set_robotVersion(const QString& mcsVersion, const QString& build) {
    forms::child<QLabel>(window_, "MCSVersion")->setText(mcsVersion + ", " + build);
}

void ModelScreen::check_Version(const QString& code, const QString& versionText) {
    // Taken on entry, so the history line carries the time of the check itself.
    const QString time = clockTimeText();
    const VersionOutcome o = versionOutcome(code.toStdString(), versionText.toStdString(),
                                            QString::fromLatin1(kSoftwareVersion));
    versionResult_ = o.result;
    if (o.result == VersionResult::Pass)
        return;
    const MainForm& u = *services_->form;
    // Login and teaching are closed off after a failure, while the settings entry stays within
    // reach.
    u.actionLogin->setEnabled(false);
    u.actionTeaching->setEnabled(false);
    u.actionSetting->setEnabled(true);
    u.actionSetting->setIcon(
        forms::icon(QStringLiteral("../image/Button_icon/button_icon_menu_setting.png")));
    LookState& look = lookState();
    look.login_check = 1;
    look.versionFailed = true;
    LOG_WARNING("{}", o.history.toStdString());
    // The label and the history first: the pop-up holds this slot until it is closed.
    statusNote_ = o.title + "\n" + o.text;
    services_->status.show(statusNote_);
    services_->history.add(o.history, time);
    services_->messages.shared(o.title, o.text);
}

}  // namespace pendant
