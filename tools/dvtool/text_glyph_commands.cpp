// dvtool text atlas: "cell N C" gives the atlas cell edge of pixel size N;
// "--page N" makes the page of that size with a synthetic glyph and prints
// its shape; with "--image-scale S" below 1 the loader is made as on a
// small-memory machine, whose pages are stored at half resolution.
// dvtool text cursor: a cursor of kind K over a generated sheet of its grid
// is drawn once per elapsed time, the KAG clock stepping from one to the
// next, and the frame each draw showed is printed.
// dvtool text blink: the level pre-shown glyphs blink at for each phase.
#include "text_glyph_commands.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/text/KAGTextCursor.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace loader = mirel::app::loader;

// The largest pixel size and elapsed time taken from the command line.
constexpr long kMaxPixelSize = 4096;
constexpr long kMaxElapsed = 1L << 30;

bool parseList(const std::string& text, long high, std::vector<std::int32_t>& values)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::int32_t value = 0;
        if (!parseInt32(text.substr(start, comma - start), 0, high, value)) {
            return false;
        }
        values.push_back(value);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

// A loader of its own for the command: its image scale decides the page shape.
class ScopedLoader {
public:
    explicit ScopedLoader(bool smallMemory) : previous_(loader::Loader::getInstance())
    {
        loader::environment::setDeveloperSupport(false);
        loader::environment::setPhysicalMemoryText(smallMemory ? "1024MB" : "8192MB");
        loader::Loader::setInstance(std::make_shared<loader::Loader>());
        loader::environment::clearPhysicalMemoryText();
    }
    ~ScopedLoader() { loader::Loader::setInstance(previous_); }
    ScopedLoader(const ScopedLoader&) = delete;
    ScopedLoader& operator=(const ScopedLoader&) = delete;

private:
    std::shared_ptr<loader::Loader> previous_;
};

int printPage(std::int32_t size, float imageScale)
{
    const ScopedLoader scope(imageScale < 1.0f);
    krkrz::GlyphSource glyph;
    glyph.rendered = true;
    const std::vector<std::uint8_t> pixel(4, 0xFF);
    if (krkrz::GlyphAtlas::getGlyph(static_cast<std::uint32_t>(size), 'A', glyph, pixel.data(), 1, 1, false).cell ==
        nullptr) {
        return failure("no atlas page for pixel size " + std::to_string(size));
    }
    const krkrz::GlyphAtlasPage& page = *krkrz::GlyphAtlas::findPage(static_cast<std::uint32_t>(size));
    std::string stored;
    if (page.isHalf()) {
        stored = " stored " + std::to_string(page.storedWidth()) + "x" + std::to_string(page.storedHeight());
    }
    std::printf("page %d %dx%d%s cells %d scale %g\n", size, page.width(), page.height(), stored.c_str(),
                page.cellCount(), static_cast<double>(page.texture()->scale()));
    krkrz::GlyphAtlas::clear();
    return kExitOk;
}

// The index of the frame whose mesh the last draw used; -1 without a draw.
std::int32_t drawnFrame(const krkrz::KAGTextCursor& cursor)
{
    const auto& log = krkrz::Renderer::drawLog();
    if (log.empty()) {
        return -1;
    }
    const auto& frames = cursor.frames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].get() == log.back().mesh) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace

int runTextAtlas(const Command& command, const Arguments& args)
{
    std::vector<std::int32_t> sizes;
    std::int32_t page = -1;
    float imageScale = 1.0f;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return usageError(command);
        }
        const std::string& value = args[i + 1];
        bool ok = false;
        if (args[i] == "--sizes") {
            ok = parseList(value, kMaxPixelSize, sizes);
        } else if (args[i] == "--page") {
            ok = parseInt32(value, 1, kMaxPixelSize, page);
        } else if (args[i] == "--image-scale") {
            ok = parseFloat(value, imageScale) && imageScale > 0.0f;
        }
        if (!ok) {
            return usageError(command);
        }
    }
    if (sizes.empty() == (page < 0)) {
        return usageError(command);
    }
    for (const std::int32_t size : sizes) {
        std::printf("cell %d %d\n", size, krkrz::GlyphAtlasPage::cellSizeFor(static_cast<std::uint32_t>(size)));
    }
    return page < 0 ? kExitOk : printPage(page, imageScale);
}

int runTextCursor(const Command& command, const Arguments& args)
{
    std::int32_t kind = -1;
    std::vector<std::int32_t> elapsed;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return usageError(command);
        }
        bool ok = false;
        if (args[i] == "--kind") {
            ok = parseInt32(args[i + 1], 0, 1, kind);
        } else if (args[i] == "--elapsed") {
            ok = parseList(args[i + 1], kMaxElapsed, elapsed);
        }
        if (!ok) {
            return usageError(command);
        }
    }
    if (kind < 0 || elapsed.empty()) {
        return usageError(command);
    }

    krkrz::Renderer::setWindowSize(1280, 720);
    // The cursor's own sheet is looked for in an empty data root; the
    // generated one replaces it: every frame 2 x 2 pixels.
    const ScopedLoader scope(false);
    krkrz::KAGTextCursor cursor(kind);
    const std::int32_t width = cursor.columns() * 2;
    const std::int32_t height = cursor.rows() * 2;
    const std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0xFF);
    cursor.setImage(width, height, sheet.data(), kind == 0 ? "LineBreak_a" : "PageBreak_a");

    // One draw per time, the clock stepping to the next time; a first draw
    // brings the cursor to the first time.
    if (elapsed.front() != 0) {
        krkrz::Kag::setFrameStep(elapsed.front());
        cursor.draw(0.0f, 0.0f, 30.0f, 1.0f);
    }
    std::string line = "frames";
    for (std::size_t i = 0; i < elapsed.size(); ++i) {
        krkrz::Kag::setFrameStep(i + 1 < elapsed.size() ? elapsed[i + 1] - elapsed[i] : 0);
        krkrz::Renderer::clearDrawLog();
        cursor.draw(0.0f, 0.0f, 30.0f, 1.0f);
        const std::int32_t frame = drawnFrame(cursor);
        if (frame < 0) {
            return failure("the cursor drew nothing");
        }
        line += " " + std::to_string(frame);
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runTextBlink(const Command& command, const Arguments& args)
{
    if (args.size() < 2) {
        return usageError(command);
    }
    std::string line;
    for (std::size_t i = 1; i < args.size(); ++i) {
        float phase = 0.0f;
        if (!parseFloat(args[i], phase) || !(phase >= 0.0f && phase <= 1.0f)) {
            return usageError(command);
        }
        line += (line.empty() ? "" : " ") + std::to_string(krkrz::Kag::blinkLevelAt(phase));
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

} // namespace dvtool
