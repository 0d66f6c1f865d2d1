#pragma once

// JSON as teach files hold it: RFC 8259 plus the bare token NaN for a missing value, read
// as UTF-8 and written as ASCII (\u escapes), indented by four spaces with one member or
// element per line, as Python's json.dumps(..., indent=4) writes it.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pendant {

using Json = nlohmann::ordered_json;

// Far beyond any teach file (a few levels deep, well under a megabyte), and what the reader
// refuses before parsing, so no input can exhaust the stack or the memory.
inline constexpr std::size_t kMaxTeachFileBytes = 4u << 20;
inline constexpr std::size_t kMaxTeachDepth = 10;

// Parses a whole text; NaN tokens become real NaN values. Throws VTP_Error with the
// parser's message when the text is not JSON, and naming the limit or the member for a text
// over kMaxTeachFileBytes, nesting deeper than kMaxTeachDepth, a member twice in one object
// or an integer beyond the 64-bit range. A leading UTF-8 byte order mark is skipped.
Json parseTeachJson(std::string_view text);

// Writes `doc` in the teach file form; a NaN real is written as NaN. Throws VTP_Error for
// an infinite real, which the form cannot express.
std::string dumpTeachJson(const Json& doc);

// The whole file as bytes. Throws VTP_Error naming the file when it cannot be read or is
// larger than kMaxTeachFileBytes.
std::string readTextFile(const std::string& path);

// Replaces `path` with `data` through a temporary file in the same folder and a rename, so
// a failed or interrupted write leaves the previous file whole. An existing file's access
// mode is kept. Throws VTP_Error naming the file on failure.
void writeFileAtomically(const std::string& path, const std::string& data);

}  // namespace pendant
