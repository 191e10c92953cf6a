#pragma once
// Colour conditions: tints chosen by a key written into an image's storage
// name ("i..-(night)"), read from "KAGColorConfig.json", and the process-wide
// colour matrices that the stage's colour tags set for the layers.
//
// Every state manager carries a `ColorConditionState`; only the runtime one
// gets the tables from the file, so the compile-time twin only tracks keys.
// Everything here runs on the main thread.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

// One condition key's record, read by position from its array in the file.
// `tone`, `flag` and `extra` are kept for the data's sake; nothing reads them.
struct ColorConditionRecord {
    std::array<float, 3> tone{};
    // Red, green, blue: the colour word is red + green x 256 + blue x 65536.
    std::array<std::int32_t, 3> tint{};
    // 0 means no tint.
    std::int32_t tintamount = 0;
    bool flag = false;
    std::array<std::int32_t, 4> extra{};

    bool operator==(const ColorConditionRecord&) const = default;
};

class ColorConditionState {
public:
    ColorConditionState() = default;
    // `record_` points into this object's own tables.
    ColorConditionState(const ColorConditionState&) = delete;
    ColorConditionState& operator=(const ColorConditionState&) = delete;

    // Forgets the selection, the colour tag and both keys; the last text and
    // the tables stay.
    void reset();

    // The text last given to `apply` or `applySecond`.
    std::string text_;
    // Slot 0 is written by `apply` ("cond[0]"), slot 1 by `applySecond`.
    std::array<std::string, 2> keys_;
    // Keys of storage names beginning with 'i', and with 'o' (which also
    // holds the "sepia" preset).
    std::map<std::string, ColorConditionRecord> imap_;
    std::map<std::string, ColorConditionRecord> omap_;
    // The record selected by the last `apply`, in one of the tables; null
    // when none.
    const ColorConditionRecord* record_ = nullptr;
    // Set by the colour tags when they take over from the records.
    bool tagactive_ = false;
    // "monocro", "nega", "red", "green", "blue", "sepia", "darken" or "free";
    // empty when no colour tag is active.
    std::string tagname_;
};

namespace KAGColorCondition {

// 4 x 4 floats in the order the layers hold their colour matrices.
using ColorMatrix = std::array<float, 16>;

inline constexpr const char* kConfigFileName = "KAGColorConfig.json";
inline constexpr const char* kSepiaKey = "sepia";

// The Kag module's start: identity matrices, level 0, sync off, then the
// runtime tables from the file. `shutDown` empties the runtime tables and
// drops the selected record.
void startUp();
void shutDown();

// Reads "KAGColorConfig.json" below the resource root into the runtime state
// manager's tables. A missing or unparsable file leaves them as they are.
void loadConfig();
// Enters the file's text into `state`'s tables: the "sepia" presets first,
// then every member of "conditions"."i" and "conditions"."o" whose key is not
// there yet. Text that is not JSON changes nothing (logged at warn level with
// `fileName`, line and column).
void loadConfigText(ColorConditionState& state, std::string_view text, const char* fileName);

// The text after the first "-(" up to the last ')' after it, for texts
// beginning with 'i' or 'o'; the whole rest when there is no ')'. "none"
// for any other text, null included.
std::string parseConditionKey(const char* text);

// Selects the condition of `text` in key slot 0; true when the key changed.
bool apply(ColorConditionState& state, const char* text);
// Records the key of `text` in slot 1; 2 when it changed, else 0. The
// selected record stays.
std::int32_t applySecond(ColorConditionState& state, const char* text);
// `apply` with "file", else "storage", else the empty text.
bool evaluateForTag(ColorConditionState& state, const KAGAttributeMap& attributes);
bool evaluateForStorage(ColorConditionState& state, const char* text);

// Copies the selected record for a layer of `kind` into `destination`
// (zeros and false when none, or when the active colour tag addresses that
// kind). Under the "sepia" tag the sepia preset is given and the selection
// put back afterwards.
bool getLayerRecord(ColorConditionState& state, ColorConditionRecord* destination, std::int32_t kind);

// The process-wide colour state.
void setColorMatrix(const ColorMatrix& matrix, std::int32_t level, bool sync);
void setBaseColorMatrix(const ColorMatrix& matrix);
const ColorMatrix& colorMatrix();
const ColorMatrix& baseColorMatrix();
// 0 none, 1 kinds 0 and 1, 2 kind 0 only, 3 kind 1 only.
std::int32_t colorLevel();
bool colorSync();
// Identity, level 1, sync off, and no colour tag on the runtime manager;
// `resetAll` restores the base matrix too.
void resetCurrent();
void resetAll();

// Whether an image takes a condition at all: its name begins with a digit,
// 'a', 'b', 'c', 'i', 'o', or "fd".
bool isColorConditionTarget(const char* storage);

} // namespace KAGColorCondition
} // namespace mirel::app::krkrz
