#include "purchase/ErrorText.h"

#include <cstdio>
#include <cstdlib>

#include "ErrorTextTable.h"

namespace purchase {

char* getErrorText(std::int32_t code, char* buffer, std::size_t length)
{
    if (buffer == nullptr || length == 0) {
        return buffer;
    }
    // 64 bits: the magnitude of the most negative code does not fit 32.
    std::int64_t index = std::llabs(static_cast<long long>(code));
    if (index > 10000) {
        index -= 10000;
    }
    const char* text = index < static_cast<std::int64_t>(kErrorTextCount) ? kErrorTexts[index] : "";
    if (text[0] == '\0') {
        text = kErrorTexts[0];
    }
    std::snprintf(buffer, length, "%s (%d)", text, code);
    return buffer;
}

} // namespace purchase
