#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pendant {

// Feeds one input to the teach file reader with both auxiliary-axes settings. A reader
// error is fine; a crash, or written output that does not read back equal (or is not
// stable from the first write on), is not. Returns what failed, or an empty text.
std::string checkTeachInput(const std::uint8_t* data, std::size_t size);

}  // namespace pendant
