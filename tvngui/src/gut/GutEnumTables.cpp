/*
 * Turns the hashed words of layout files into numbers through one shared set of hash maps, each
 * filled once when the set is built. Lifetime is a plain count: instance() adds a user, release()
 * removes one, and the set is destroyed when the count returns to zero. Lookups through current()
 * do not count, so a set built by such a lookup stays until a later instance() and release() pair
 * brings the count back to zero. References from current() and pointers from instance() dangle
 * after that last release. The next call simply builds a fresh set with the same contents.
 */
#include "GutEnumTables.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "GutDocument.h"

namespace tvn::gui {
namespace {

using Words = std::initializer_list<std::pair<const char*, std::int32_t>>;

// Only the hash is stored, never the word. emplace keeps the first entry for a key, so a repeated
// word or two words with equal hashes would leave the earlier value in place.
void fill(std::unordered_map<std::uint32_t, std::int32_t>& table, Words words)
{
    for (const auto& [word, value] : words) {
        table.emplace(gutKey(word), value);
    }
}

// The input codes are numbered 1 to 55 in this order; 0 has no word.
constexpr const char* kInputCodeWords[] = {
    "L_Up",
    "L_Right",
    "L_Down",
    "L_Left",
    "R_Up",
    "R_Right",
    "R_Down",
    "R_Left",
    "L1",
    "R1",
    "L2",
    "R2",
    "L3",
    "R3",
    "Select",
    "Start",
    "L_Stick",
    "R_Stick",
    "Home",
    "EX_Cross",
    "SL",
    "SR",
    "B_Up",
    "B_Right",
    "B_Down",
    "B_Left",
    "L_Track",
    "R_Taack",
    "Gyro",
    "KeyBack",
    "KeyBackLong",
    "Mouse",
    "MouseR",
    "MouseM",
    "MouseL",
    "MouseDragArrow",
    "MouseDragArrow2",
    "MouseWheel",
    "Key_Enter",
    "Key_Escape",
    "Key_1_2",
    "Key_A_D",
    "Key_W_S_A_D",
    "L_LeftRight",
    "L_Cross",
    "Key_NumL_R_U_D",
    "Key_J",
    "Fixed_A",
    "Fixed_Y",
    "Fixed_X",
    "Fixed_B",
    "B_Up_L",
    "B_Down_R",
    "B_Right_D",
    "B_Left_U",
};
// Codes come from position, so inserting or removing a word renumbers all that follow. The check
// catches a changed length but not two swapped words.
static_assert(std::size(kInputCodeWords) == 55);

std::unique_ptr<GutEnumTables> made;
int users = 0;

} // namespace

GutEnumTables::GutEnumTables()
{
    // The value is column plus three times row: RightMiddle is 2 + 3 * 1 = 5.
    fill(anchors_, {{"LeftTop", 0},
                    {"CenterTop", 1},
                    {"RightTop", 2},
                    {"LeftMiddle", 3},
                    {"CenterMiddle", 4},
                    {"RightMiddle", 5},
                    {"LeftBottom", 6},
                    {"CenterBottom", 7},
                    {"RightBottom", 8}});
    fill(easings_, {{"None", 0},
                    {"Linear", 1},
                    {"FastInSlowOut", 2},
                    {"SlowInFastOut", 3},
                    {"SlowInSlowOut", 4},
                    {"EasingIn", 5},
                    {"EasingOut", 6},
                    {"EasingInOut", 7},
                    {"BounceIn", 8},
                    {"BounceOut", 9},
                    {"BounceInOut", 10},
                    {"CircleIn", 11},
                    {"CircleOut", 12},
                    {"CircleInOut", 13},
                    {"ExponentialIn", 14},
                    {"ExponentialOut", 15},
                    {"ExponentialInOut", 16}});
    // Directional bits run up, right, down, left; the stick bits left, right,
    // up, down.
    fill(inputBits_, {{"L_Up", 0x00000001},         {"L_Right", 0x00000002},
                      {"L_Down", 0x00000004},       {"L_Left", 0x00000008},
                      {"R_Up", 0x00000010},         {"R_Right", 0x00000020},
                      {"R_Down", 0x00000040},       {"R_Left", 0x00000080},
                      {"L1", 0x00000100},           {"R1", 0x00000200},
                      {"L2", 0x00000400},           {"R2", 0x00000800},
                      {"L3", 0x00001000},           {"R3", 0x00002000},
                      {"Select", 0x00004000},       {"Start", 0x00008000},
                      {"Stick_L_Left", 0x00100000}, {"Stick_L_Right", 0x00200000},
                      {"Stick_L_Up", 0x00400000},   {"Stick_L_Down", 0x00800000},
                      {"Stick_R_Left", 0x01000000}, {"Stick_R_Right", 0x02000000},
                      {"Stick_R_Up", 0x04000000},   {"Stick_R_Down", 0x08000000},
                      {"Decide", 0x40000000},       {"Cancel", static_cast<std::int32_t>(0x80000000u)}});
    // The post-increment hands out 1 for L_Up and ends with 55 for B_Left_U.
    std::int32_t code = 1;
    for (const char* word : kInputCodeWords) {
        inputCodes_.emplace(gutKey(word), code++);
    }
    // "Smiple" is an old misspelling layouts still carry.
    fill(styles_, {{"Simple", 1}, {"Smiple", 1}, {"Patriot", 2}, {"None", 100000}});
    fill(showHideTypes_,
         {{"LeftToRight", 1}, {"RightToLeft", 2}, {"UpToDown", 3}, {"DownToUp", 4}, {"Wipe", 5}, {"Command", 6}});
    // Same words and values as the first four show/hide types, but kept apart so that Wipe and
    // Command are not found here.
    fill(directions_, {{"LeftToRight", 1}, {"RightToLeft", 2}, {"UpToDown", 3}, {"DownToUp", 4}});
    // None is 1 here, unlike the easings where it is 0.
    fill(maskModes_, {{"None", 1}, {"Trans", 2}, {"TransAlphaMask", 3}, {"TransAlphaOne", 4}, {"Add", 5}});
}

GutEnumTables* GutEnumTables::instance()
{
    ++users;
    return &ensure();
}

void GutEnumTables::release()
{
    // An extra release() with no users does nothing, so the count cannot go negative.
    if (users > 0 && --users == 0) {
        made.reset();
    }
}

const GutEnumTables& GutEnumTables::current()
{
    return ensure();
}

GutEnumTables& GutEnumTables::ensure()
{
    if (!made) {
        // The constructor is private, which std::make_unique could not reach.
        made.reset(new GutEnumTables);
    }
    return *made;
}

// An empty result means an unknown word. It must be kept apart from a found 0, which is the value
// of LeftTop.
std::optional<std::int32_t> GutEnumTables::find(GutEnumTable table, std::uint32_t key) const
{
    const std::unordered_map<std::uint32_t, std::int32_t>* words = nullptr;
    // There is no default case: table must be one of the enumerators, or words stays null at the
    // lookup below.
    switch (table) {
    case GutEnumTable::Anchors:
        words = &anchors_;
        break;
    case GutEnumTable::Easings:
        words = &easings_;
        break;
    case GutEnumTable::InputBits:
        words = &inputBits_;
        break;
    case GutEnumTable::InputCodes:
        words = &inputCodes_;
        break;
    case GutEnumTable::Styles:
        words = &styles_;
        break;
    case GutEnumTable::ShowHideTypes:
        words = &showHideTypes_;
        break;
    case GutEnumTable::Directions:
        words = &directions_;
        break;
    case GutEnumTable::MaskModes:
        words = &maskModes_;
        break;
    }
    const auto found = words->find(key);
    if (found == words->end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace tvn::gui
