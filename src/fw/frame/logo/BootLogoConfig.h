#pragma once
// "root/system/bootlogo.conf": the boot logo's colours and timings and the
// list of its pictures, read as the loader thread reads it. A picture name
// is game data that becomes a path below the data directory, so absolute
// names, ".." pieces and NULs are refused here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::util {
class ConfigFile;
} // namespace dravel::fw::util

namespace dravel::fw::frame::logo {

enum class PictureFormat { None, Png, Webp, Avif };

struct BootLogoSettings {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    // disp_width / disp_height when both are set, else 0.
    float aspect = 0.0f;
    float minSeconds = 1.0f;
    float maxSeconds = 2.0f;
    float fadeInSeconds = 0.25f;
    float fadeOutSeconds = 0.25f;
    float waitSeconds = 0.25f;
    bool fitInside = false;
};

struct BootLogoPicture {
    // 'h' for the landscape list, 'v' for the portrait one.
    char orientation = 'h';
    int index = 0;
    std::string name;
};

// The settings of the "dravel" section; `disp_max_sec` is raised to
// `disp_min_sec` when smaller.
BootLogoSettings readBootLogoSettings(const util::ConfigFile& file);

// The named pictures, landscape before portrait, each by index 00 to 99: the
// key with `languageCode` first, else the key without it. Gaps, empty values
// and unsafe names are left out.
std::vector<BootLogoPicture> listBootLogoPictures(const util::ConfigFile& file, std::string_view languageCode);

// By the lower-cased name: ".png", else ".webp", else ".avif" anywhere in it.
PictureFormat pictureFormat(std::string_view name);

} // namespace dravel::fw::frame::logo
