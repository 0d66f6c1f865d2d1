#pragma once

// The teach file codec: reads one teach file into three tables and writes them back in the
// layout the file was read in.
//
// Layouts: "version" below 100 (its value with the fraction dropped) is the old layout
// ("teachdata", "baseoffset", "tooloffset" of named entries and points), 100 or more the
// current one ("teach_data", "frame_offset", "tool_offset" of flat records). The old
// layout is converted to current-layout records on reading and back on writing, with the
// auxiliary-axes flag as it is at that moment.
//
// Tables: one row per record in file order; columns are the union of the records' members
// in ascending code-point order, then columns added in memory in the order added. A
// record lacking a member has a missing cell there, written as NaN.
//
// Every fault of a file (missing or unreadable, not JSON, a missing top-level member, a
// version that is no number, an old-layout entry or point lacking a member it needs, too
// few "ax" or "data" entries, a wrong member type, a value out of range) throws VTP_Error
// naming it. Writes replace the output file atomically (temporary file and rename).

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "teach/DataTable.h"
#include "teach/TeachJson.h"
#include "teach/VTP_Error.h"

namespace pendant {

// The auxiliary-axes flag of the program (the main window's `use_aux`); an empty function
// means there is none yet, which reads as false. check_use_aux calls it on the caller's
// thread (the state poller's too), so it must only read something thread-safe (an atomic).
using UseAuxSource = std::function<bool()>;

// What a teach file holds in memory.
struct TeachFrames {
    Json version;  // the "version" member as read (a text, or a number), written back as is
    bool oldLayout = false;
    DataTable teach;  // teach records
    DataTable frame;  // frame offsets
    DataTable tool;   // tool offsets

    std::string versionText() const;  // the version as text
};

// Pure conversions, used by the codec and by the fuzz target. decodeTeachDocument needs an
// object; the old layout is converted with `useAux`.
TeachFrames decodeTeachDocument(const Json& doc, bool useAux);
TeachFrames decodeTeachText(std::string_view text, bool useAux);
Json encodeTeachFrames(const TeachFrames& frames);
std::string encodeTeachText(const TeachFrames& frames);

class VerkaTeachFile {
  public:
    // Names are resolved against the working directory now; the output is the input when
    // none is given. Reads nothing.
    VerkaTeachFile(UseAuxSource useAux, const std::string& inputFile,
                   const std::string& outputFile = {});

    // Re-reads the auxiliary-axes flag from the source, the only place it changes (the
    // constructor calls it too); readDataFrame converts with the flag as it then is. Safe
    // from any thread.
    void check_use_aux();
    bool use_aux() const { return useAuxFlag_.load(); }

    const std::string& inputFile() const { return input_; }
    const std::string& outputFile() const { return output_; }
    void setOutputFile(const std::string& outputFile);

    // The whole input file as a JSON document, kept. NaN tokens become NaN reals.
    Json& readDict();
    Json& dict() { return dict_; }
    // Writes the kept document to the output file, four-space indented.
    void writeDict() const;
    // The first record of the kept document's "teach_data" with that "PositionName" and
    // "Array"; nullopt when none matches. VTP_Error when there is no "teach_data".
    std::optional<Json> get_dictPosRec(const std::string& name, std::int64_t arrayIndex) const;

    // Reads the input file into the version text and the three tables and keeps them.
    const TeachFrames& readDataFrame();
    // Writes the kept version and tables to the output file in the layout read. Nothing is
    // written when a value cannot be encoded.
    void writeDataFrame() const;

    DataTable& get_dfTeachData() { return frames_.teach; }
    DataTable& get_dfFrameOffset() { return frames_.frame; }
    DataTable& get_dfToolOffset() { return frames_.tool; }
    void set_dfToolOffset(DataTable table) { frames_.tool = std::move(table); }
    std::string get_sVer() const { return frames_.versionText(); }
    const TeachFrames& frames() const { return frames_; }

  private:
    UseAuxSource useAux_;
    std::atomic<bool> useAuxFlag_{false};
    std::string input_;
    std::string output_;
    Json dict_;
    TeachFrames frames_;
};

}  // namespace pendant
