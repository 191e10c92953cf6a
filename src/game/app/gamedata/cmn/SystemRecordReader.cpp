// Two passes of parse events over the record: the first checks the text and
// counts the marks, so that each mark map takes its memory once; the second
// loads. The events are held to jansson's limits, since jansson parses every
// other record and the first pass must refuse what it would refuse.
#include "game/app/gamedata/cmn/SystemRecordReader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/gamedata/cmn/GameDataSystem.h"

namespace mirel::app::gamedata::cmn {

namespace {

using Json = nlohmann::json;

// jansson's nesting limit, counting every value: the record is at depth 1,
// so a scalar inside 2047 containers is at the limit.
constexpr std::size_t kMaxValueDepth = 2048;

// The members read from the events: arrays of one-member objects.
constexpr std::size_t kReadmap = 0;
constexpr std::size_t kChosenmap = 1;
constexpr std::size_t kContextsavemap = 2;
constexpr std::array<std::string_view, 3> kStreamedMembers = {"readmap", "chosenmap", "contextsavemap"};
// The members handed over as a tree; any other member is left out.
constexpr std::array<std::string_view, 10> kTreeMembers = {"pcmode",       "gameclear",       "movieopen", "charavoice",
                                                           "nopicflag",    "picopen",         "musicopen", "seopen",
                                                           "kaggameflags", "charalatestvoice"};

// What a pass saw of the streamed members: how often each was named, and the
// entries and key bytes of the last read and chosen mark arrays.
struct StreamCounts {
    std::array<std::size_t, kStreamedMembers.size()> namings{};
    std::array<std::size_t, 2> entries{};
    std::array<std::size_t, 2> keyBytes{};
};

// What the member of an array element holds, as far as the maps care.
enum class ElementValue : std::uint8_t { kTrue, kString, kOther };

class SystemRecordSax final : public nlohmann::json_sax<Json> {
public:
    // A checking pass: parses and counts, reads nothing.
    SystemRecordSax() = default;
    // A loading pass into `system` over a text that a checking pass accepted
    // with `checked`.
    SystemRecordSax(GameDataSystem& system, const StreamCounts& checked) : system_(&system), checked_(checked) {}

    const StreamCounts& counts() const { return counts_; }
    const Json& tree() const { return tree_; }

    bool null() override { return scalar(ElementValue::kOther, Json(nullptr)); }
    bool boolean(bool value) override
    {
        return scalar(value ? ElementValue::kTrue : ElementValue::kOther, Json(value));
    }
    bool number_integer(number_integer_t value) override { return scalar(ElementValue::kOther, Json(value)); }
    // jansson's integers are signed 64 bits: it refuses a larger one, which
    // arrives here unsigned, or as a real when it is past 64 bits.
    bool number_unsigned(number_unsigned_t value) override
    {
        return value <= static_cast<number_unsigned_t>(std::numeric_limits<number_integer_t>::max()) &&
               scalar(ElementValue::kOther, Json(value));
    }
    bool number_float(number_float_t value, const string_t& text) override
    {
        return text.find_first_of(".eE") != string_t::npos && scalar(ElementValue::kOther, Json(value));
    }
    bool string(string_t& text) override;
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& name) override;
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Each value first: the record is an object, and nothing nests deeper
    // than jansson's limit.
    bool admits(bool isObject) const { return depth_ < kMaxValueDepth && (depth_ > 0 || isObject); }
    // The value of the one member of an element of a streamed array.
    bool isElementValue() const { return inElement_ && depth_ == 3; }
    bool scalar(ElementValue kind, Json value);
    bool open(bool isObject);
    bool close();
    void chooseMember(const std::string& name);
    void finishElement();
    Json* place(Json value);

    GameDataSystem* system_ = nullptr;
    StreamCounts checked_;
    StreamCounts counts_;
    std::size_t depth_ = 0; // open containers

    // A streamed member being read: its number, its array and the element.
    std::size_t member_ = 0;
    bool streaming_ = false;
    bool inArray_ = false;
    bool inElement_ = false;
    std::size_t elementNames_ = 0;
    bool oneName_ = true;
    std::string elementName_;
    ElementValue elementValue_ = ElementValue::kOther;
    std::string snapshot_;

    // A tree member being built: where its value goes, the open containers
    // inside it and the name of the next member of the innermost object.
    bool building_ = false;
    Json tree_ = Json::object();
    Json* slot_ = nullptr;
    std::vector<Json*> open_;
    std::string nextName_;
};

bool SystemRecordSax::scalar(ElementValue kind, Json value)
{
    if (!admits(false)) {
        return false;
    }
    if (isElementValue()) {
        elementValue_ = kind;
    } else if (building_) {
        place(std::move(value));
    }
    return true;
}

bool SystemRecordSax::string(string_t& text)
{
    // jansson refuses a NUL (\u0000) in a string.
    if (text.find('\0') != string_t::npos || !admits(false)) {
        return false;
    }
    if (isElementValue()) {
        elementValue_ = ElementValue::kString;
        snapshot_ = std::move(text);
    } else if (building_) {
        place(Json(std::move(text)));
    }
    return true;
}

bool SystemRecordSax::open(bool isObject)
{
    if (!admits(isObject)) {
        return false;
    }
    if (building_) {
        open_.push_back(place(isObject ? Json::object() : Json::array()));
    } else if (streaming_) {
        if (depth_ == 1) {
            inArray_ = !isObject;
        } else if (depth_ == 2 && inArray_ && isObject) {
            inElement_ = true;
            elementNames_ = 0;
            oneName_ = true;
            elementValue_ = ElementValue::kOther;
        } else if (isElementValue()) {
            elementValue_ = ElementValue::kOther;
        }
    }
    ++depth_;
    return true;
}

bool SystemRecordSax::close()
{
    if (building_ && !open_.empty()) {
        open_.pop_back();
    } else if (streaming_ && depth_ == 3 && inElement_) {
        finishElement();
        inElement_ = false;
    } else if (streaming_ && depth_ == 2) {
        inArray_ = false;
    }
    --depth_;
    return true;
}

bool SystemRecordSax::key(string_t& name)
{
    // jansson refuses a NUL in a member's name.
    if (name.find('\0') != string_t::npos) {
        return false;
    }
    if (depth_ == 1) {
        chooseMember(name);
    } else if (building_) {
        nextName_ = std::move(name);
    } else if (streaming_ && depth_ == 3 && inElement_) {
        // A name given twice counts once, with its last value, as in a tree.
        if (elementNames_++ == 0) {
            elementName_ = name;
        } else {
            oneName_ = oneName_ && name == elementName_;
        }
    }
    return true;
}

// A member named twice keeps its last value, as in a tree: the checking
// pass counts the last array of marks, the loading pass reads only the
// last of each streamed member.
void SystemRecordSax::chooseMember(const std::string& name)
{
    building_ = false;
    streaming_ = false;
    if (const auto* streamed = std::find(kStreamedMembers.begin(), kStreamedMembers.end(), name);
        streamed != kStreamedMembers.end()) {
        member_ = static_cast<std::size_t>(streamed - kStreamedMembers.begin());
        const std::size_t naming = ++counts_.namings[member_];
        if (system_ == nullptr && member_ != kContextsavemap) {
            counts_.entries[member_] = 0;
            counts_.keyBytes[member_] = 0;
        }
        streaming_ = system_ == nullptr || naming == checked_.namings[member_];
    } else if (system_ != nullptr && std::find(kTreeMembers.begin(), kTreeMembers.end(), name) != kTreeMembers.end()) {
        building_ = true;
        slot_ = &tree_[name];
    }
}

// An element that is not an object of one member is skipped.
void SystemRecordSax::finishElement()
{
    if (elementNames_ == 0 || !oneName_) {
        return;
    }
    if (member_ == kContextsavemap) {
        if (system_ != nullptr && elementValue_ == ElementValue::kString) {
            system_->contextsavemap.try_emplace(elementName_, std::move(snapshot_));
        }
    } else if (system_ == nullptr) {
        ++counts_.entries[member_];
        counts_.keyBytes[member_] += elementName_.size();
    } else {
        MarkMap& marks = member_ == kReadmap ? system_->readmap : system_->chosenmap;
        marks.emplace(elementName_, elementValue_ == ElementValue::kTrue);
    }
}

Json* SystemRecordSax::place(Json value)
{
    if (open_.empty()) {
        *slot_ = std::move(value);
        return slot_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
        parent.push_back(std::move(value));
        return &parent.back();
    }
    // A name given twice keeps its last value.
    Json& member = parent[nextName_];
    member = std::move(value);
    return &member;
}

} // namespace

JsonValue readSystemRecord(const std::string& text, GameDataSystem& system)
{
    // nlohmann's parser skips a leading byte-order mark and ends the text at
    // a NUL byte; jansson refuses both.
    if (!isWithinRecordLimit(text) || text.starts_with("\xef\xbb\xbf") || text.find('\0') != std::string::npos) {
        return nullptr;
    }
    SystemRecordSax checking;
    if (!Json::sax_parse(text, &checking)) {
        return nullptr;
    }
    const StreamCounts& counts = checking.counts();
    system.readmap.reserve(counts.entries[kReadmap], counts.keyBytes[kReadmap]);
    system.chosenmap.reserve(counts.entries[kChosenmap], counts.keyBytes[kChosenmap]);
    SystemRecordSax loading(system, counts);
    if (!Json::sax_parse(text, &loading)) {
        return nullptr;
    }
    const std::string members = loading.tree().dump();
    json_error_t error;
    return JsonValue(json_loadb(members.data(), members.size(), 0, &error));
}

} // namespace mirel::app::gamedata::cmn
