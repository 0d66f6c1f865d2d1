/*
 * Turns reply text into a Reply along two routes. A cursor first walks the text once, left to
 * right, expecting the two members in a fixed order and building the results array as it goes. At
 * the first mismatch that attempt is thrown away whole and the JSON library parses the same text
 * from the start, so the cursor may refuse valid JSON but must not accept anything the library
 * would reject or type differently.
 */
#include "controller/ReplyReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pendant {

namespace {

// A cursor over the text; every step fails (returns false) rather than guess, so that the
// JSON library decides every doubtful case.
class Flat {
  public:
    explicit Flat(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

    void blanks() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    // Leading blanks stay consumed even on failure, which is harmless because blanks may stand
    // before any token. This lets a caller try ']' and then ',' at the same place.
    bool take(char c) {
        blanks();
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }
    // Skips no blanks itself and compares the length first, so memcmp stays inside the text.
    bool word(const char* w) {
        const std::size_t n = std::strlen(w);
        if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, w, n) != 0)
            return false;
        p_ += n;
        return true;
    }
    // The name is passed with its quotes and compared byte for byte; a key spelled with escapes
    // fails here and goes to the library.
    bool key(const char* name) {
        blanks();
        return word(name) && take(':');
    }
    bool atEnd() {
        blanks();
        return p_ == end_;
    }

    // One number by the JSON grammar, typed as the library types it: a negative integer as
    // a signed one, any other integer as an unsigned one, a fraction or exponent as a real.
    bool number(nlohmann::json& out) {
        blanks();
        const char* start = p_;
        const char* q = p_;
        if (q < end_ && *q == '-')
            ++q;
        if (q == end_ || !digit(*q))
            return false;
        // A leading zero ends the integer part, as JSON demands: for 012 the cursor stops after
        // the 0, and the caller then finds 1 where a comma or bracket must be.
        if (*q == '0')
            ++q;
        else
            while (q < end_ && digit(*q))
                ++q;
        bool real = false;
        if (q < end_ && *q == '.') {
            real = true;
            if (++q == end_ || !digit(*q))
                return false;
            while (q < end_ && digit(*q))
                ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            real = true;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-'))
                ++q;
            if (q == end_ || !digit(*q))
                return false;
            while (q < end_ && digit(*q))
                ++q;
        }
        if (real) {
            double d = 0;
            const auto r = std::from_chars(start, q, d);
            // out of range (over- or underflow) is the library's to decide
            if (r.ec != std::errc() || r.ptr != q || !std::isfinite(d))
                return false;
            out = d;
        } else if (*start == '-') {
            // An integer below -2^63 does not fit and fails here, which leaves its type to the
            // library; the unsigned branch does the same above 2^64-1.
            std::int64_t i = 0;
            const auto r = std::from_chars(start, q, i);
            if (r.ec != std::errc() || r.ptr != q)
                return false;
            out = i;
        } else {
            std::uint64_t u = 0;
            const auto r = std::from_chars(start, q, u);
            if (r.ec != std::errc() || r.ptr != q)
                return false;
            out = u;
        }
        // The cursor moves only once the whole number is accepted; each failure above leaves it at
        // the number's start.
        p_ = q;
        return true;
    }

    bool value(nlohmann::json& out) {
        blanks();
        if (p_ == end_)
            return false;
        if (*p_ == 't' && word("true")) {
            out = true;
        } else if (*p_ == 'f' && word("false")) {
            out = false;
        } else if (*p_ == 'n' && word("null")) {
            out = nullptr;
        } else {
            // Needs no check of the next character here: after 1x the caller's search for a comma
            // or bracket fails on the x.
            return number(out);
        }
        // "truex" or "1x": not JSON; the library says so
        return p_ == end_ || !letterOrDigit(*p_);
    }

  private:
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    static bool letterOrDigit(char c) {
        return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }
    const char* p_;
    const char* end_;
};

}  // namespace

std::optional<Reply> readFlatReply(const std::string& text) {
    Flat f(text);
    Reply r;
    // Order matters: a reply with "results" ahead of "cmd", or with a further member between them,
    // is left to the library.
    if (!f.take('{') || !f.key("\"cmd\"") || !f.number(r.cmd) || !f.take(',') ||
        !f.key("\"results\"") || !f.take('['))
        return std::nullopt;
    nlohmann::json results = nlohmann::json::array();
    if (!f.take(']')) {
        for (;;) {
            nlohmann::json v;
            if (!f.value(v))
                return std::nullopt;
            // A value must follow each comma, so [1,] fails in value() at the bracket.
            results.push_back(std::move(v));
            if (f.take(']'))
                break;
            if (!f.take(','))
                return std::nullopt;
        }
    }
    if (!f.take('}') || !f.atEnd())
        return std::nullopt;
    r.json = true;
    r.results = std::move(results);
    return r;
}

Reply readReplyWithLibrary(const std::string& text) {
    Reply r;
    // With exceptions turned off, bad text gives a discarded value, and the caller gets a Reply
    // whose json is false.
    nlohmann::json msg = nlohmann::json::parse(text, nullptr, false);
    if (msg.is_discarded())
        return r;
    r.json = true;
    // Valid JSON that is not an object still counts as JSON, with a null cmd and no results.
    if (!msg.is_object())
        return r;
    if (auto it = msg.find("cmd"); it != msg.end())
        r.cmd = std::move(*it);
    if (auto it = msg.find("results"); it != msg.end() && it->is_array())
        r.results = std::move(*it);
    return r;
}

Reply readReply(const std::string& text) {
    if (auto r = readFlatReply(text))
        return std::move(*r);
    return readReplyWithLibrary(text);
}

}  // namespace pendant
