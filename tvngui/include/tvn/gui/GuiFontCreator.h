#pragma once
// Makes the text objects of the GUI (glyph textures) on font worker threads
// from the fonts registered under labels.
//
// Stand-in: the font creator with its workers and FreeType plugs in here.
// Until then no worker runs (so none has queued work), no font or font
// configuration is read and no text object is made; the calls are recorded,
// one text line each. The option bytes and per-label floats are only kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

// A text object: the glyph texture and metrics of one laid-out text.
class GuiFont;
class GuiTextSprite;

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
    // One line rendered with the label's font at `size` and the creator's
    // default style; GL thread only. Stand-in: the creator's glyph rendering
    // plugs in here. Until then the texture is an opaque white block of half
    // the size per byte by the size (no texture for an empty text), so the
    // line's place and colour show.
    std::shared_ptr<GuiTextSprite> createTextSprite(const orlet::OlQID& fontLabel, std::int32_t size,
                                                    std::uint32_t flags, const std::string& text);

    // Starts the font workers; a second call only logs.
    void initialize();
    // "Font_%s.cfg" per language or "Font.cfg" under root + "/font/", or the
    // named file when `byName`; every font file it names passes `fileCheck`.
    void loadFontConfig(const std::string& rootOrName, std::int32_t languageIndex,
                        const std::function<bool(const char*)>& fileCheck, bool byName);
    // The line-break rules, root + "/font/prohibited.xml".
    void loadProhibitedFile(const std::string& rootPath);

    // The option bytes: the fixed set-up mode and two more.
    void setOption(bool value) { option_ = value; }
    void setOptionA(bool value) { optionA_ = value; }
    void setOptionB(bool value) { optionB_ = value; }
    bool getOption() const { return option_; }
    bool getOptionA() const { return optionA_; }
    bool getOptionB() const { return optionB_; }
    // Creates the label's entry when missing.
    void setLabelFloat(const orlet::OlQID& label, float value);
    // 0 for a label without an entry.
    float getLabelFloat(const orlet::OlQID& label) const;

    bool hasQueuedWork() const { return false; }
    // Minus half of the glyph margin around every glyph.
    void getGlyphOffset(float& x, float& y) const
    {
        x = -kGlyphMargin / 2.0f;
        y = -kGlyphMargin / 2.0f;
    }

    const std::vector<std::string>& getCalls() const { return calls_; }

private:
    static constexpr float kGlyphMargin = 8.0f;

    struct LabelFloat {
        orlet::OlQID label;
        float value = 0.0f;
    };

    bool hashLongNames_ = false;
    bool initialized_ = false;
    bool option_ = false;
    bool optionA_ = false;
    bool optionB_ = false;
    std::vector<LabelFloat> labelFloats_;
    std::vector<std::string> calls_;
};

} // namespace tvn::gui
