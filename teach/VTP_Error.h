#pragma once

#include <stdexcept>
#include <string>

namespace pendant {

// The error of the teach data subsystem: one message text naming what is wrong. The codec
// raises it for every fault of a teach file; the working set for an empty teach table, a
// missing typed column and a value that does not fit its column.
class VTP_Error : public std::runtime_error {
  public:
    explicit VTP_Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pendant
