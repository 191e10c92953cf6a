#include <algorithm>
#include <charconv>
#include <iterator>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw {
namespace {

struct LevelWord {
    std::string_view word;
    orlet::OlLogLevel level;
};

constexpr LevelWord kLevelWords[] = {
    {"debug", orlet::OlLogLevel::Debug}, {"info", orlet::OlLogLevel::Info},   {"disp", orlet::OlLogLevel::Disp},
    {"warn", orlet::OlLogLevel::Warn},   {"error", orlet::OlLogLevel::Error}, {"critical", orlet::OlLogLevel::Critical},
};

constexpr std::int32_t kFallbackThreshold = static_cast<std::int32_t>(orlet::OlLogLevel::Debug);

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::int32_t parseLogLevelThreshold(std::string_view text, std::int32_t current)
{
    if (text.empty()) {
        return current;
    }
    for (const LevelWord& entry : kLevelWords) {
        if (text == entry.word) {
            return static_cast<std::int32_t>(entry.level);
        }
    }
    if (!std::all_of(text.begin(), text.end(), isDecimalDigit)) {
        return kFallbackThreshold;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return kFallbackThreshold; // beyond 32 bits
    }
    return value;
}

void applyLogLevelThreshold(std::string_view text)
{
    orlet::OlLogger::setThreshold(parseLogLevelThreshold(text, orlet::OlLogger::getThreshold()));
}

} // namespace dravel::fw
