/*
 * Holds the built-in fonts and message windows of the scenario text and picks the record for a
 * language, font set, text mode and screen shape. The constructor fills every table, parse lets
 * read() overwrite single members, and the slope is then derived again from the italic rate. load
 * ends in the plain defaults when no file can be read. The selectors return references into the
 * tables, so the configuration must outlive them.
 */
#include "game/app/krkrz/text/KAGTextConfig.h"

#include <algorithm>
#include <cmath>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/Language.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// Engine language indices with a configuration of their own.
constexpr std::int32_t kEngineUs = 1;
constexpr std::int32_t kEngineCk = 9;

// 20 degrees in radians: an italic rate of 1 shears by this angle.
constexpr float kMaxItalicAngle = 0.34906587f;

KAGTextFontConfig fontDefaults(const char* file, float textSize, float rubySize)
{
    return {file, textSize, rubySize, 0, 0, 1.13f, 0.5f, 0.0f};
}

// The interlude style has no defaults of its own: everything is 0 and the
// file is that of the main style.
KAGTextFontConfig unsetFont()
{
    return {};
}

// The order is top before left, for the position and for the margins; swapped arguments would
// still compile.
KAGTextWindowConfig windowDefaults(std::int32_t top, std::int32_t left, std::int32_t topMargin, std::int32_t leftMargin,
                                   std::int32_t lineWidthChars, float lineWidthRatio)
{
    return {top, left, topMargin, leftMargin, lineWidthChars, lineWidthRatio};
}

std::int32_t indexOrZero(std::int32_t index, std::int32_t count)
{
    return index >= 0 && index < count ? index : 0;
}

float slopeOf(float italicRate)
{
    // The clamp keeps the angle within 0 to 20 degrees: a rate of 0.4 is 8 degrees, a slope of
    // about 0.14, and a rate of 1.5 shears like 1.
    return std::tan(std::clamp(italicRate, 0.0f, 1.0f) * kMaxItalicAngle);
}

} // namespace

const std::array<KAGTextFontConfig, KAGTextConfig::kDefaultFontCount>& KAGTextConfig::defaultFonts()
{
    static const std::array<KAGTextFontConfig, kDefaultFontCount> kFonts = {
        fontDefaults("mainfam_serif.otf", 30, 14),
        fontDefaults("mainfam_sans.otf", 30, 14),
        unsetFont(),
        fontDefaults("zh_serif.ttf", 30, 14),
        fontDefaults("", 30, 14),
        unsetFont(),
        fontDefaults("latin_sans.otf", 30, 14),
        fontDefaults("", 26, 12),
        unsetFont(),
    };
    return kFonts;
}

KAGTextConfig::KAGTextConfig()
{
    const auto& defaults = defaultFonts();
    for (const std::int32_t language : {kJapanese, kChinese, kEnglish}) {
        // Stored Japanese, Chinese, English; configured by language index.
        const std::size_t first = language == kJapanese ? 0 : language == kChinese ? 3 : 6;
        // The three styles land in font sets 0, 1 and 2 by position, so each language's rows in
        // defaultFonts() must stay together and in that order.
        fonts_[language] = {defaults[first], defaults[first + 1], defaults[first + 2]};
    }

    // Per mode: scenario, interlude, bonus corner, shrine.
    const WindowGroup otherJp = {windowDefaults(112, 40, 20, 110, 28, 0), windowDefaults(0, 40, 20, 110, 28, 0),
                                 windowDefaults(350, 90, 140, 110, 25, 0), windowDefaults(380, 10, 110, 130, 25, 0)};
    // read() writes only to the wide-screen tables, so these records for other screens stay as set
    // here.
    windows_[kOtherScreen][kJapanese] = otherJp;
    windows_[kOtherScreen][kChinese] = otherJp;
    windows_[kOtherScreen][kEnglish] = {windowDefaults(112, 40, 20, 110, 500, 0), windowDefaults(0, 40, 20, 110, 48, 0),
                                        windowDefaults(350, 90, 140, 110, 500, 0),
                                        windowDefaults(380, 10, 110, 130, 25, 0)};

    const WindowGroup wideJp = {windowDefaults(0, 0, 100, 280, 28, 0), windowDefaults(0, 0, 100, 280, 28, 0),
                                windowDefaults(350, 90, 140, 130, 25, 0), windowDefaults(380, 10, 110, 130, 25, 0)};
    windows_[kWideScreen][kJapanese] = wideJp;
    windows_[kWideScreen][kChinese] = wideJp;
    // A ratio of 0.9 stands for 1728 of the 1920 design pixels.
    windows_[kWideScreen][kEnglish] = {
        windowDefaults(0, 0, 100, 95, 500, 0.9f), windowDefaults(0, 0, 100, 95, 500, 0.9f),
        windowDefaults(350, 17, 110, 73, 500, 0.9f), windowDefaults(380, 10, 110, 130, 25, 0.9f)};

    italicSlope_ = slopeOf(italicRate_);
}

std::shared_ptr<const KAGTextConfig> KAGTextConfig::load(const std::string& path)
{
    const std::shared_ptr<dravel::fw::util::FileBuffer> file =
        path.empty() ? nullptr : dravel::fw::util::FileUtil::readFile(path, 0);
    if (!file) {
        return std::make_shared<KAGTextConfig>();
    }
    // The view points into the file buffer, which the local pointer keeps alive until parse
    // returns.
    return parse(std::string_view(reinterpret_cast<const char*>(file->data), static_cast<std::size_t>(file->size)));
}

std::shared_ptr<const KAGTextConfig> KAGTextConfig::loadFromResourceRoot()
{
    return load(KAGResource::makePath(kFileName));
}

std::shared_ptr<const KAGTextConfig> KAGTextConfig::parse(std::string_view text)
{
    auto config = std::make_shared<KAGTextConfig>();
    config->read(text);
    // read() changes the rate but not the slope, so without this line the slope would still be
    // that of the default rate. If the text did not parse, the result is the same as before.
    config->italicSlope_ = slopeOf(config->italicRate_);
    return config;
}

const KAGTextFontConfig& KAGTextConfig::select(std::int32_t language, std::int32_t fontSet) const
{
    // Takes a configuration language. The engine's 9 for Chinese would be out of range here and
    // give the Japanese fonts, so convert with currentLanguage() first.
    return fonts_[indexOrZero(language, kLanguageCount)][indexOrZero(fontSet, kFontSetCount)];
}

const KAGTextWindowConfig& KAGTextConfig::selectWindow(std::int32_t mode, std::int32_t language,
                                                       std::int32_t screenShape) const
{
    // The tables are nested by shape, language and mode, the reverse of the parameter order.
    return windows_[indexOrZero(screenShape, kScreenShapeCount)][indexOrZero(language, kLanguageCount)]
                   [indexOrZero(mode, kTextModeCount)];
}

const KAGTextWindowConfig& KAGTextConfig::applyForScreen(std::int32_t mode) const
{
    // Language and shape are read again on each call, so a record kept from an earlier call does
    // not follow a change of either.
    return selectWindow(mode, currentLanguage(), currentScreenShape());
}

std::int32_t KAGTextConfig::currentScreenShape()
{
    // 16:9 when the height is 9/16 of the width, both truncated to whole
    // pixels.
    const RendererValues& values = Renderer::values();
    // Truncation lets near fits count as wide: 1366 x 768 gives 768.375, cut to 768, and matches.
    // 1280 x 800 gives 720 and does not.
    const bool wide = static_cast<std::int32_t>(values.screenHeight) ==
                      static_cast<std::int32_t>(values.screenWidth * 0.0625f * 9.0f);
    return wide ? kWideScreen : kOtherScreen;
}

std::int32_t KAGTextConfig::currentLanguage()
{
    // Engine indices and configuration languages are separate numberings that agree on 1 for
    // English but not on Chinese, 9 against 2.
    switch (dravel::fw::getLanguage()) {
    case kEngineUs:
        return kEnglish;
    case kEngineCk:
        return kChinese;
    default:
        return kJapanese;
    }
}

} // namespace mirel::app::krkrz
