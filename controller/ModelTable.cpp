/*
 * Answers what a robot model can do and whether its software version is accepted. A full model
 * name is first cut to a code by modelCode(); the table queries take that code, whereas
 * encoderResetPosition() takes the full name because it also reads a later character. An unknown
 * code yields defaults rather than an error: no auxiliary axes, no press mode and no jog
 * environment.
 */
#include "controller/ModelTable.h"

#include <cctype>

namespace pendant {

namespace {

using E = JogEnvironment;
constexpr OutputMode T = OutputMode::Toggle;
constexpr OutputMode P = OutputMode::Press;

}  // namespace

// Built once on first use and constant afterwards, so row pointers stay valid. The last two
// numbers are the listed version range, where a final 0 means no upper end.
const std::vector<ModelCapability>& modelCapabilities() {
    static const std::vector<ModelCapability> rows = {
        {"KTE", "6-axis robot", "6", false, T, E::KORU, 0, 0},
        {"KTG", "4-axis SCARA", "4", false, T, E::ScaraDelta, 131, 0},
        {"KTH", "4-axis delta", "4", false, T, E::ScaraDelta, 131, 0},
        {"KTJ", "single-axis linear", "1", false, T, E::None, 150, 0},
        {"KTL", "4-axis model", "4", false, T, E::KTL, 131, 149},
        {"KTEW", "6-axis robot with 2 auxiliary axes", "8 (2 + 6axis KORU)", true, T, E::KTEW, 150,
         0},
        {"HUV", "2-axis model with external I/O addresses", "2", false, T, E::HUV, 0, 0},
        {"PNB", "1 + 5-axis SCARA", "6 (1 + 5axis SCARA)", false, T, E::PNB, 150, 0},
        {"PWB", "1 + 3-axis SCARA", "4 (1 + 3axis SCARA)", false, T, E::ScaraDelta, 150, 0},
        {"RQMY", "Y + Z + 3-axis SCARA", "5 (Y+Z+3axis SCARA)", true, T, E::RQMY, 150, 0},
        {"RQMN", "Z + X + 3-axis SCARA", "5 (Z+X+3axis SCARA)", true, T, E::RQMN, 150, 0},
        {"RQMYU", "Z + 3-axis SCARA", "4 (Z+3axis SCARA)", false, P, E::RQMYU, 150, 0},
        {"RQMNU", "Z + X + 4-axis SCARA", "6 (Z+X+4axis SCARA)", true, P, E::RQMNU, 150, 0},
    };
    return rows;
}

std::string modelCode(const std::string& model) {
    auto starts = [&](const char* p) { return model.rfind(p, 0) == 0; };
    // The longer codes first: RQMYU begins with RQMY, KTEW with KTE.
    for (const char* p : {"RQMYU", "RQMNU", "KTEW", "RQMY", "RQMN"})
        if (starts(p))
            return p;
    // Not checked against the table; a shorter name comes back whole.
    return model.substr(0, 3);
}

// Needs an exact code, so a full model name finds nothing.
const ModelCapability* modelCapability(const std::string& code) {
    for (const ModelCapability& row : modelCapabilities())
        if (code == row.code)
            return &row;
    return nullptr;
}

bool usesAuxAxes(const std::string& code) {
    const ModelCapability* row = modelCapability(code);
    return row && row->auxAxes;
}

bool pressOutputMode(const std::string& code) {
    const ModelCapability* row = modelCapability(code);
    return row && row->outputMode == OutputMode::Press;
}

JogEnvironment jogEnvironment(const std::string& code) {
    const ModelCapability* row = modelCapability(code);
    return row ? row->environment : JogEnvironment::None;
}

std::optional<std::vector<double>> encoderResetPosition(const std::string& model) {
    const std::string code = modelCode(model);
    if (code == "KTE") {
        // The eighth character selects the position, so a shorter name has no answer.
        if (model.size() < 8)
            return std::nullopt;
        if (model[7] == 'P')
            return std::vector<double>{0, 0, 180, 0, 0, 0};
        if (model[7] == 'N')
            return std::vector<double>{0, 0, 145, 0, 0, 0};
        return std::nullopt;
    }
    if (code == "KTH")
        return std::vector<double>(6, 0.0);
    if (code == "KTEW")
        return std::vector<double>{0, 0, 180, 0, 0, 0, 0, 0};
    if (code == "RQMY" || code == "RQMN" || code == "RQMYU" || code == "RQMNU")
        return std::vector<double>(8, 0.0);
    return std::nullopt;
}

// Accepts one letter and one to nine digits: "V150" gives 150. The length limit keeps the number
// at 999999999 or less, within int.
std::optional<int> versionNumber(const std::string& text) {
    if (text.size() < 2 || text.size() > 10 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    int n = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// A missing number fails as a version before the model is looked up. A number outside the row's
// range is a model failure: KTL is listed from 131 to 149, so 150 fails that way. Only listed
// numbers are compared with the general minimum.
VersionResult checkVersion(const std::string& code, std::optional<int> number) {
    if (!number)
        return VersionResult::VersionFailure;
    const ModelCapability* row = modelCapability(code);
    const bool listed =
        row && *number >= row->listedFrom && (row->listedUntil == 0 || *number <= row->listedUntil);
    if (!listed)
        return VersionResult::ModelFailure;
    return *number >= kMinMcsVersion ? VersionResult::Pass : VersionResult::VersionFailure;
}

}  // namespace pendant
