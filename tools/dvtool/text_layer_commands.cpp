/*
 * Backs three text subcommands that share one pattern: check the arguments, open a TextSession,
 * then drive a KAGTextLayer and print what it produced. The session fills process-wide state
 * (loader, window size, text configuration, font creator), so it is built before the layer and
 * outlives it. Layout walks a whole run through the layer and counts glyphs by line-head flags,
 * putchar compares the layer's page text and entries before and after each call, and duration asks
 * for the reveal time. Bad arguments are turned away before a session starts.
 */
#include "text_layer_commands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <utf8.h>

#include "DataFolderOptions.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;
using mirel::app::loader::Loader;
using mirel::app::text::TextGlyphEntry;

// The zero defaults double as "not given": readOptions accepts no zero for the screen or the
// repeat, so a zero left at the end means the option was missing.
struct LayoutOptions {
    DataFolderOptions data;
    int width = 0;
    int height = 0;
    char32_t code = 0;
    int count = 0;
};

// "AxB" with both parts positive decimal numbers ("x" may also be "X" in the
// repeat form, whose first part is hexadecimal).
bool readPair(const std::string& text, int base, long& first, long& second)
{
    // The first x splits the text. "3042x5" in base 16 splits at index 4 and gives 0x3042 and 5. A
    // prefixed "0x41x3" splits at index 1, but strtol reads on to index 4, so it is refused.
    const std::size_t split = text.find_first_of("xX");
    if (split == std::string::npos || split == 0 || split + 1 == text.size()) {
        return false;
    }
    char* end = nullptr;
    first = std::strtol(text.c_str(), &end, base);
    // The first number has to end exactly at the separator, which refuses stray characters such as
    // the "g" in "30gx5".
    if (end != text.c_str() + split) {
        return false;
    }
    second = std::strtol(text.c_str() + split + 1, &end, 10);
    return *end == '\0' && first > 0 && second > 0;
}

// args[0] is the subcommand's name, so options start at index 1 and are read in name and value
// pairs. A repeated option overwrites the earlier value.
bool readOptions(const Arguments& args, LayoutOptions& options)
{
    for (std::size_t at = 1; at + 1 < args.size(); at += 2) {
        const std::string& option = args[at];
        const std::string& value = args[at + 1];
        long first = 0;
        long second = 0;
        if (option == "--data") {
            options.data.dataDirectory = value;
        } else if (option == "--lang") {
            char* end = nullptr;
            options.data.language = static_cast<std::int32_t>(std::strtol(value.c_str(), &end, 10));
            if (*end != '\0' || options.data.language < 0 || options.data.language > 12) {
                return false;
            }
        } else if (option == "--screen" && readPair(value, 10, first, second) && first <= 16384 && second <= 16384) {
            options.width = static_cast<int>(first);
            options.height = static_cast<int>(second);
        } else if (option == "--repeat" && readPair(value, 16, first, second) && first <= 0x10FFFF &&
                   (first < 0xD800 || first > 0xDFFF) && second <= 100000) {
            options.code = static_cast<char32_t>(first);
            options.count = static_cast<int>(second);
        } else {
            // Reached by an unknown option and also by a --screen or --repeat whose value failed
            // its checks, because those checks are part of the branch conditions above.
            return false;
        }
    }
    // With the subcommand's name in front, complete pairs make the argument count odd; an even
    // count means a last option without a value. Testing the width alone is enough, since --screen
    // sets both sides together.
    return args.size() % 2 == 1 && !options.data.dataDirectory.empty() && options.width > 0 && options.count > 0;
}

// The data folder's loader, text configuration and fonts on a screen of
// the given size, for as long as the session lives.
class TextSession {
public:
    // Sets up global state step by step: the pack folder is named before the Loader is created,
    // and the loader and window size are in place before the text configuration is loaded and the
    // font creator started.
    TextSession(const DataFolderOptions& data, int width, int height)
    {
        attachStderrSink();
        applyDataFolderOptions(data);
        // The "data" folder inside DIR is made absolute, so it no longer depends on the working
        // directory; lexically_normal then removes "." and ".." from the text of the path without
        // asking the file system.
        mirel::app::loader::environment::setPackFolder(
            std::filesystem::absolute(std::filesystem::path(data.dataDirectory) / "data").lexically_normal());
        Loader::setInstance(std::make_shared<Loader>());
        krkrz::Renderer::setWindowSize(width, height);
        krkrz::Kag::setTextConfig(krkrz::KAGTextConfig::loadFromResourceRoot());
        krkrz::KAGService::instance().startFontCreator();
    }
    // Takes down the font creator, the text configuration and the loader in the reverse of the
    // order they were set up.
    ~TextSession()
    {
        krkrz::KAGService::instance().stopFontCreator();
        krkrz::Kag::setTextConfig(nullptr);
        Loader::setInstance(nullptr);
    }
    // A copy would run the destructor a second time on the same global state, so copying is ruled
    // out.
    TextSession(const TextSession&) = delete;
    TextSession& operator=(const TextSession&) = delete;
};

std::string hexCode(char16_t code)
{
    // A char16_t needs at most four hex digits plus the terminator, so eight bytes are enough.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(code));
    return hex;
}

// Lays the run out as the text layer lays out script text and counts the
// glyphs of each line.
std::vector<int> layOut(const std::string& text)
{
    krkrz::KAGTextLayer layer;
    auto builder = layer.makeRunBuilder(text);
    std::size_t i = 0;
    while (i < builder->size()) {
        std::size_t next = 0;
        // layoutElement reports in next where the following element starts, so next - 1 is the
        // last index of the one just laid out. The loop counts on next ending up past i; it is
        // reset to 0 on each pass, and leaving it there would restart the run.
        if (layer.layoutElement(0, *builder, i, next, false)) {
            layer.placeRuby(next - 1, *builder, false);
        }
        i = next;
    }
    std::vector<int> lines;
    for (const TextGlyphEntry& entry : layer.workingEntries()) {
        // The first entry opens a line even without the flag, so lines.back() is valid below. With
        // 25 entries and line heads at 0 and 20, the result is 20 and 5.
        if (lines.empty() || (entry.flags & TextGlyphEntry::kLineHead) != 0) {
            lines.push_back(0);
        }
        ++lines.back();
    }
    return lines;
}

} // namespace

int runTextLayout(const Command& command, const Arguments& args)
{
    LayoutOptions options;
    if (!readOptions(args, options)) {
        return usageError(command);
    }
    const TextSession session(options.data, options.width, options.height);
    std::string text;
    for (int n = 0; n < options.count; ++n) {
        // utf8::append throws on an invalid code point; readOptions has already ruled out
        // surrogates and codes above 0x10FFFF.
        utf8::append(options.code, std::back_inserter(text));
    }
    const std::vector<int> lines = layOut(text);
    std::string line = "lines";
    for (const int count : lines) {
        line += " " + std::to_string(count);
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runTextPutChar(const Command& command, const Arguments& args)
{
    if (args.size() < 4 || args[1] != "--data") {
        return usageError(command);
    }
    std::vector<std::pair<char16_t, int>> glyphs;
    // Every glyph argument is parsed before the session starts, so one bad argument prints a usage
    // error and no partial output.
    for (std::size_t at = 3; at < args.size(); ++at) {
        long code = 0;
        long count = 0;
        if (!readPair(args[at], 16, code, count) || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            count > 1000000) {
            return usageError(command);
        }
        glyphs.emplace_back(static_cast<char16_t>(code), static_cast<int>(count));
    }
    DataFolderOptions data;
    data.dataDirectory = args[2];
    const TextSession session(data, 1280, 720);
    krkrz::KAGTextLayer layer;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // The layer is kept across all arguments and its page keeps growing, so the sizes before
        // the call mark where this argument's additions begin.
        const std::size_t pageBefore = layer.pageText().size();
        const std::size_t entriesBefore = layer.displayedEntries().size();
        layer.putChar({}, glyphs[i].first, glyphs[i].second);
        std::string line = args[i + 3] + " page";
        for (std::size_t at = pageBefore; at < layer.pageText().size(); ++at) {
            line += " " + hexCode(layer.pageText()[at]);
        }
        line += " glyph ";
        // Only growth of the displayed entries counts as a drawn glyph, and the last entry is the
        // one reported.
        line += layer.displayedEntries().size() > entriesBefore ? hexCode(layer.displayedEntries().back().glyph->code)
                                                                : std::string("-");
        std::printf("%s\n", line.c_str());
    }
    return kExitOk;
}

int runTextDuration(const Command& command, const Arguments& args)
{
    if (args.size() < 6 || args[1] != "--data" || args[3] != "--speed") {
        return usageError(command);
    }
    char* end = nullptr;
    const long speed = std::strtol(args[4].c_str(), &end, 10);
    // The whole text must be a number, and the range check keeps the value intact in the cast to
    // 32 bits below.
    if (*end != '\0' || args[4].empty() || speed < -2147483647L || speed > 2147483647L) {
        return usageError(command);
    }
    DataFolderOptions data;
    data.dataDirectory = args[2];
    const TextSession session(data, 1280, 720);
    krkrz::KAGTextLayer layer;
    // The speed is set once on the layer, before the first computation, and holds for every TEXT.
    layer.revealStyle().textSpeed = static_cast<std::int32_t>(speed);
    for (std::size_t at = 5; at < args.size(); ++at) {
        std::printf("%lld\n", static_cast<long long>(layer.computeDisplayTime(args[at])));
    }
    return kExitOk;
}

} // namespace dvtool
