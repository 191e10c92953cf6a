#pragma once
// What the web view takes from its callers. Urls, headers and scripts come
// from services and game code; a url or header that fails here never reaches
// the browser, and neither is ever logged (they may carry tokens).
#include <string_view>

namespace tvn::gui {

// An absolute https url with a host and no user part, free of spaces,
// controls and backslashes; the scheme is matched without regard to case.
bool isAllowedWebViewUrl(std::string_view url);

// A header name is an HTTP token; a value holds no line break, NUL or other
// control but tab.
bool isValidWebViewHeader(std::string_view name, std::string_view value);

} // namespace tvn::gui
