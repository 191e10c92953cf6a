#pragma once
// What "root/system/patch.config" (section "dravel") says about a patch run:
// the filters of the listed files and the presentation shown while archives
// are fetched (none, a movie, or a slideshow whose texts come from a system
// string table pack). The patch screen loads it once a run and hands a copy
// to the downloader.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dravel::fw::frame {

struct PatchConfig {
    enum Mode : std::int32_t { kNoPresentation = 0, kMovie = 1, kSlideshow = 2 };

    static constexpr const char* kFileName = "root/system/patch.config";
    static constexpr const char* kSection = "dravel";
    static constexpr float kDefaultShowSeconds = 10.0f;
    static constexpr float kDefaultMoveSeconds = 0.5f;
    // The slide names and text keys are formatted into buffers of this size.
    static constexpr std::size_t kSlideNameSize = 128;

    // Reads `dataDirectory` + "/" + kFileName over a fresh configuration; a
    // file that does not parse leaves the fresh one.
    void load(const std::string& dataDirectory);
    // True with the text of `key`; false with `out` emptied.
    bool findText(const std::string& key, std::string& out) const;
    // What the downloader's stop leaves: mode, numbers and durations 0, no
    // texts.
    void resetToDefaults();

    std::string excludePattern;
    std::string includePattern;
    std::int32_t mode = kNoPresentation;
    std::string movieFile;
    std::string backgroundFile;
    std::string textureFolder;
    float showSeconds = 0.0f;
    float moveSeconds = 0.0f;
    std::int32_t startIndex = 0;
    std::string textureFormat;
    std::string titleFormat;
    std::string messageFormat;
    std::int32_t slideCount = 0;
    std::int32_t testHold = 0;
    std::map<std::string, std::string> texts;
};

// A slide name format may come with a patch, so it is never handed to printf
// as it stands: only literal text ("%%" included) around exactly one integer
// conversion (d, i, u or x, with flags and a width) is taken. The name for
// `number`, cut to PatchConfig::kSlideNameSize - 1 bytes; none for any other
// format.
std::optional<std::string> formatSlideName(std::string_view format, std::int32_t number);

} // namespace dravel::fw::frame
