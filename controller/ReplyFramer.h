#pragma once

// Cuts JSON objects out of a byte stream. The controller writes its replies with no length
// prefix or delimiter, so a reply may arrive in pieces or share a read with the next one; the
// framer is fed whatever the socket gave and hands out one complete top-level object at a
// time, keeping what follows.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace pendant {

class FramingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ReplyFramer {
  public:
    static constexpr std::size_t kDefaultLimit = 64 * 1024;

    explicit ReplyFramer(std::size_t limit = kDefaultLimit) : limit_(limit) {}

    void feed(const char* data, std::size_t n);
    void feed(const std::string& s) { feed(s.data(), s.size()); }

    // The next complete object's text, or nothing while it is still incomplete. Throws
    // FramingError when the stream does not start an object or an object grows past the limit.
    std::optional<std::string> next();

    // True when bytes of an unfinished object (not just blanks) are held.
    bool partial() const;
    void clear();

  private:
    std::string buf_;
    std::size_t limit_;
    std::size_t start_ = 0;  // first byte of the current object in buf_
    std::size_t pos_ = 0;    // scan position
    int depth_ = 0;
    bool inString_ = false;
    bool escape_ = false;
};

}  // namespace pendant
