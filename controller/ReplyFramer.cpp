/*
 * Tracks bracket depth and string state over a growing buffer to find where a top-level object
 * ends. feed() only appends; next() does the scanning and keeps its position and state between
 * calls, so bytes already examined are not scanned again when more arrive. A caller alternates the
 * two until next() yields an object.
 */
#include "controller/ReplyFramer.h"

namespace pendant {

namespace {
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

void ReplyFramer::feed(const char* data, std::size_t n) {
    buf_.append(data, n);
}

std::optional<std::string> ReplyFramer::next() {
    if (depth_ == 0) {
        while (start_ < buf_.size() && blank(buf_[start_]))
            ++start_;
        if (start_ == buf_.size()) {
            buf_.clear();
            start_ = pos_ = 0;
            return std::nullopt;
        }
        if (buf_[start_] != '{')
            throw FramingError("reply is not a JSON object");
        pos_ = start_;
    }
    for (; pos_ < buf_.size(); ++pos_) {
        char c = buf_[pos_];
        if (inString_) {
            if (escape_)
                escape_ = false;
            else if (c == '\\')
                escape_ = true;
            else if (c == '"')
                inString_ = false;
        } else if (c == '"') {
            // Brackets inside a string must not count: {"a":"}"} ends at its last brace, not at
            // the quoted one.
            inString_ = true;
        } else if (c == '{' || c == '[') {
            // Braces and brackets share one counter, so {] also comes out as an object; the JSON
            // reader rejects it later.
            ++depth_;
        } else if (c == '}' || c == ']') {
            if (--depth_ == 0) {
                std::string obj = buf_.substr(start_, pos_ + 1 - start_);
                buf_.erase(0, pos_ + 1);
                start_ = pos_ = 0;
                return obj;
            }
            if (depth_ < 0)
                throw FramingError("reply is not a JSON object");
        }
    }
    if (buf_.size() - start_ > limit_)
        throw FramingError("reply exceeds " + std::to_string(limit_) + " bytes");
    // Drops the skipped blanks: with start_ 2 and pos_ 6, the scan goes on at 4.
    if (start_ > 0) {
        buf_.erase(0, start_);
        pos_ -= start_;
        start_ = 0;
    }
    return std::nullopt;
}

bool ReplyFramer::partial() const {
    for (std::size_t i = start_; i < buf_.size(); ++i)
        if (!blank(buf_[i]))
            return true;
    return false;
}

void ReplyFramer::clear() {
    buf_.clear();
    start_ = pos_ = 0;
    depth_ = 0;
    inString_ = escape_ = false;
}

}  // namespace pendant
