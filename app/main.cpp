/*
 * Passes the command line to runPendant and returns its exit code.
 */
#include "app/Startup.h"

int main(int argc, char* argv[]) {
    return pendant::runPendant(argc, argv);
}
