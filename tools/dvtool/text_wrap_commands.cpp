// dvtool text wrap / text hyphenate / text breaks. Wrapping measures with the fixed-advance
// node of the tests (ASCII 10 px, any other character 20 px, markup 0), so a
// result can be checked by hand without fonts.
#include "text_wrap_commands.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "FixedAdvanceTextNode.h"
#include "NumberArgs.h"
#include "dravel/fw/util/Language.h"
#include "game/app/text/TextLayerBase.h"
#include "game/app/text/TextUtil.h"
#include "../../tvngui/src/text/TextWrap.h"

namespace dvtool {

// Reads the options, sets the language and wraps the one remaining argument with the fixed-advance
// node as its measure.
int runTextWrap(const Command& command, const Arguments& args)
{
    float width = 0.0f;
    float hangWidth = 0.0f;
    std::int32_t language = 0;
    bool hasWidth = false;
    std::size_t i = 1;
    // The loop stops when a single argument is left, so the last one is TEXT even when it starts
    // with "--": in "wrap --width 200 --x" the text is "--x".
    for (; i + 1 < args.size() && args[i].starts_with("--"); i += 2) {
        const std::string& value = args[i + 1];
        // Stays false for an unknown option, so that case shares the usage error with unreadable
        // values.
        bool valid = false;
        if (args[i] == "--width") {
            valid = hasWidth = parseFloat(value, width);
        } else if (args[i] == "--hang") {
            valid = parseFloat(value, hangWidth);
        } else if (args[i] == "--lang") {
            valid = parseInt32(value, 0, dravel::fw::kLanguageCount - 1, language);
        }
        if (!valid) {
            return usageError(command);
        }
    }
    // Exactly one argument must remain; both a missing TEXT and a surplus argument fail here.
    if (!hasWidth || i + 1 != args.size()) {
        return usageError(command);
    }
    // wrapText gets no language argument, so the language is set globally before the call.
    dravel::fw::setLanguage(language);
    dravel::test::FixedAdvanceTextNode node;
    const std::string wrapped = mirel::app::text::TextUtil::wrapText(args[i], &node, width, 0.0f, hangWidth, nullptr);
    std::printf("%s\n", wrapped.c_str());
    return kExitOk;
}

int runTextHyphenate(const Command& command, const Arguments& args)
{
    if (args.size() < 2) {
        return usageError(command);
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        // hyphenate works on UTF-16, so the word is decoded first, while the output repeats the
        // argument as it was typed.
        const std::u16string word = mirel::app::text::TextLayerBase::decodeUtf8(args[i]);
        std::printf("%s %s\n", args[i].c_str(), mirel::app::text::TextUtil::hyphenate(word).c_str());
    }
    return kExitOk;
}

// --lang is recognised only directly after the subcommand's name; anywhere later it is treated as
// a TEXT. Without it, language 0 is used.
int runTextBreaks(const Command& command, const Arguments& args)
{
    std::int32_t language = 0;
    std::size_t first = 1;
    if (args.size() >= 2 && args[1] == "--lang") {
        if (args.size() < 3 || !parseInt32(args[2], 0, dravel::fw::kLanguageCount - 1, language)) {
            return usageError(command);
        }
        first = 3;
    }
    if (first >= args.size()) {
        return usageError(command);
    }
    for (std::size_t i = first; i < args.size(); ++i) {
        std::string joined;
        // The pieces "ab ", a newline and "cd" print as "ab |\n|cd". Only a piece that is exactly
        // one newline is replaced.
        for (const std::string& piece : tvn::gui::TextWrap::wrapLines(language, args[i])) {
            // A forced break is shown as \n, so that each text stays on one line.
            joined += (joined.empty() ? "" : "|") + (piece == "\n" ? std::string("\\n") : piece);
        }
        std::printf("%s\n", joined.c_str());
    }
    return kExitOk;
}

} // namespace dvtool
