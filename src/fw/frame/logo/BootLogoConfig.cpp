/*
 * Turns the boot logo's configuration into display settings and an ordered list of pictures, and
 * tells a picture's format from its name. The readers fall back instead of failing: a missing
 * setting takes its default, and a missing or refused name just drops its slot. No state is kept
 * between calls.
 */
#include "fw/frame/logo/BootLogoConfig.h"

#include <algorithm>
#include <cstdio>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::frame::logo {
namespace {

constexpr const char* kSection = "dravel";
constexpr int kPictureSlots = 100;

// An empty name counts as absolute, so an unset slot falls out by the same test as a refused one.
// The colon test catches drive names such as "c:logo.png".
bool isSafePictureName(std::string_view name)
{
    const bool absolute =
        name.empty() || name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':');
    return !absolute && name.find('\0') == std::string_view::npos && !StringUtil::hasParentPiece(name);
}

std::string valueOf(const util::ConfigFile& file, const char* key)
{
    // Building a std::string from a null pointer is undefined, hence the test.
    const char* value = file.findValue(kSection, key);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

BootLogoSettings readBootLogoSettings(const util::ConfigFile& file)
{
    BootLogoSettings settings;
    const std::string colour = file.getString(kSection, "bgcolor", "");
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    // "ff8000" gives 255, 128, 0. The length test matters because sscanf would also find three
    // numbers in "12345" (12, 34, 5). The colour is taken whole or stays black.
    if (colour.size() >= 6 && std::sscanf(colour.c_str(), "%02x%02x%02x", &red, &green, &blue) == 3) {
        settings.red = static_cast<std::uint8_t>(red);
        settings.green = static_cast<std::uint8_t>(green);
        settings.blue = static_cast<std::uint8_t>(blue);
    }
    const std::int32_t width = file.getInt(kSection, "disp_width", 0);
    const std::int32_t height = file.getInt(kSection, "disp_height", 0);
    // Both must be non-zero, which also guards the division: 1920 and 1080 give about 1.78.
    if (width != 0 && height != 0) {
        settings.aspect = static_cast<float>(width) / static_cast<float>(height);
    }
    settings.minSeconds = file.getFloat(kSection, "disp_min_sec", 1.0f);
    // A minimum of 3 with a maximum of 2 gives 3 for both.
    settings.maxSeconds = std::max(file.getFloat(kSection, "disp_max_sec", 2.0f), settings.minSeconds);
    settings.fadeInSeconds = file.getFloat(kSection, "fade_in_sec", 0.25f);
    settings.fadeOutSeconds = file.getFloat(kSection, "fade_out_sec", 0.25f);
    settings.waitSeconds = file.getFloat(kSection, "wait_out_sec", 0.25f);
    settings.fitInside = file.getBool(kSection, "fit_inside", false);
    return settings;
}

std::vector<BootLogoPicture> listBootLogoPictures(const util::ConfigFile& file, std::string_view languageCode)
{
    std::vector<BootLogoPicture> pictures;
    const std::string language(languageCode);
    for (const char orientation : {'h', 'v'}) {
        for (int index = 0; index < kPictureSlots; ++index) {
            char key[64];
            // Index 3, 'h' and language "en" look up "texture_03_h_en", then "texture_03_h". Only
            // an empty value falls back; a refused language name drops the slot.
            std::snprintf(key, sizeof key, "texture_%02d_%c_%s", index, orientation, language.c_str());
            std::string name = valueOf(file, key);
            if (name.empty()) {
                std::snprintf(key, sizeof key, "texture_%02d_%c", index, orientation);
                name = valueOf(file, key);
            }
            if (isSafePictureName(name)) {
                pictures.push_back({orientation, index, std::move(name)});
            }
        }
    }
    return pictures;
}

PictureFormat pictureFormat(std::string_view name)
{
    const std::string lower = StringUtil::toLower(name);
    // The order decides when several endings occur: "logo.png.webp" is taken as PNG.
    if (lower.find(".png") != std::string::npos) {
        return PictureFormat::Png;
    }
    if (lower.find(".webp") != std::string::npos) {
        return PictureFormat::Webp;
    }
    if (lower.find(".avif") != std::string::npos) {
        return PictureFormat::Avif;
    }
    return PictureFormat::None;
}

} // namespace dravel::fw::frame::logo
