#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/home/ModelIdent.h"

namespace pendant {

class History;
struct Services;

// Model identification on the main window: applies what ModelIdent decides. Main thread;
// the state poller reaches it through set_manipType and posted calls.
class ModelScreen : public QObject {
    Q_OBJECT
  public:
    explicit ModelScreen(std::shared_ptr<const Services> services);

    // Told the model code first in identification: the I/O panel's match_IOType.
    std::function<void(const QString& code)> match_IOType;
    // Told the encoder-reset position when the model has one: the jog's encreset_position.
    std::function<void(const std::vector<double>&)> setEncresetPosition;

    // Last identification; none before it.
    const std::optional<ModelIdentity>& identity() const { return identity_; }
    const std::optional<std::vector<double>>& encreset_position() const { return encreset_; }
    VersionResult versionResult() const { return versionResult_; }
    // What the status label keeps showing after a failed version check (the state lasts for
    // the run), for the poller's clearing of the label to fall back on; empty after a pass.
    const QString& statusNote() const { return statusNote_; }

  signals:
    // The model's outputs work in press mode (the I/O panel's "Press").
    void pressModeFound();

  public slots:
    void set_manipSerial(const QString& serial);
    void set_manipType_triggered(const QString& modelString);
    void parsingHWVersion(int hardwareVersion);
    void set_robotVersion(const QString& mcsVersion, const QString& build);
    void check_Version(const QString& code, const QString& versionText);
    // The model's jog environment; stores the code as MODEL.
    void Activate_JogBtn(const QString& code);

  private:
    std::shared_ptr<const Services> services_;
    QWidget* window_;
    std::optional<ModelIdentity> identity_;
    std::optional<std::vector<double>> encreset_;
    VersionResult versionResult_ = VersionResult::Pass;
    QString statusNote_;
};

}  // namespace pendant
