#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "teach/DataTable.h"
#include "teach/VerkaTeachFile.h"

namespace pendant::test {

inline std::string fixturePath(const std::string& name) {
    const char* src = std::getenv("PENDANT_SOURCE_DIR");
    return std::string(src ? src : PENDANT_SOURCE_DIR_FALLBACK) + "/tests/teach/data/" + name;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("pendant-teach-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// An auxiliary-axes source that always answers `on`.
inline UseAuxSource aux(bool on) {
    return [on] { return on; };
}

// The text of one cell, by column name and row.
inline std::string cellAt(const DataTable& t, const char* column, std::size_t row) {
    return cellText(t.at(column, row));
}

// Teach texts that a reader must refuse without crashing, made here rather than kept as
// large files: `levels` nested arrays inside a record, and a valid current-layout file grown
// past `bytes` by its description.
inline std::string deepTeachText(std::size_t levels) {
    return R"({"version": "100", "teach_data": [{"idx": )" + std::string(levels, '[') + "1" +
           std::string(levels, ']') + R"(}], "frame_offset": [], "tool_offset": []})";
}
inline std::string hugeTeachText(std::size_t bytes) {
    return R"({"version": "100", "teach_data": [{"idx": 1, "Description": ")" +
           std::string(bytes, 'x') + R"("}], "frame_offset": [], "tool_offset": []})";
}

}  // namespace pendant::test
