/*
 * Helpers for the host tests that prepare and inspect files directly on disk, without the clients
 * under test, and read from the controller's journal which commands ran.
 */
#pragma once

#include <sys/stat.h>
#include <sys/time.h>

#include <QJsonArray>
#include <QJsonObject>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/VirtualController.h"

namespace pendant::test {

// A file that cannot be opened gives an empty string, just like an empty file; exists() tells them
// apart.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Returns whole seconds, or -1 if the file is missing.
inline long long mtimeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
}

inline void setMtime(const std::string& path, long long t) {
    // The first entry is the access time, the second the modification time.
    struct timeval tv[2] = {{static_cast<time_t>(t), 0}, {static_cast<time_t>(t), 0}};
    ::utimes(path.c_str(), tv);
}

// The commands the controller's SSH server ran, in order.
inline std::vector<std::string> sshCommands(const VirtualController& vc) {
    std::vector<std::string> out;
    for (const auto& v : vc.journal("ssh")) {
        // Journal entries without a command are skipped.
        const QJsonObject e = v.toObject();
        if (e.contains("command"))
            out.push_back(e["command"].toString().toStdString());
    }
    return out;
}

}  // namespace pendant::test
