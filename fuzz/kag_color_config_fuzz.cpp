// Reads the input as "KAGColorConfig.json" into a state of its own, then
// selects conditions and fetches layer records: whatever the bytes, nothing
// crashes, the "sepia" presets stay as built, and a fetched record is the
// selected one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/module/Kag.h"

namespace {

namespace KAGColorCondition = mirel::app::krkrz::KAGColorCondition;
using mirel::app::krkrz::ColorConditionRecord;
using mirel::app::krkrz::ColorConditionState;
namespace Kag = mirel::app::krkrz::Kag;

// Each selection writes a debug line; a huge table is sampled.
constexpr std::size_t kKeysAsked = 64;

void checkPreset(const ColorConditionState& state)
{
    for (const auto* table : {&state.imap_, &state.omap_}) {
        const auto sepia = table->find(KAGColorCondition::kSepiaKey);
        if (sepia != table->end() && (!sepia->second.flag || sepia->second.tintamount != 0)) {
            std::abort();
        }
    }
}

void fetch(ColorConditionState& state, const char* text)
{
    KAGColorCondition::apply(state, text);
    for (const std::int32_t kind : {0, 1}) {
        ColorConditionRecord record;
        const bool found = KAGColorCondition::getLayerRecord(state, &record, kind);
        if (found != (state.record_ != nullptr) || (found && !(record == *state.record_))) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ColorConditionState state;
    KAGColorCondition::loadConfigText(state, std::string_view(reinterpret_cast<const char*>(data), size),
                                      KAGColorCondition::kConfigFileName);
    checkPreset(state);

    // The first keys the file brought, under both letters, then the sepia
    // text.
    for (const auto* table : {&state.imap_, &state.omap_}) {
        std::size_t asked = 0;
        for (auto entry = table->begin(); entry != table->end() && asked < kKeysAsked; ++entry, ++asked) {
            fetch(state, ("i_x-(" + entry->first + ")").c_str());
            fetch(state, ("o_x-(" + entry->first + ")").c_str());
        }
    }
    fetch(state, "sepia");
    fetch(state, "i_x-(");

    // Under the sepia tag the selection is put back after the swap.
    Kag::setPlayMode(1);
    state.tagactive_ = true;
    state.tagname_ = KAGColorCondition::kSepiaKey;
    const std::string text = state.text_;
    const std::string key = state.keys_[0];
    const ColorConditionRecord* selected = state.record_;
    ColorConditionRecord record;
    KAGColorCondition::getLayerRecord(state, &record, 1);
    Kag::setPlayMode(0);
    if (state.text_ != text || state.keys_[0] != key || state.record_ != selected) {
        std::abort();
    }
    return 0;
}
