/*
 * Turns the controller's model string into what the home page shows for that robot, and words the
 * outcome of the version check, without touching a widget. identifyModel fills a ModelIdentity
 * from the capability row and the page table; identityChanges then joins it with the caller's
 * environment into one ordered list of widget changes. versionOutcome and hardwareVersionText work
 * on their arguments alone.
 */
#include "ui/home/ModelIdent.h"

#include "ui/home/ModelEnv.h"

namespace pendant {

namespace {

// Ties a model code to the page it opens and the label that takes its name. Codes can share a
// page: RQMY and RQMYU both open RQMYPage and differ in the name written there.
struct PageRow {
    const char* code;
    const char* page;
    const char* label;
    const char* name;  // null: the whole model string
};

const PageRow kPages[] = {
    {"KTE", "KoruPage", "koruModelName", nullptr},
    {"KTG", "ScaraPage", "scaraModelName", nullptr},
    {"KTH", "DeltaPage", "deltaModelName", nullptr},
    {"KTJ", "LinearPage", "linearModelName_2", nullptr},
    {"KTL", "PellinPage", "PellinName", nullptr},
    {"KTEW", "KTEWPage", "KTEWName", "KTEW"},
    {"HUV", "HUVPage", "HUVModelName", nullptr},
    {"PNB", "PNBPage", "PNBName", "PNB"},
    {"PWB", "PWBPage", "PWBName", "PWB"},
    {"RQMY", "RQMYPage", "RQMYName", "RQMY"},
    {"RQMN", "RQMNPage", "RQMNName", "RQMN"},
    {"RQMYU", "RQMYPage", "RQMYName", "RQMYU"},
    {"RQMNU", "RQMNUPage", "RQMNName", "RQMNU"},
};

}  // namespace

ModelIdentity identifyModel(const std::string& modelString, int numAxes) {
    ModelIdentity id;
    id.code = modelCode(modelString);
    id.numAxes = numAxes;
    id.page = QStringLiteral("NonePage");
    id.nameLabel = QStringLiteral("linearModelName_4");
    id.nameText = QStringLiteral("None");
    id.axesText = QStringLiteral("0");
    const ModelCapability* row = modelCapability(id.code);
    // A code without a capability row keeps the placeholders set above: NonePage, the name None, 0
    // axes, no encoder reset, no auxiliary display and no press mode.
    if (!row)
        return id;
    for (const PageRow& p : kPages)
        if (id.code == p.code) {
            id.page = QLatin1String(p.page);
            id.nameLabel = QLatin1String(p.label);
            id.nameText = p.name ? QLatin1String(p.name) : QString::fromStdString(modelString);
        }
    id.axesText = QString::fromUtf8(row->axesText);
    id.encoderReset = encoderResetPosition(modelString);
    id.auxDisplay = row->auxAxes;
    id.pressMode = row->outputMode == OutputMode::Press;
    return id;
}

WidgetChanges identityChanges(const ModelIdentity& id, const WidgetChanges& environment) {
    WidgetChanges c;
    auto add = [&c](const WidgetChanges& more) { c.insert(c.end(), more.begin(), more.end()); };
    // auxDisplay selects one of the two auxiliary parts, so the list holds either this one or the
    // one after the environment, not both.
    if (!id.auxDisplay)
        add(withoutAuxChanges());
    c.push_back(currentChange(QStringLiteral("modelWidget"), id.page));
    c.push_back(textChange(id.nameLabel, id.nameText));
    c.push_back(textChange(QStringLiteral("axisNum"), id.axesText));
    add(environment);
    if (id.auxDisplay)
        add(withAuxChanges(id.code, id.numAxes));
    return c;
}

VersionOutcome versionOutcome(const std::string& code, const std::string& versionText,
                              const QString& softwareVersion) {
    VersionOutcome o;
    const std::optional<int> number = versionNumber(versionText);
    o.result = checkVersion(code, number);
    const QString head = "version check Fail, TP version " + softwareVersion + " doesn't support ";
    switch (o.result) {
        // A pass leaves title, text and history empty, so callers look at result before showing
        // them.
        case VersionResult::Pass:
            break;
        case VersionResult::ModelFailure:
            o.title = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Version Error!"));
            o.text =
                QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Doesn't support this Robot type"));
            o.history = head + QString::fromStdString(code) + " model";
            break;
        case VersionResult::VersionFailure:
            o.title = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Version Error!"));
            o.text =
                QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Doesn't support this MCS Version"));
            // A text without a number is named as received.
            o.history = head +
                        (number ? QString::number(*number) : QString::fromStdString(versionText)) +
                        " MCS version";
            break;
    }
    return o;
}

QString hardwareVersionText(int version) {
    // The mask keeps the low four bits and the padding restores leading zeros: 5 gives "101" and
    // then "0101", while 18 (binary 10010) loses its fifth bit and gives "0010".
    return QString::number(version & 0xF, 2).rightJustified(4, QLatin1Char('0'));
}

}  // namespace pendant
