// dvtool prerender: looks a character up in a pre-rendered glyph file after
// the checks the font creator makes before it uses one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "Command.h"
#include "orlet/OlLogger.h"
#include "../../tvngui/src/text/GuiFileAccess.h"
#include "../../tvngui/src/text/GuiFontConfig.h"
#include "../../tvngui/src/text/GuiGlyphKey.h"

namespace dvtool {
namespace {

// Looks up one character code in a glyph file and prints its measurements. The handler works in a
// fixed order: arguments, whole-file read, validity check, lookup, metrics. The lookup gets the
// bytes only once the validity check has accepted them.
int runPrerender(const Arguments& args);

const Command kPrerender{"prerender", "find FILE CODE",
                         "find: prints the advance, top bearing, height (26.6) and ink right edge (pixels) of the "
                         "entry of CODE (hexadecimal); exits 1 when the file is refused or has no such entry",
                         runPrerender};
const RegisterCommand kRegisterPrerender(kPrerender);

int runPrerender(const Arguments& args)
{
    if (args.size() != 3 || args[0] != "find") {
        return usageError(kPrerender);
    }
    char* end = nullptr;
    // The whole word must be hexadecimal: "41" gives 0x41, while "4G" stops at the G and is a
    // usage error. The upper limit keeps the later cast to 32 bits lossless where unsigned long is
    // wider.
    const unsigned long code = std::strtoul(args[2].c_str(), &end, 16);
    if (args[2].empty() || *end != '\0' || code > 0xFFFFFFFFul) {
        return usageError(kPrerender);
    }
    attachStderrSink();
    const std::string& path = args[1];
    const std::unique_ptr<tvn::gui::GuiFileBuffer> buffer = tvn::gui::GuiFileAccess::readWholeFile(path.c_str());
    // The span only borrows the buffer's memory, so the buffer has to outlive it. An unreadable
    // file gives an empty span.
    const std::span<const std::uint8_t> bytes =
        buffer ? std::span(reinterpret_cast<const std::uint8_t*>(buffer->data()), buffer->size())
               : std::span<const std::uint8_t>();
    // An unreadable file and a refused one end alike, with the same warning and exit code.
    if (!buffer || !tvn::gui::isValidPreRenderedFile(bytes)) {
        orlet::OlLogger::warn("[tvngui] file read error %s", path.c_str());
        return kExitFailed;
    }
    const tvn::gui::PreRenderedGlyph glyph = tvn::gui::findPreRenderedGlyph(bytes, static_cast<std::uint32_t>(code));
    if (glyph.entry == nullptr) {
        return failure("no entry for " + args[2]);
    }
    const tvn::gui::PreRenderedMetrics metrics = tvn::gui::readPreRenderedMetrics(glyph);
    std::printf("advance %d top %d height %d ink %u\n", metrics.advance, metrics.top, metrics.height,
                static_cast<unsigned>(metrics.inkRight));
    return kExitOk;
}

} // namespace
} // namespace dvtool
