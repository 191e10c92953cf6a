// dvtool menu errortext: the client's text for each error code, as a retry
// dialog shows it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "purchase/ErrorText.h"

namespace dvtool {
namespace {

int runMenuErrorText(const Arguments& args);

const Command kMenuErrorText{"menu errortext", "CODE...",
                             "prints the client's error text of each 32-bit CODE, one a line", runMenuErrorText};
const RegisterCommand kRegisterMenuErrorText(kMenuErrorText);

int runMenuErrorText(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kMenuErrorText);
    }
    for (const std::string& text : args) {
        std::int32_t code = 0;
        if (!parseInt32(text, INT32_MIN, INT32_MAX, code)) {
            return usageError(kMenuErrorText);
        }
        char buffer[purchase::kErrorTextLength];
        std::printf("%s\n", purchase::getErrorText(code, buffer, sizeof buffer));
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
