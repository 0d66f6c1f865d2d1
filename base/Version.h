#pragma once

namespace pendant {

// The pendant software version: shown on the home page, written into version-check history
// lines, and the version of the controller-side tools the pendant installs. One text, so
// the tools are reinstalled whenever the program's version changes.
inline constexpr const char* kSoftwareVersion = "1.0.4.5";

}  // namespace pendant
