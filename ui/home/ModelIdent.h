#pragma once

// Model identification: from the controller's model string to the home page's model page,
// the axis text, the encoder-reset position, the jog environment and the teaching page's
// auxiliary-axis display; and the version check. Widget-free: the screen applies the result.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "controller/ModelTable.h"
#include "ui/kit/WidgetChange.h"

namespace pendant {

struct ModelIdentity {
    std::string code;
    QString page;       // page of modelWidget
    QString nameLabel;  // its name label
    QString nameText;
    QString axesText;
    std::optional<std::vector<double>> encoderReset;
    // Models with auxiliary axes apply the environment first and the auxiliary display after
    // it; all others the display without auxiliary axes first.
    bool auxDisplay = false;
    bool pressMode = false;
    int numAxes = 0;
};

ModelIdentity identifyModel(const std::string& modelString, int numAxes);

// Everything identification changes on the window, in its order. The environment's part is
// `environment` (what Activate_JogBtn applies), put in its place.
WidgetChanges identityChanges(const ModelIdentity& id, const WidgetChanges& environment);

struct VersionOutcome {
    VersionResult result = VersionResult::Pass;
    QString title;  // pop-up title and text; the status label shows both
    QString text;
    QString history;  // the history line
};
// `softwareVersion` is the pendant's own version, written into the history line.
VersionOutcome versionOutcome(const std::string& code, const std::string& versionText,
                              const QString& softwareVersion);

// "0101": the hardware version as four binary digits, most significant first.
QString hardwareVersionText(int version);

}  // namespace pendant
