#pragma once

// Reads one reply object of the command channel: whether it is JSON at all, its "cmd" and
// its "results". Nearly every reply has the flat shape
//   {"cmd": N, "results": [numbers, true, false, null]}
// which is read straight into the results array; anything else goes through the JSON
// library, with the same outcome as if every reply did.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pendant {

struct Reply {
    bool json = false;                      // the text is one valid JSON value
    nlohmann::json cmd;                     // its "cmd" member; null when there is none
    std::optional<nlohmann::json> results;  // its "results" member when that is an array
};

// The flat reader first, the JSON library for what it does not take.
Reply readReply(const std::string& text);
// The JSON library alone.
Reply readReplyWithLibrary(const std::string& text);
// Only the flat shape (blanks allowed wherever JSON allows them); nothing for any other text.
std::optional<Reply> readFlatReply(const std::string& text);

}  // namespace pendant
