#pragma once
// Reading the live service's answers: texts longer than
// kMaxServiceTextBytes or nested deeper than kMaxServiceJsonDepth are
// refused before parsing, like texts that do not parse; none ever throws
// towards the caller.
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dravel::fw::kuv {

inline constexpr std::size_t kMaxServiceJsonDepth = 256;
inline constexpr std::size_t kMaxServiceTextBytes = std::size_t(16) << 20;

// True with the document in `out`; false (a refusal logged as
// "kuv: message refused (%s)") when the text is too long, too deep or not
// JSON.
bool parseServiceJson(const std::string& text, nlohmann::json& out);

// `text` as a JSON string (bytes that are no UTF-8 become U+FFFD): Base64
// and plain texts come out between quotes unchanged.
std::string jsonQuoted(const std::string& text);

// A secret's value as a log line may show it.
std::string maskedSecret(const std::string& value);

} // namespace dravel::fw::kuv
