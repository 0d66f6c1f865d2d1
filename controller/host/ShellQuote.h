#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pendant {

// One POSIX shell word holding `value` exactly: single quotes, with each ' written as '\''.
// "it's.py" gives 'it'\''s.py'; "a;touch x.py" gives 'a;touch x.py'. An empty value gives ''.
std::string shellQuote(std::string_view value);

// `program` followed by each argument as one quoted word, separated by blanks.
// shellCommand("python /opt/m470/tools/preprocessor.py", {"pick"}) gives
// "python /opt/m470/tools/preprocessor.py 'pick'". `program` is sent as it stands.
std::string shellCommand(std::string_view program, std::initializer_list<std::string_view> args);

}  // namespace pendant
