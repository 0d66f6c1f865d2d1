// Writes the settings file an installation starts with: every key at its default.
#include <cstdio>
#include <exception>

#include "base/Settings.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    try {
        pendant::Settings s;
        s.deviceForm = pendant::DeviceForm::Pendant;
        pendant::Settings::write(s, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
