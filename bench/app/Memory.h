#pragma once

// Resident memory of this process, whole and by mapping (/proc/self/smaps); shared by the
// pendant bench and its floor, so that both are cut the same way.

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {

inline double residentMiB() {
    std::ifstream in("/proc/self/statm");
    double size = 0, rss = 0;
    in >> size >> rss;
    return rss * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Resident KiB by mapping: "[heap]", "anonymous" (the other heaps, thread stacks, buffers),
// "program" (this executable), each library or plugin by its name without ".so..." (libssh),
// other files by name.
inline std::map<std::string, double> residentByMapping() {
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string program = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    std::map<std::string, double> kib;
    std::ifstream in("/proc/self/smaps");
    std::string line, group = "anonymous";
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first, perms, offset, device, inode, path;
        fields >> first;
        if (first == "Rss:") {
            double k = 0;
            fields >> k;
            kib[group] += k;
            continue;
        }
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (first.find('-') == std::string::npos || first.back() == ':')
            continue;
        fields >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        if (path.empty()) {
            group = "anonymous";
        } else if (path[0] == '[') {
            group = path;
        } else if (path == program) {
            group = "program";
        } else {
            group = path.substr(path.rfind('/') + 1);
            const size_t so = group.find(".so");
            if (so != std::string::npos)
                group.resize(so);
        }
    }
    return kib;
}

// The groups as "name=KiB name=KiB ..." and back (names hold no blank).
inline std::string formatMappings(const std::map<std::string, double>& kib) {
    std::ostringstream out;
    for (const auto& [name, k] : kib)
        out << name << '=' << k << ' ';
    return out.str();
}

inline std::map<std::string, double> parseMappings(const std::string& text) {
    std::map<std::string, double> kib;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const size_t eq = item.rfind('=');
        if (eq != std::string::npos)
            kib[item.substr(0, eq)] = std::atof(item.c_str() + eq + 1);
    }
    return kib;
}

// MiB by kind: heaps ([heap], anonymous, [stack]), Qt (libQt5*, libq* plugins), other
// libraries, the program, other files (fonts, caches).
struct MemoryKinds {
    double heap = 0, qt = 0, libraries = 0, program = 0, files = 0;
};

inline MemoryKinds memoryKinds(const std::map<std::string, double>& kib) {
    MemoryKinds m;
    for (const auto& [name, k] : kib) {
        const double mib = k / 1024.0;
        if (name == "anonymous" || name[0] == '[')
            m.heap += mib;
        else if (name == "program")
            m.program += mib;
        else if (name.rfind("libQt5", 0) == 0 || name.rfind("libq", 0) == 0)
            m.qt += mib;
        else if (name.rfind("lib", 0) == 0 || name.rfind("ld-linux", 0) == 0)
            m.libraries += mib;
        else
            m.files += mib;
    }
    return m;
}

}  // namespace bench
