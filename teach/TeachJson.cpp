/*
 * Reads and writes teach files as JSON that may also hold NaN tokens. parseTeachJson() first scans
 * the raw text for limits and counts its member names, then parses it, going through markNaNs()
 * when NaN occurs, and finally compares the count with the members that arrived in the document.
 * dumpTeachJson() walks a document recursively and writes indented ASCII text, with reals
 * formatted by formatReal(). readTextFile() and writeFileAtomically() move whole texts from and to
 * disk, and the problems these functions detect are thrown as VTP_Error.
 */
#include "teach/TeachJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "teach/DataTable.h"
#include "teach/VTP_Error.h"

namespace pendant {

namespace {

// Replaces the NaN tokens outside strings by null and notes, for every null-like token in
// document order, whether it was a NaN. The parser reports values in document order, so
// the n-th null it meets is the n-th token noted here.
std::string markNaNs(std::string_view text, std::vector<bool>& wasNaN) {
    std::string out;
    out.reserve(text.size() + 16);
    // Text is copied in stretches between NaN tokens. For [NaN, null] the result is [null, null]
    // and wasNaN holds true, false.
    std::size_t copied = 0;  // text before this is in `out`
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == 'N' && text.substr(i, 3) == "NaN") {
            wasNaN.push_back(true);
            out.append(text.substr(copied, i - copied));
            out += "null";
            // Together with the loop's own ++i this passes the three characters of the token, and
            // `copied` then marks the first one after it.
            i += 2;
            copied = i + 1;
        } else if (c == 'n' && text.substr(i, 4) == "null") {
            // A real null stays in the text but still takes a place in wasNaN; otherwise later
            // entries would be matched with the wrong null.
            wasNaN.push_back(false);
            i += 3;
        }
    }
    if (copied < text.size()) {
        out.append(text.substr(copied));
    }
    return out;
}

// As Python's json with ensure_ascii: short escapes for the usual controls, \u00XX for the
// other characters outside ' '..'~', and UTF-16 \uXXXX (surrogate pairs) beyond ASCII.
void dumpString(const std::string& s, std::string& out) {
    static const char hex[] = "0123456789abcdef";
    const auto u = [&out](unsigned v) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += hex[(v >> shift) & 0xF];
        }
    };
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        u(c);
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // The number of bytes that follow the lead byte. A byte from 0x80 to 0xBF cannot start a
        // character and gives -1, which must be tested before the cast to an unsigned size.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (extra < 0 || c > 0xF4 || i + static_cast<std::size_t>(extra) >= s.size()) {
            throw VTP_Error("a text is not valid UTF-8 and cannot be written");
        }
        // Keeps the payload bits of the lead byte: five, four or three of them for one, two or
        // three following bytes. For C3 A9 this is 3, and the loop makes 3 << 6 | 0x29 = 0xE9.
        unsigned cp = c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                throw VTP_Error("a text is not valid UTF-8 and cannot be written");
            }
            cp = cp << 6 | (b & 0x3Fu);
        }
        // Refuses a character written with more bytes than it needs: C0 AF decodes to 0x2F, below
        // the 0x80 that two bytes must reach. Lone surrogates and values above 0x10FFFF are
        // refused too.
        static const unsigned least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            throw VTP_Error("a text is not valid UTF-8 and cannot be written");
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            u(0xD800 + (cp >> 10));
            u(0xDC00 + (cp & 0x3FF));
        } else {
            u(cp);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    out += '"';
}

// `depth` is the level of the value itself. The caller has already placed the cursor, so the
// opening bracket gets no indent; members go one level deeper and the closing bracket returns to
// `depth`.
void dumpValue(const Json& j, std::string& out, int depth) {
    const auto indent = [&out](int d) { out.append(static_cast<std::size_t>(d) * 4, ' '); };
    switch (j.type()) {
        case Json::value_t::object: {
            if (j.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            for (const auto& [key, value] : j.items()) {
                if (!first) {
                    out += ",\n";
                }
                first = false;
                indent(depth + 1);
                dumpString(key, out);
                out += ": ";
                dumpValue(value, out, depth + 1);
            }
            out += '\n';
            indent(depth);
            out += '}';
            return;
        }
        case Json::value_t::array: {
            if (j.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            bool first = true;
            for (const auto& value : j) {
                if (!first) {
                    out += ",\n";
                }
                first = false;
                indent(depth + 1);
                dumpValue(value, out, depth + 1);
            }
            out += '\n';
            indent(depth);
            out += ']';
            return;
        }
        case Json::value_t::number_float: {
            const double d = j.get<double>();
            // Writes back the token that parseTeachJson() turned into a NaN, so missing numbers
            // and plain nulls stay distinct across a rewrite. It must precede formatReal(), which
            // is not meant for NaN.
            if (std::isnan(d)) {
                out += "NaN";
                return;
            }
            // JSON has no token for infinity, and parseTeachJson() could not read one back.
            if (std::isinf(d)) {
                throw VTP_Error("an infinite number cannot be written to a teach file");
            }
            out += formatReal(d);
            return;
        }
        case Json::value_t::string:
            dumpString(j.get_ref<const std::string&>(), out);
            return;
        case Json::value_t::number_integer:
            out += std::to_string(j.get<std::int64_t>());
            return;
        // Kept apart from the signed case because values above 9223372036854775807 would come out
        // negative there.
        case Json::value_t::number_unsigned:
            out += std::to_string(j.get<std::uint64_t>());
            return;
        // Takes null and the booleans, whose standard form needs no special treatment.
        default:
            out += j.dump();
    }
}

// Nesting and integers are checked on the text itself, before the parser: it would follow
// any depth (a deep enough file overflows the stack of whatever walks the document), and it
// turns an integer beyond 64 bits into a real silently, so a rewrite would change it.
std::size_t checkTeachLimits(std::string_view text) {
    if (text.size() > kMaxTeachFileBytes) {
        throw VTP_Error("the teach file has " + std::to_string(text.size()) +
                        " bytes, more than the limit of " + std::to_string(kMaxTeachFileBytes) +
                        " bytes for a teach file");
    }
    // `keys` counts the colons outside strings, one for each member name in well-formed JSON,
    // repeated names included.
    std::size_t depth = 0, keys = 0;
    std::string_view lastText, member;  // the latest string, the member it named
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Jumps over the string as a whole, so brackets, colons and digits inside it are not
            // counted. A backslash moves on by two, past the character it escapes.
            const std::size_t start = ++i;
            for (;;) {
                i = text.find_first_of("\"\\", i);
                if (i == std::string_view::npos || text[i] == '"') {
                    break;
                }
                i += 2;
            }
            // An unterminated string leaves i at npos, and the loop's ++i would wrap that to 0 and
            // scan the text again without end. Clamping ends the scan and leaves the error to the
            // parser.
            i = std::min(i, text.size());
            lastText = text.substr(start, std::min(i, text.size()) - start);
        } else if (c == ':') {
            // The name stays in force until the next colon, so an integer deep inside an array is
            // reported under the member that holds the array.
            member = lastText;
            ++keys;
        } else if (c == '{' || c == '[') {
            // The limit itself is allowed; one level more is refused.
            if (++depth > kMaxTeachDepth) {
                throw VTP_Error("the teach file nests deeper than the limit of " +
                                std::to_string(kMaxTeachDepth) + " levels");
            }
        } else if (c == '}' || c == ']') {
            // A stray closing bracket must not take the unsigned depth below 0, where it would
            // wrap to a huge value. The parser reports such text.
            depth -= depth > 0 ? 1 : 0;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t start = i;
            bool integer = true;
            // Stops on the last character of the number, because the outer loop moves on by one.
            while (i + 1 < text.size()) {
                const char n = text[i + 1];
                if (n >= '0' && n <= '9') {
                    ++i;
                } else if (n == '.' || n == 'e' || n == 'E' || n == '+' || n == '-') {
                    ++i;
                    integer = integer && n != '.' && n != 'e' && n != 'E';
                } else {
                    break;
                }
            }
            // Eighteen digits always fit: only longer integer tokens need a closer look.
            if (!integer || i + 1 - start < 19) {
                continue;
            }
            // strtoll needs a terminated string, which a view into the text is not.
            const std::string token(text.substr(start, i + 1 - start));
            // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE
            // would be mistaken for a new one. 9223372036854775807 passes and 9223372036854775808
            // does not.
            errno = 0;
            char* end = nullptr;
            std::strtoll(token.c_str(), &end, 10);
            if (errno == ERANGE) {
                // Both the number and the member name are cut, since a damaged file could put a
                // very long token into the message.
                const std::string shown = token.substr(0, 40) + (token.size() > 40 ? "..." : "");
                throw VTP_Error((member.empty() ? std::string("the integer ")
                                                : "member \"" + std::string(member.substr(0, 64)) +
                                                      "\": the integer ") +
                                shown +
                                " is outside the 64-bit integer range "
                                "(-9223372036854775808 to 9223372036854775807)");
            }
        }
    }
    return keys;
}

// Members of every object in `j`; fewer than the text's member names means one was read
// twice and replaced the first.
std::size_t countMembers(const Json& j) {
    // Arrays add nothing themselves but are searched for objects: {"a": {"b": 1}, "c": [{"b": 2}]}
    // counts 2 + 1 + 1 = 4. The recursion is bounded because checkTeachLimits() has already
    // limited the nesting.
    std::size_t n = 0;
    if (j.is_object()) {
        n += j.size();
    }
    if (j.is_structured()) {
        for (const auto& v : j) {
            n += countMembers(v);
        }
    }
    return n;
}

// The message for a text known to hold an object with a member twice: which one, and where.
std::string repeatedMember(std::string_view text) {
    std::string found = "a member appears twice in one object";
    // One list of seen names for each object still open, innermost last, so the same name in two
    // neighbouring records is not taken for a repeat.
    std::vector<std::vector<std::string>> names;
    Json::parser_callback_t cb = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            names.pop_back();
        } else if (event == Json::parse_event_t::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            auto& seen = names.back();
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                found = "member \"" + key + "\" appears twice " +
                        (names.size() == 1 ? "at the top level" : "in one record");
                // Thrown only to stop the parse at the first repeat; it is caught below and the
                // message is handed back through `found`.
                throw VTP_Error(found);
            }
            seen.push_back(key);
        }
        return true;
    };
    // Both handlers are empty on purpose: `found` holds either the precise message or the general
    // one it started with.
    try {
        const Json ignored = Json::parse(text, cb);
    } catch (const VTP_Error&) {
    } catch (const Json::exception&) {
    }
    return found;
}

// Has to be called before anything else that may set errno.
std::string errnoText() {
    return std::strerror(errno);
}

}  // namespace

Json parseTeachJson(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    // Runs before the parser, which relies on the limits being checked; the count is compared with
    // the document further down.
    const std::size_t keys = checkTeachLimits(text);
    try {
        Json doc;
        std::string marked;  // NaN tokens as null, for the parser
        // A "NaN" inside a string also leads to the second branch, which is harmless: markNaNs()
        // leaves strings alone and notes no token for it.
        if (text.find("NaN") == std::string_view::npos) {
            doc = Json::parse(text);
        } else {
            std::vector<bool> wasNaN;
            marked = markNaNs(text, wasNaN);
            std::size_t nulls = 0;
            Json::parser_callback_t cb = [&](int, Json::parse_event_t event, Json& parsed) {
                // Counts nulls in the order markNaNs() noted them. For [null, NaN] wasNaN is
                // false, true, so the first stays null and the second becomes a real NaN.
                if (event == Json::parse_event_t::value && parsed.is_null()) {
                    if (nulls < wasNaN.size() && wasNaN[nulls]) {
                        parsed = std::numeric_limits<double>::quiet_NaN();
                    }
                    ++nulls;
                }
                return true;
            };
            doc = Json::parse(marked, cb);
        }
        // The parser lets a repeated member silently replace the first, which would hide a
        // damaged file.
        if (countMembers(doc) != keys) {
            // The marked text is used when there is one, because a NaN token would stop the second
            // parse before it reached the repeat.
            throw VTP_Error(repeatedMember(marked.empty() ? text : std::string_view(marked)));
        }
        return doc;
    } catch (const Json::exception& e) {
        throw VTP_Error(std::string("not JSON: ") + e.what());
    }
}

std::string dumpTeachJson(const Json& doc) {
    std::string out;
    dumpValue(doc, out, 0);
    return out;
}

std::string readTextFile(const std::string& path) {
    // A folder opens as a stream that reads nothing, which would pass for an empty file.
    std::error_code ec;
    // With an error code these calls do not throw, so a path that does not exist goes on to the
    // open below, which reports the reason.
    if (std::filesystem::is_directory(path, ec)) {
        throw VTP_Error("cannot read the teach file " + path + ": it is a folder");
    }
    // Refuses an oversized file before it is loaded. If the size cannot be found out the read goes
    // ahead, and checkTeachLimits() still applies the limit when the text is parsed.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxTeachFileBytes) {
        throw VTP_Error("cannot read the teach file " + path + ": it has " + std::to_string(size) +
                        " bytes, more than the limit of " + std::to_string(kMaxTeachFileBytes) +
                        " bytes for a teach file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw VTP_Error("cannot open the teach file " + path + ": " + errnoText());
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Only the input stream is tested: copying an empty file sets the fail bit of `buffer`, yet it
    // is a valid read that returns an empty text.
    if (in.bad()) {
        throw VTP_Error("cannot read the teach file " + path);
    }
    return buffer.str();
}

void writeFileAtomically(const std::string& path, const std::string& data) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary file lies in the target's folder because rename() does not work across file
    // systems. For "a/t.json" the pattern is "a/.t.json.XXXXXX", and mkstemp() fills in the X's in
    // place.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        throw VTP_Error("cannot write the teach file " + path + ": " + errnoText());
    }
    const auto fail = [&](const std::string& what) {
        // Saves the reason first, since close() and unlink() may overwrite errno. The lambda ends
        // in a throw, so the code after a call to it does not run; it suits only failures while fd
        // is still open.
        const std::string reason = errnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        throw VTP_Error("cannot write the teach file " + path + ": " + what + reason);
    };
    struct stat st {};
    // A new file gets rw-r--r--; reading the umask would change it for every thread.
    mode_t mode = 0644;
    // Replacing a file would otherwise lose its permissions, so the bits of the existing one are
    // carried over.
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    }
    // Needed for new files as well, because mkstemp() creates the file readable and writable by
    // its owner alone.
    if (::fchmod(fd, mode) != 0) {
        fail("");
    }
    std::size_t done = 0;
    while (done < data.size()) {
        // write() may accept only part of the data, so the loop continues from `done`; a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("");
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the target name
    // on an incomplete file.
    if (::fsync(fd) != 0) {
        fail("");
    }
    // Does not use fail(), which would close fd a second time and might hit a descriptor another
    // thread has just been given.
    if (::close(fd) != 0) {
        const std::string reason = errnoText();
        ::unlink(temp.c_str());
        throw VTP_Error("cannot write the teach file " + path + ": " + reason);
    }
    // The switch happens in one step: a reader sees the old content or the new, and if the rename
    // fails the old file is still there.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = errnoText();
        ::unlink(temp.c_str());
        throw VTP_Error("cannot write the teach file " + path + ": " + reason);
    }
}

}  // namespace pendant
