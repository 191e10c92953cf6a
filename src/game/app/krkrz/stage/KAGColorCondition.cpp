/*
 * Turns the key in an image's storage name into a tint record, and holds the colour matrices that
 * the stage shares. `loadConfigText` fills a state's two tables, `apply` picks one of them by the
 * text's first letter and leaves `record_` pointing into it, and `getLayerRecord` copies that
 * record out for a layer unless a colour tag takes its place. Matrix, level and sync flag are
 * globals, so the answer of `getLayerRecord` depends on `gColorLevel` as well as on the state
 * passed in. Because `record_` is a bare pointer, it has to be dropped before the tables are
 * emptied.
 */
#include "game/app/krkrz/stage/KAGColorCondition.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "dravel/fw/util/FileUtil.h"
#include "game/app/krkrz/base/KAGJsonFile.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/stage/KagStageServices.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/base/KagStageValues.h"

namespace mirel::app::krkrz {

// The keys become "" and not "none", so the next `apply` reports a change even for a text without
// a key. The global matrices are not touched.
void ColorConditionState::reset()
{
    record_ = nullptr;
    tagactive_ = false;
    tagname_.clear();
    keys_[0].clear();
    keys_[1].clear();
}

namespace KAGColorCondition {
namespace {

constexpr const char* kLogSource = "KAGColorCondition";
// Record arrays are read by position; the extra values only from arrays of
// at least this many elements.
constexpr std::size_t kExtraMinimumSize = 14;
constexpr std::size_t kFirstExtra = 14;

constexpr ColorMatrix kIdentity = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

ColorMatrix gColorMatrix = kIdentity;
ColorMatrix gBaseColorMatrix = kIdentity;
std::int32_t gColorLevel = 0;
bool gColorSync = false;

ColorConditionState& runtimeState()
{
    return KagStageServices::installed().runtimeStage().colorCondition();
}

// Only `tone` and `flag` are set. `tintamount` stays 0, so the preset counts as a found record but
// carries no tint.
ColorConditionRecord sepiaPreset()
{
    ColorConditionRecord sepia;
    sepia.tone = {0.941f, 0.784f, 0.569f};
    sepia.flag = true;
    return sepia;
}

// Element `index` as a number; 0 past the end and for any other JSON type.
double numberAt(const json_t* array, std::size_t index)
{
    // jansson gives null for an index past the end and for a null or non-array argument, and the
    // number test accepts null, so no size check is needed here.
    const json_t* element = json_array_get(array, index);
    return json_is_number(element) ? json_number_value(element) : 0.0;
}

// Truncation towards zero, held to the int32 range: the numbers come from the
// game data and may be anything JSON can write.
std::int32_t truncatedAt(const json_t* array, std::size_t index)
{
    // The range tests must come before the cast, as converting a double outside the int32 range is
    // undefined. 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
    const double value = std::trunc(numberAt(array, index));
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

float floatAt(const json_t* array, std::size_t index)
{
    const double value = numberAt(array, index);
    // Narrowing a double beyond the float range is undefined too, so 1e300 is held to FLT_MAX.
    return static_cast<float>(value < -FLT_MAX ? -FLT_MAX : value > FLT_MAX ? FLT_MAX : value);
}

// A value that is no array still yields a record, all zeros, and `readTable` enters it: such a key
// selects a record without tint rather than none. [1, 0.5, 0.25, 255, 128, 0, 40, 1] gives tint
// 255, 128, 0 with amount 40 and the flag set.
ColorConditionRecord readRecord(const json_t* array)
{
    ColorConditionRecord record;
    if (!json_is_array(array)) {
        return record;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        record.tone[i] = floatAt(array, i);
        record.tint[i] = truncatedAt(array, 3 + i);
    }
    record.tintamount = truncatedAt(array, 6);
    record.flag = truncatedAt(array, 7) != 0;
    if (json_array_size(array) >= kExtraMinimumSize) {
        for (std::size_t i = 0; i < record.extra.size(); ++i) {
            record.extra[i] = truncatedAt(array, kFirstExtra + i);
        }
    }
    return record;
}

// Keys already in the table keep their records, so the presets win.
void readTable(json_t* table, std::map<std::string, ColorConditionRecord>& into)
{
    if (!json_is_object(table)) {
        return;
    }
    const char* key = nullptr;
    json_t* value = nullptr;
    json_object_foreach(table, key, value)
    {
        // Adding to a std::map does not move its nodes, so a `record_` selected earlier stays
        // valid while a table grows.
        into.try_emplace(key, readRecord(value));
    }
}

void logConditionKey(std::int32_t sourceLine, std::int32_t slot, const std::string& key)
{
    const Kag::ScriptLogPosition at = Kag::scriptLogPosition();
    kagLogV(100, kLogSource, sourceLine, "[cond] %s(%d): @%s | cond[%d]=%s", at.file.c_str(), static_cast<int>(at.line),
            at.command.c_str(), slot, key.c_str());
}

// Also the guard that lets `apply` read `text[0]`: null and the empty text both give false.
bool startsWithConditionPrefix(const char* text)
{
    return text != nullptr && (text[0] == 'i' || text[0] == 'o');
}

} // namespace

void startUp()
{
    // Not `resetCurrent`, which would set level 1 and clear the tag name.
    setColorMatrix(kIdentity, 0, false);
    setBaseColorMatrix(kIdentity);
    loadConfig();
}

void shutDown()
{
    ColorConditionState& state = runtimeState();
    // Dropped first, since clearing the maps frees the record it points to.
    state.record_ = nullptr;
    state.imap_.clear();
    state.omap_.clear();
}

void loadConfig()
{
    const std::string path = KAGResource::makePath(kConfigFileName);
    if (path.empty()) {
        return;
    }
    const std::shared_ptr<dravel::fw::util::FileBuffer> file = dravel::fw::util::FileUtil::readFile(path, 0);
    if (!file) {
        return;
    }
    // The view borrows the file buffer, which lives only as long as `file`.
    loadConfigText(runtimeState(),
                   std::string_view(reinterpret_cast<const char*>(file->data), static_cast<std::size_t>(file->size)),
                   kConfigFileName);
}

void loadConfigText(ColorConditionState& state, std::string_view text, const char* fileName)
{
    const JsonValue root = parseKagJson(text, fileName, true);
    if (!root) {
        return;
    }
    // Entered before the file's members, because `try_emplace` keeps the first record of a key.
    // For the same reason a second load adds new keys but does not update old ones. JSON without
    // "conditions" still leaves the presets in place.
    state.imap_.try_emplace(kSepiaKey, sepiaPreset());
    state.omap_.try_emplace(kSepiaKey, sepiaPreset());
    const json_t* conditions = json_is_object(root.get()) ? json_object_get(root.get(), "conditions") : nullptr;
    if (!json_is_object(conditions)) {
        return;
    }
    readTable(json_object_get(conditions, "i"), state.imap_);
    readTable(json_object_get(conditions, "o"), state.omap_);
}

// "ibg-(night).png" leaves "night).png" after the "-(", and cutting at the last ')' gives "night".
// "i-(a)(b)" gives "a)(b", and "i-()" gives an empty key, not "none".
std::string parseConditionKey(const char* text)
{
    if (!startsWithConditionPrefix(text)) {
        return "none";
    }
    const char* open = std::strstr(text, "-(");
    if (open == nullptr) {
        return "none";
    }
    const std::string_view part(open + 2);
    const std::size_t close = part.rfind(')');
    return std::string(close == std::string_view::npos ? part : part.substr(0, close));
}

bool apply(ColorConditionState& state, const char* text)
{
    state.text_ = text != nullptr ? text : "";
    std::string key = parseConditionKey(text);
    // Only keys are compared: going from "i-(night)" to "o-(night)" returns false although
    // `record_` moves to the other table.
    const bool changed = key != state.keys_[0];
    state.keys_[0] = std::move(key);

    const std::map<std::string, ColorConditionRecord>* table =
        startsWithConditionPrefix(text) ? (text[0] == 'i' ? &state.imap_ : &state.omap_) : nullptr;
    // Without a table, the end iterator merely gives `found` a value; the null test below keeps it
    // from being used.
    const auto found = table != nullptr ? table->find(state.keys_[0]) : state.omap_.end();
    if (table != nullptr && found != table->end()) {
        state.record_ = &found->second;
    } else {
        const auto sepia = state.omap_.find(kSepiaKey);
        // Five characters are compared, so any text starting with "sepia" takes the preset from
        // `omap_`, while its key slot holds "none".
        const bool sepiaText = text != nullptr && std::strncmp(text, kSepiaKey, 5) == 0;
        state.record_ = sepiaText && sepia != state.omap_.end() ? &sepia->second : nullptr;
    }
    logConditionKey(575, 0, state.keys_[0]);
    return changed;
}

std::int32_t applySecond(ColorConditionState& state, const char* text)
{
    state.text_ = text != nullptr ? text : "";
    std::string key = parseConditionKey(text);
    const bool changed = key != state.keys_[1];
    state.keys_[1] = std::move(key);
    logConditionKey(611, 1, state.keys_[1]);
    return changed ? 2 : 0;
}

bool evaluateForTag(ColorConditionState& state, const KAGAttributeMap& attributes)
{
    // "file" wins whenever it is present, even with an empty value.
    auto found = attributes.find("file");
    if (found == attributes.end()) {
        found = attributes.find("storage");
    }
    return apply(state, found != attributes.end() ? found->second.c_str() : "");
}

bool evaluateForStorage(ColorConditionState& state, const char* text)
{
    return apply(state, text);
}

bool getLayerRecord(ColorConditionState& state, ColorConditionRecord* destination, std::int32_t kind)
{
    if (destination == nullptr) {
        return false;
    }
    // Outside play mode, or at level 1, a named tag addresses every kind. In play mode at level 2,
    // kind 0 is refused while kind 1 goes on to its record. The refusal leaves `destination`
    // unwritten, so callers must go by the result.
    if (state.tagactive_) {
        const bool playMode = Kag::checkPlayMode();
        // The kinds that the active colour tag addresses take its matrix
        // instead of their image's record.
        if (!state.tagname_.empty() &&
            (!playMode || gColorLevel == 1 || (gColorLevel == 2 && kind == 0) || (gColorLevel == 3 && kind == 1))) {
            return false;
        }
    }
    const bool sepia = state.tagname_ == kSepiaKey;
    // A copy, because `apply` overwrites `text_`. The record must also be copied out before the
    // second `apply` moves `record_` back.
    const std::string saved = state.text_;
    if (sepia) {
        apply(state, kSepiaKey);
    }
    const bool found = state.record_ != nullptr;
    *destination = found ? *state.record_ : ColorConditionRecord{};
    if (sepia) {
        apply(state, saved.c_str());
    }
    return found;
}

void setColorMatrix(const ColorMatrix& matrix, std::int32_t level, bool sync)
{
    gColorMatrix = matrix;
    gColorLevel = level;
    gColorSync = sync;
}

void setBaseColorMatrix(const ColorMatrix& matrix)
{
    gBaseColorMatrix = matrix;
}

// A reference to the global itself: a later `setColorMatrix` shows through it, so copy the matrix
// to keep a snapshot.
const ColorMatrix& colorMatrix()
{
    return gColorMatrix;
}

const ColorMatrix& baseColorMatrix()
{
    return gBaseColorMatrix;
}

std::int32_t colorLevel()
{
    return gColorLevel;
}

bool colorSync()
{
    return gColorSync;
}

void resetCurrent()
{
    // Level 1 withholds no records here, since `getLayerRecord` looks at the level only while a
    // tag name is set.
    setColorMatrix(kIdentity, 1, false);
    runtimeState().tagname_.clear();
}

void resetAll()
{
    resetCurrent();
    setBaseColorMatrix(kIdentity);
}

// Wider than what `apply` has tables for: "bg01" is a target, yet it selects no record because
// only 'i' and 'o' names carry keys.
bool isColorConditionTarget(const char* storage)
{
    if (storage == nullptr || storage[0] == '\0') {
        return false;
    }
    const char first = storage[0];
    return (first >= '0' && first <= '9') || first == 'a' || first == 'b' || first == 'c' || first == 'i' ||
           first == 'o' || std::strncmp(storage, "fd", 2) == 0;
}

} // namespace KAGColorCondition
} // namespace mirel::app::krkrz
