/*
 * Reads a patch run's presentation settings from a configuration file and builds slide names from
 * the formats found there. PatchConfig::load picks the mode: a named slideshow pack takes
 * precedence over a movie, and with neither present the mode of a fresh object stays. The label
 * and text pairs of the pack fill the map that findText searches. Since a format comes from a
 * file, formatSlideName hands it to snprintf only after isSafeSlideFormat has accepted it.
 */
#include "dravel/fw/frame/PatchConfig.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/db/DatabasePackSystemStrings.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::frame {
namespace {

constexpr std::string_view kFormatFlags = "-+ #0";
constexpr std::string_view kIntegerConversions = "diux";

std::string configValue(const util::ConfigFile& file, std::string_view key)
{
    return file.getString(PatchConfig::kSection, key, "");
}

void loadTexts(const std::string& packPath, std::map<std::string, std::string>& texts)
{
    db::SystemStringPack pack;
    if (!pack.loadByName(packPath)) {
        return;
    }
    for (const epk::autogen::DRAVELSYSTEMINTERNALSTRING* row : pack.table()->rows()) {
        const char* label = row->label();
        const char* text = row->jp();
        // emplace keeps the first text of a label that comes twice.
        texts.emplace(label != nullptr ? label : "", text != nullptr ? text : "");
    }
}

// The length of the conversion that starts at format[0] == '%', or 0 when it
// is not one integer conversion with flags and a width.
std::size_t integerConversionLength(std::string_view format)
{
    // For "%03d" the flag loop takes '0', the width loop takes '3', and 'd' at index 3 gives
    // length 4.
    std::size_t at = 1;
    while (at < format.size() && kFormatFlags.find(format[at]) != std::string_view::npos) {
        ++at;
    }
    while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])) != 0) {
        ++at;
    }
    if (at < format.size() && kIntegerConversions.find(format[at]) != std::string_view::npos) {
        return at + 1;
    }
    // A precision, a length modifier, '*' or a '%' at the end all arrive here, so "%.2d" and "%ld"
    // are refused.
    return 0;
}

// Exactly one conversion must be present because formatSlideName passes exactly one integer:
// "s_%02d" passes, "%d_%d" and plain "s" do not.
bool isSafeSlideFormat(std::string_view format)
{
    int conversions = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        // snprintf would stop at an embedded NUL, so the text checked and the text printed would
        // differ.
        if (format[at] == '\0') {
            return false;
        }
        if (format[at] != '%') {
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '%') {
            ++at;
            continue;
        }
        const std::size_t length = integerConversionLength(format.substr(at));
        if (length == 0) {
            return false;
        }
        ++conversions;
        // The loop's own ++at supplies the last step past the conversion.
        at += length - 1;
    }
    return conversions == 1;
}

} // namespace

void PatchConfig::load(const std::string& dataDirectory)
{
    *this = PatchConfig{};
    util::ConfigFile file(kFileName);
    file.setPath(dataDirectory + "/" + kFileName);
    if (!file.load()) {
        return;
    }
    excludePattern = configValue(file, "regexp_excludes");
    includePattern = configValue(file, "regexp_includes");
    if (includePattern.empty()) {
        includePattern = configValue(file, "regexp");
    }
    backgroundFile = configValue(file, "slideshow_bg_file");

    const std::string pack = configValue(file, "slideshow_epk_file");
    if (!pack.empty()) {
        // A slideshow configuration never falls back to the movie.
        const std::string packPath = dataDirectory + "/" + pack;
        // The mode is still the fresh object's here, though the patterns and the background file
        // are already set.
        if (!util::FileUtil::exists(packPath)) {
            return;
        }
        loadTexts(packPath, texts);
        textureFolder = configValue(file, "slideshow_texture_path");
        showSeconds = file.getFloat(kSection, "slideshow_show_sec", kDefaultShowSeconds);
        moveSeconds = file.getFloat(kSection, "slideshow_move_sec", kDefaultMoveSeconds);
        startIndex = file.getInt(kSection, "slideshow_start", 0);
        textureFormat = configValue(file, "slideshow_texture_fmt");
        titleFormat = configValue(file, "slideshow_title_fmt");
        messageFormat = configValue(file, "slideshow_msg_fmt");
        slideCount = file.getInt(kSection, "slideshow_count", 0);
        testHold = file.getInt(kSection, "slideshow_debug", 0);
        // A pack that exists but cannot be loaded still ends up here, with no texts.
        mode = kSlideshow;
        return;
    }
    const std::string movie = configValue(file, "movie_file");
    if (!movie.empty() && util::FileUtil::exists(dataDirectory + "/" + movie)) {
        movieFile = movie;
        mode = kMovie;
    }
}

// A miss clears out, so a caller never keeps an earlier text; a label with an empty text still
// returns true.
bool PatchConfig::findText(const std::string& key, std::string& out) const
{
    const auto found = texts.find(key);
    if (found == texts.end()) {
        out.clear();
        return false;
    }
    out = found->second;
    return true;
}

// The timings become 0, not the kDefault values load falls back to, and the patterns, file names
// and formats keep their values.
void PatchConfig::resetToDefaults()
{
    mode = kNoPresentation;
    showSeconds = 0.0f;
    moveSeconds = 0.0f;
    startIndex = 0;
    slideCount = 0;
    testHold = 0;
    texts.clear();
}

std::optional<std::string> formatSlideName(std::string_view format, std::int32_t number)
{
    if (!isSafeSlideFormat(format)) {
        return std::nullopt;
    }
    // A string_view need not end in NUL, which snprintf requires, hence the copy.
    const std::string checked(format);
    char buffer[PatchConfig::kSlideNameSize];
    // A longer result is cut to kSlideNameSize - 1 characters.
    std::snprintf(buffer, sizeof buffer, checked.c_str(), number);
    return std::string(buffer);
}

} // namespace dravel::fw::frame
