#pragma once

// The robot models this pendant serves: the model code cut from the controller's model
// string and one capability row per code. Every model-dependent branch of every layer asks
// this table; none compares model texts of its own.

#include <optional>
#include <string>
#include <vector>

namespace pendant {

// The jog environment a model's buttons get on the teaching page.
enum class JogEnvironment { None, KORU, ScaraDelta, KTL, KTEW, HUV, PNB, RQMY, RQMN, RQMYU, RQMNU };

enum class OutputMode { Toggle, Press };

struct ModelCapability {
    const char* code;
    const char* robot;     // what it is, for people
    const char* axesText;  // the home page's axis count text
    bool auxAxes;          // carries auxiliary-axis values and uses the auxiliary jog tab
    OutputMode outputMode;
    JogEnvironment environment;
    // Controller software version numbers whose accepted list holds the code; 0 = no bound.
    int listedFrom;
    int listedUntil;
};

// Lowest controller software version number accepted for any model.
inline constexpr int kMinMcsVersion = 124;

// "RQMYU"/"RQMNU", else "KTEW"/"RQMY"/"RQMN", else the first three characters (fewer when
// the text is shorter).
std::string modelCode(const std::string& modelString);

// The row of a code; null for a code this pendant does not know.
const ModelCapability* modelCapability(const std::string& code);
// Every row, in the table's order.
const std::vector<ModelCapability>& modelCapabilities();

bool usesAuxAxes(const std::string& code);
bool pressOutputMode(const std::string& code);
JogEnvironment jogEnvironment(const std::string& code);

// Joint angles (degrees) of the encoder-reset position for a whole model string; none for a
// model without one. KTE depends on the 8th character of the model string.
std::optional<std::vector<double>> encoderResetPosition(const std::string& modelString);

enum class VersionResult { Pass, ModelFailure, VersionFailure };
// `number` is the controller software version number; none when the version text is not a
// letter followed by digits, which fails as a version failure.
VersionResult checkVersion(const std::string& code, std::optional<int> number);
// The version number of a compact version text ("v150" gives 150); none unless the text is
// one letter followed by one to nine digits.
std::optional<int> versionNumber(const std::string& versionText);

}  // namespace pendant
