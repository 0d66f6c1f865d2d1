#pragma once

namespace pendant {

// Marks the process as not dumpable once it holds the passwords of its settings: a crash
// writes no core file, and no debugger of the same user attaches to read them. False when
// the system refused it.
bool keepSecretsOutOfCoreFiles();

}  // namespace pendant
