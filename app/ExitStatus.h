#pragma once

namespace pendant {

// The program's exit status. The unit restarts it on 1, 3 and 4 (packaging/debian) and never
// on 2, which needs a fix first.
inline constexpr int kExitNormal = 0;    // stopped by SIGTERM or SIGINT, or its window closed
inline constexpr int kExitFailure = 1;   // start-up or the event loop failed ("Exception : ")
inline constexpr int kExitSetup = 2;     // command line, settings, working folder or log unusable
inline constexpr int kExitLinkLost = 3;  // the controller stopped answering
inline constexpr int kExitUpdated = 4;   // a software update ended it: the new one starts

}  // namespace pendant
