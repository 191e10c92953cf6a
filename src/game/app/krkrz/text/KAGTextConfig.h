#pragma once
// "KAGTextConfig.json": the typography and the message-window placement of
// the scenario text per display language. Which font file each text style
// uses and at which size, ruby size and offset, line spacing and tracking,
// and where the message text sits, for the main scenario, the interlude, the
// bonus corner and the shrine minigame on 4:3 and 16:9 screens. Every value
// has a built-in default, so a missing or broken file still leaves a working
// configuration.
//
// Units: keys ending in "_px" are pixels of a 1920-wide design screen; font
// sizes are kept in layout units, pixels of a 1280-wide screen (design px /
// 1.5), which the text layer multiplies by its screen scale.
//
// Indices: configuration language 0 jp, 1 us, 2 ck; font set 0 main
// scenario, 1 bonus corner, 2 interlude; text mode 0 scenario, 1 interlude,
// 2 bonus corner, 3 shrine minigame; screen shape 0 other (4:3), 1 16:9. An
// index outside its range reads as 0, so a bad caller gets a real record.
//
// Read-only after construction; main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mirel::app::krkrz {

// One text style.
struct KAGTextFontConfig {
    // Looked up under "gui/font/"; empty means the file of font set 0.
    std::string file;
    float textSize = 0.0f; // layout units
    float rubySize = 0.0f;
    // "textSize_px" and the ruby size in design px as read; 0 when not given.
    std::int32_t textSizePx = 0;
    std::int32_t rubySizePx = 0;
    float rubyOffset = 0.0f;  // distance of the ruby line, in units of textSize
    float lineSpacing = 0.0f; // line height = textSize x (1 + lineSpacing)
    float tracking = 0.0f;    // extra letter spacing, in em
};

// Where the message text of one text mode sits.
struct KAGTextWindowConfig {
    std::int32_t top = 0; // design px
    std::int32_t left = 0;
    std::int32_t topMargin = 0; // from the window top to the first line
    std::int32_t leftMargin = 0;
    std::int32_t lineWidthChars = 0; // in full-width characters
    // The line width as a fraction of a 1920-pixel line; 0 when the width is
    // given in characters only.
    float lineWidthRatio = 0.0f;
};

class KAGTextConfig {
public:
    static constexpr std::int32_t kLanguageCount = 3;
    static constexpr std::int32_t kFontSetCount = 3;
    static constexpr std::int32_t kTextModeCount = 4;
    static constexpr std::int32_t kScreenShapeCount = 2;
    static constexpr const char* kFileName = "KAGTextConfig.json";

    // Configuration languages and screen shapes.
    static constexpr std::int32_t kJapanese = 0;
    static constexpr std::int32_t kEnglish = 1;
    static constexpr std::int32_t kChinese = 2;
    static constexpr std::int32_t kOtherScreen = 0;
    static constexpr std::int32_t kWideScreen = 1;

    // The nine built-in text styles (Japanese main, sub and interlude, then
    // Chinese, then English); the built-in font table is made of them.
    static constexpr std::size_t kDefaultFontCount = 9;
    static const std::array<KAGTextFontConfig, kDefaultFontCount>& defaultFonts();

    // The built-in tables alone.
    KAGTextConfig();
    KAGTextConfig(const KAGTextConfig&) = delete;
    KAGTextConfig& operator=(const KAGTextConfig&) = delete;

    // The built-in tables, then the file at `path` over them. Never fails: a
    // file that cannot be read or parsed leaves the defaults.
    static std::shared_ptr<const KAGTextConfig> load(const std::string& path);
    // `load` of "KAGTextConfig.json" below the resource loader's root.
    static std::shared_ptr<const KAGTextConfig> loadFromResourceRoot();
    // The same with the file's text already in memory.
    static std::shared_ptr<const KAGTextConfig> parse(std::string_view text);

    const KAGTextFontConfig& select(std::int32_t language, std::int32_t fontSet) const;
    const KAGTextWindowConfig& selectWindow(std::int32_t mode, std::int32_t language, std::int32_t screenShape) const;
    // The record of `mode` for the current configuration language and the
    // renderer's window shape.
    const KAGTextWindowConfig& applyForScreen(std::int32_t mode) const;

    // Unclamped: it widens the space after an italic glyph.
    float italicRate() const { return italicRate_; }
    // tan(clamp(italicRate, 0, 1) x 20 degrees): the shear of italic glyphs.
    float italicSlope() const { return italicSlope_; }

    // The configuration language of the engine's language index: 1 (us) is
    // 1, 9 (ck) is 2, every other index 0.
    static std::int32_t currentLanguage();
    // The renderer's window shape, kWideScreen or kOtherScreen.
    static std::int32_t currentScreenShape();

private:
    // Applies the members of a parsed file over the tables in effect.
    void read(std::string_view text);

    using FontBlock = std::array<KAGTextFontConfig, kFontSetCount>;
    using WindowGroup = std::array<KAGTextWindowConfig, kTextModeCount>;

    std::array<FontBlock, kLanguageCount> fonts_;
    std::array<std::array<WindowGroup, kLanguageCount>, kScreenShapeCount> windows_;
    float italicRate_ = 0.4f;
    float italicSlope_ = 0.0f;
};

} // namespace mirel::app::krkrz
