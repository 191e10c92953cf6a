#include "purchase/LanguageCode.h"

#include <array>
#include <mutex>

namespace purchase {
namespace {

// The host sets it on the main thread; the session reads it on its own.
struct StoredCode {
    std::mutex mutex;
    std::array<char, kLanguageCodeLength + 1> text{};
};

StoredCode& stored()
{
    static StoredCode instance;
    return instance;
}

} // namespace

void setLanguageCode(const char* code)
{
    StoredCode& target = stored();
    const std::lock_guard lock(target.mutex);
    target.text.fill('\0');
    for (std::size_t i = 0; code != nullptr && i < kLanguageCodeLength && code[i] != '\0'; ++i) {
        target.text[i] = code[i];
    }
}

std::string languageCode()
{
    StoredCode& source = stored();
    const std::lock_guard lock(source.mutex);
    return source.text.data();
}

} // namespace purchase
