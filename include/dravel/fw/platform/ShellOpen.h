#pragma once
// Opening a web page in the user's browser. Only https URLs are handed on, and
// the opener is started with an argument vector, never through a shell, so no
// text can launch a program or open a local file.
#include <cstdint>
#include <string_view>

namespace dravel::fw::platform {

// True for "https://host[:port][/path][?query][#fragment]" with a host of
// letters, digits, '-' and '.' (or a bracketed IPv6 address) and only
// printable ASCII after it.
bool isOpenableUrl(std::string_view url);

// Starts "xdg-open" on `url`. 0 when the opener started; ErrorCode::kUnknown
// when the URL is refused, or the spawn error's code.
int32_t openUrl(std::string_view url);

} // namespace dravel::fw::platform
