/*
 * Clears the dumpable flag of the calling process through prctl.
 */
#include "base/Secrets.h"

#include <sys/prctl.h>

namespace pendant {

bool keepSecretsOutOfCoreFiles() {
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

}  // namespace pendant
