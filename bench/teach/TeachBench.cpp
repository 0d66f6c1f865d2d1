// Loading (codec and working set) and writing back a 100-record teach file, current and
// old layout. Run: teach_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "teach/WorkingSet.h"

namespace {

using pendant::Json;

// Records vary by cycles of different length in i, with no random values, so every run works on
// the same records and its timings can be compared.
std::string currentFile() {
    Json recs = Json::array();
    for (int i = 0; i < 100; ++i) {
        Json r = Json::object();
        r["idx"] = i + 1;
        // Four neighbours share a name and differ in Array: i = 7 gives "pos1" with Array 3, and
        // the 100 records make 25 names.
        r["PositionName"] = "pos" + std::to_string(i / 4);
        r["Array"] = i % 4;
        // The cycle of five is out of step with the cycle of four in Array, so all 20 pairs of the
        // two values occur within the first 20 records.
        r["DataType"] = 1 + i % 5;
        r["Replace"] = i % 7 == 0 ? 1 : 0;
        r["DateTime"] = "2021-03-05 14:07:09";
        for (const char* c : {"PosX", "PosY", "PosZ", "PosRz", "PosRy", "PosRx"}) {
            r[c] = 123.456 + i * 0.25;
        }
        r["PosPosture"] = 5;
        r["PosMulti"] = 165;
        for (int j = 1; j <= 6; ++j) {
            r["Jnt" + std::to_string(j)] = -45.125 + j;
        }
        for (int j = 1; j <= 6; ++j) {
            r["Pls" + std::to_string(j)] = 100000 * j;
        }
        r["VarInt"] = i;
        r["VarFloat"] = i * 1.5;
        r["FrameNo"] = 0;
        r["ToolNo"] = 1;
        r["RobotNo"] = 1;
        // Every third record carries multi-byte UTF-8 text and the others an empty string, so the
        // encoder meets both.
        r["Description"] = i % 3 == 0 ? "\xed\x99\x88 \xec\x9c\x84\xec\xb9\x98" : "";
        recs.push_back(std::move(r));
    }
    // Puts a NaN where the other records hold an integer, here in the record with idx 11, whose
    // Array was 2. It has to come before recs goes into doc below.
    recs[10]["Array"] = std::numeric_limits<double>::quiet_NaN();
    Json ofs = Json::array();
    for (int i = 1; i <= 8; ++i) {
        ofs.push_back({{"idx", i},
                       {"OfsX", 1.5},
                       {"OfsY", 0.0},
                       {"OfsZ", 2.0},
                       {"OfsRz", 0.0},
                       {"OfsRy", 0.0},
                       {"OfsRx", 0.0},
                       {"RobotNo", 1},
                       {"Description", ""}});
    }
    Json doc = {
        {"version", "100"}, {"teach_data", recs}, {"frame_offset", ofs}, {"tool_offset", ofs}};
    return pendant::dumpTeachJson(doc);
}

// 25 entries of 4 points give the same 100 positions as the current layout, which keeps the two
// sets of timings comparable.
std::string oldFile() {
    Json entries = Json::array();
    for (int e = 0; e < 25; ++e) {
        Json data = Json::array();
        for (int p = 0; p < 4; ++p) {
            // Shifting by e starts each entry at another kind: entry 0 holds kinds 0, 1, 2, 0 and
            // entry 1 holds 1, 2, 0, 1. Every entry thus mixes all three.
            const int kind = (e + p) % 3;
            Json pt = Json::object();
            pt["comment"] = "c";
            if (kind == 0) {
                pt["tool"] = 1;
                pt["coord"] = 1;
                pt["hand"] = 5;
                pt["mt"] = "00000000A5";
                pt["base"] = 0;
                // Numbers are strings in this layout, always eight per point, so loading it
                // includes parsing them.
                pt["ax"] = {"350.00", "-12.50", "420.13", "180.00", "0.00", "0.00", "0.0", "0.0"};
            } else if (kind == 1) {
                pt["coord"] = -1;
                pt["hand"] = 0;
                pt["ax"] = {"10.000", "-20.500",  "30.250", "0.000",
                            "90.000", "-180.000", "0.0",    "0.0"};
            } else {
                pt["coord"] = -2;
                pt["hand"] = 0;
                pt["ax"] = {"-2.700", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"};
            }
            data.push_back(std::move(pt));
        }
        entries.push_back({{"index", e + 1}, {"data", data}, {"name", "v" + std::to_string(e)}});
    }
    Json ofs = Json::array();
    for (int i = 1; i <= 8; ++i) {
        ofs.push_back({{"index", i},
                       {"data", {"1.50", "0.00", "2.00", "0.00", "0.00", "0.00", "0.0", "0.0"}}});
    }
    Json doc = {
        {"version", "99.9"}, {"teachdata", entries}, {"baseoffset", ofs}, {"tooloffset", ofs}};
    return pendant::dumpTeachJson(doc);
}

// Owns the directory with both input files for the life of the process. The process id in its name
// keeps runs at the same time apart.
struct Files {
    std::filesystem::path dir;
    std::string current, old;
    Files() {
        dir =
            std::filesystem::temp_directory_path() / ("teach_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        current = (dir / "current").string();
        old = (dir / "old").string();
        std::FILE* f = std::fopen(current.c_str(), "wb");
        const std::string c = currentFile();
        std::fwrite(c.data(), 1, c.size(), f);
        std::fclose(f);
        f = std::fopen(old.c_str(), "wb");
        const std::string o = oldFile();
        std::fwrite(o.data(), 1, o.size(), f);
        std::fclose(f);
    }
    // Takes the file "out" of the write benchmarks along with the inputs.
    ~Files() { std::filesystem::remove_all(dir); }
};

// Built on the first call, which the benchmarks make before their timed loop, so generating the
// files is never part of a measurement.
Files& files() {
    static Files f;
    return f;
}

// The object is built and destroyed inside the loop, so each iteration pays for a full load from
// the path and for the clean-up.
void load(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        pendant::tempTeachData td(nullptr, path);
        benchmark::DoNotOptimize(td.get_dataFrame().rowCount());
    }
}

// Loads once outside the timed loop, so only the writing is measured. The output goes to its own
// file, which leaves the inputs unchanged for the benchmarks that run later.
void write(benchmark::State& state, const std::string& path) {
    pendant::tempTeachData td(nullptr, path);
    td.codec().setOutputFile((files().dir / "out").string());
    for (auto _ : state) {
        td.codec().writeDataFrame();
    }
}

// The text alone, without the file system (the write above includes fsync and rename).
void encode(benchmark::State& state, const std::string& path) {
    pendant::tempTeachData td(nullptr, path);
    for (auto _ : state) {
        // The call to frames() is inside the loop and counts towards the time. DoNotOptimize keeps
        // the compiler from dropping a result that nobody reads.
        benchmark::DoNotOptimize(pendant::encodeTeachText(td.codec().frames()));
    }
}

void BM_LoadCurrent(benchmark::State& s) {
    load(s, files().current);
}
void BM_EncodeCurrent(benchmark::State& s) {
    encode(s, files().current);
}
void BM_EncodeOld(benchmark::State& s) {
    encode(s, files().old);
}
void BM_WriteCurrent(benchmark::State& s) {
    write(s, files().current);
}
void BM_LoadOld(benchmark::State& s) {
    load(s, files().old);
}
void BM_WriteOld(benchmark::State& s) {
    write(s, files().old);
}

BENCHMARK(BM_LoadCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadOld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeOld)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
