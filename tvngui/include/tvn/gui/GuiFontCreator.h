#pragma once
// Makes the text objects of the GUI (glyph textures) on font worker threads
// from the fonts registered under labels.
//
// Stand-in: the font creator with its workers and FreeType plugs in here.
// Until then no worker runs, no font is registered and no text object is
// made; the calls are recorded, one text line each.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

// A text object: the glyph texture and metrics of one laid-out text.
class GuiFont;

// What a text object is made from. The option words the creator reads
// beside the named ones are kept in their positions.
struct GuiFontRequest {
    std::string text;
    std::array<float, 4> color{};
    std::string fontName;
    std::int32_t size = 0;
    std::int32_t style = 0;
    std::array<std::int32_t, 2> leadingOptions{};
    std::int32_t width = 0;
    std::array<std::int32_t, 5> middleOptions{};
    std::uint32_t flags = 0;
    std::array<std::int32_t, 2> trailingOptions{};
};

class GuiFontCreator {
public:
    explicit GuiFontCreator(std::int32_t workerCount);
    ~GuiFontCreator();
    GuiFontCreator(const GuiFontCreator&) = delete;
    GuiFontCreator& operator=(const GuiFontCreator&) = delete;

    void setHashLongNames(bool hash) { hashLongNames_ = hash; }
    bool getHashLongNames() const { return hashLongNames_; }

    // True when the font was registered for every worker.
    bool loadFont(const orlet::OlQID& label, const char* path);
    bool loadFontFromMemory(const orlet::OlQID& label, const void* data, std::size_t size, const char* sourceName);
    void unloadFont(const orlet::OlQID& label);
    // `result` becomes the text object, null when none could be made.
    void createFont(std::shared_ptr<GuiFont>& result, const GuiFontRequest& request);

    const std::vector<std::string>& getCalls() const { return calls_; }

private:
    bool hashLongNames_ = false;
    std::vector<std::string> calls_;
};

} // namespace tvn::gui
