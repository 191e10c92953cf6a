/*
 * Prints what the message-text helpers make of one argument. One command decodes UTF-8 into
 * UTF-16, converts the inline tags and dumps the resulting code units, followed by the voices
 * gathered on the way; the other prints the preview as the helper returns it.
 */
#include "message_text_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/app/text/TextLayerBase.h"
#include "game/app/text/TextUtil.h"

namespace dvtool {

namespace TextUtil = mirel::app::text::TextUtil;

int runTextTags(const Command& command, const Arguments& args)
{
    if (args.size() != 2) {
        return usageError(command);
    }
    std::vector<std::string> voices;
    // The same conversion the wrapper runs.
    const std::u16string output =
        TextUtil::convertInlineTags(mirel::app::text::TextLayerBase::decodeUtf8(args[1]), &voices);
    std::string line;
    for (const char16_t unit : output) {
        char hex[6];
        // Five characters and the terminator fill the buffer exactly. A character beyond U+FFFF
        // appears as two units, its surrogate pair.
        std::snprintf(hex, sizeof hex, line.empty() ? "%04X" : " %04X", static_cast<unsigned>(unit));
        line += hex;
    }
    std::printf("%s\nvoices", line.c_str());
    for (const std::string& voice : voices) {
        std::printf(" %s", voice.c_str());
    }
    std::printf("\n");
    return kExitOk;
}

int runTextDisplay(const Command& command, const Arguments& args)
{
    if (args.size() != 2) {
        return usageError(command);
    }
    std::printf("%s\n", TextUtil::toDisplayText(args[1].c_str()).c_str());
    return kExitOk;
}

} // namespace dvtool
