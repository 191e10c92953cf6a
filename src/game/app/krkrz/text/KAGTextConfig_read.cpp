// Reading "KAGTextConfig.json" over the tables in effect. A member applies
// only when present and of the expected JSON kind; an integer member of
// another kind reads as 0. Nothing is reported for a file that does not
// parse: the built-in tables are a working configuration.
#include <algorithm>
#include <cfloat>
#include <optional>

#include "game/app/krkrz/base/KAGJsonFile.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/text/KAGTextConfig.h"

namespace mirel::app::krkrz {
namespace {

// Layout units are pixels of a 1280-wide screen, design pixels of a 1920-wide one.
constexpr float kDesignPerLayout = 1.5f;
constexpr float kDesignLineWidth = 1920.0f;
constexpr float kThousandths = 1000.0f;

// Glyph sizes are divided by later (line height, ruby offset, the text
// layer's metrics) and decide the glyph pages' size: 0 would give inf or
// NaN, a huge size huge pages. A size outside this range is ignored.
constexpr json_int_t kMinSizePx = 1;
constexpr json_int_t kMaxSizePx = 512;
// Ruby offsets and line heights are multiplied into pixel positions that
// the layout adds up in 32 bits: they are held to the largest picture side.
constexpr std::int32_t kMaxLengthPx = 16384;

struct Keyed {
    const char* key;
    std::int32_t index;
};

// In the file's order; the indices are configuration languages.
constexpr Keyed kLanguages[] = {{"jp", 0}, {"ck", 2}, {"us", 1}};
constexpr Keyed kFontBlocks[] = {{"main_font", 0}, {"brummel_font", 1}, {"interlude_font", 2}};
// The shrine's record (mode 3) is never read from the file.
constexpr Keyed kWindowBlocks[] = {{"scenario_window", 0}, {"interlude_window", 1}, {"brummel_window", 2}};

// Where a block sits, for the warnings.
struct BlockPath {
    const char* language;
    const char* block;
};

const json_t* objectMember(const json_t* object, const char* key)
{
    const json_t* member = json_object_get(object, key);
    return json_is_object(member) ? member : nullptr;
}

// The integer member as the file holds it; a member of another kind reads
// as 0, an absent one as nothing.
std::optional<json_int_t> integerMember(const json_t* object, const char* key)
{
    const json_t* member = json_object_get(object, key);
    if (member == nullptr) {
        return std::nullopt;
    }
    return json_is_integer(member) ? json_integer_value(member) : 0;
}

// Integer members are kept as 32 bits, the higher bits dropped.
std::optional<std::int32_t> int32Member(const json_t* object, const char* key)
{
    const std::optional<json_int_t> value = integerMember(object, key);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

// A glyph size member within kMinSizePx..kMaxSizePx; nothing (with a
// warning) for one outside.
std::optional<std::int32_t> sizeMember(const json_t* block, const char* key, const BlockPath& path)
{
    const std::optional<json_int_t> value = integerMember(block, key);
    if (!value) {
        return std::nullopt;
    }
    if (*value < kMinSizePx || *value > kMaxSizePx) {
        kagLogV(300, __FILE__, __LINE__, "%s.%s.%s %lld is outside 1..512; the size in effect stays", path.language,
                path.block, key, static_cast<long long>(*value));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

float layoutUnits(std::int32_t designPx)
{
    return static_cast<float>(designPx) / kDesignPerLayout;
}

// A member measured in units of the text size, while the text size in
// effect is usable as a divisor (the interlude style has none of its own),
// held to +-kMaxLengthPx.
std::optional<std::int32_t> perTextSizeMember(const json_t* block, const char* key, const KAGTextFontConfig& font,
                                              const BlockPath& path)
{
    const std::optional<std::int32_t> value = int32Member(block, key);
    if (value && font.textSize <= 0.0f) {
        kagLogV(300, __FILE__, __LINE__, "%s.%s.%s ignored: the block has no text size", path.language, path.block,
                key);
        return std::nullopt;
    }
    if (!value) {
        return std::nullopt;
    }
    return std::clamp(*value, -kMaxLengthPx, kMaxLengthPx);
}

// The members in this order: the ruby offset and the line height are
// measured against the text size in effect after "textSize_px".
void readFontBlock(const json_t* block, KAGTextFontConfig& font, const BlockPath& path)
{
    if (const char* file = jsonStringOrNull(json_object_get(block, "file"))) {
        font.file = file;
    }
    if (const std::optional<std::int32_t> size = sizeMember(block, "textSize_px", path)) {
        font.textSizePx = *size;
        font.rubySizePx = *size;
        font.textSize = layoutUnits(*size);
        font.rubySize = layoutUnits(*size);
    }
    if (const std::optional<std::int32_t> size = sizeMember(block, "rubySize_px", path)) {
        font.rubySizePx = *size;
        font.rubySize = layoutUnits(*size);
    }
    if (const std::optional<std::int32_t> offset = perTextSizeMember(block, "rubyOffset_px", font, path)) {
        font.rubyOffset = layoutUnits(*offset) / font.textSize;
    }
    if (const std::optional<std::int32_t> height = perTextSizeMember(block, "lineHeight_px", font, path)) {
        font.lineSpacing = (layoutUnits(*height) - font.textSize) / font.textSize;
    }
    if (const std::optional<std::int32_t> tracking = int32Member(block, "tracking_em")) {
        font.tracking = static_cast<float>(*tracking) / kThousandths;
    }
}

// The margins are held as floats on the way and truncated back; a float
// beyond the int32 range is saturated rather than converted out of range.
std::int32_t throughFloat(std::int32_t value)
{
    const auto asFloat = static_cast<float>(value);
    return asFloat >= 2147483648.0f ? INT32_MAX : static_cast<std::int32_t>(asFloat);
}

void readWindowBlock(const json_t* block, KAGTextWindowConfig& window)
{
    if (const std::optional<std::int32_t> top = int32Member(block, "top_px")) {
        window.top = *top;
    }
    if (const std::optional<std::int32_t> left = int32Member(block, "left_px")) {
        window.left = *left;
    }
    if (const std::optional<std::int32_t> margin = int32Member(block, "topMargin_px")) {
        window.topMargin = throughFloat(*margin);
    }
    if (const std::optional<std::int32_t> margin = int32Member(block, "leftMargin_px")) {
        window.leftMargin = throughFloat(*margin);
    }
    if (const std::optional<std::int32_t> chars = int32Member(block, "lineWidth_charCount")) {
        window.lineWidthChars = *chars;
    }
    if (const std::optional<std::int32_t> width = int32Member(block, "lineWidth_px")) {
        window.lineWidthRatio = static_cast<float>(*width) / kDesignLineWidth;
    }
}

// A JSON real, kept within the float range; any other kind reads as 0.
float italicRateOf(const json_t* value)
{
    if (!json_is_real(value)) {
        return 0.0f;
    }
    const double rate = json_real_value(value);
    return static_cast<float>(rate < -FLT_MAX ? -FLT_MAX : (rate > FLT_MAX ? FLT_MAX : rate));
}

} // namespace

void KAGTextConfig::read(std::string_view text)
{
    // jansson skips NUL bytes, so a damaged 6, NUL, 0 would read as 60. JSON
    // allows no raw NUL, so such a text does not parse.
    if (text.find('\0') != std::string_view::npos) {
        return;
    }
    const JsonValue root = parseKagJson(text, kFileName, false);
    if (!json_is_object(root.get())) {
        return;
    }
    for (const Keyed& language : kLanguages) {
        const json_t* languageBlock = objectMember(root.get(), language.key);
        if (languageBlock == nullptr) {
            continue;
        }
        for (const Keyed& fontBlock : kFontBlocks) {
            if (const json_t* block = objectMember(languageBlock, fontBlock.key)) {
                readFontBlock(block, fonts_[language.index][fontBlock.index], {language.key, fontBlock.key});
            }
        }
        for (const Keyed& windowBlock : kWindowBlocks) {
            if (const json_t* block = objectMember(languageBlock, windowBlock.key)) {
                readWindowBlock(block, windows_[kWideScreen][language.index][windowBlock.index]);
            }
        }
    }
    if (const json_t* common = objectMember(root.get(), "common")) {
        if (const json_t* rate = json_object_get(common, "italic_rate")) {
            italicRate_ = italicRateOf(rate);
        }
    }
}

} // namespace mirel::app::krkrz
