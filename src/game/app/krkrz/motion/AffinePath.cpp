// Reads the affine move's key frames from its "(...)" groups, on views of
// the script's text: nothing is copied into fixed buffers, so a group of any
// length is either read or skipped whole.
#include "game/app/krkrz/motion/AffinePath.h"

#include <string>

#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/motion/MovePath.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kAffineWarnLevel = 300;
constexpr const char* kAffineLogSource = "AffinePath";
constexpr std::size_t kAffineFields = 7;

// The group's fields split at ","; a group without a "," is one field.
std::vector<std::string_view> splitAffineFields(std::string_view group)
{
    // An empty group gives one empty field, and a trailing comma gives an empty last field, so
    // "1,2," makes three. That differs from splitByComma, which drops the trailing one.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = group.find(',', start);
        fields.push_back(group.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Starts from a copy of the key before and overwrites only the fields that hold text. After x 10,
// y 20, angle 0, the group "30,,90" gives x 30, y 20, angle 90 and keeps the rest.
AffineKey readAffineGroup(std::string_view group, const AffineKey& previous)
{
    const std::vector<std::string_view> fields = splitAffineFields(group);
    AffineKey key = previous;
    const auto field = [&fields](std::size_t index, auto read, auto& out) {
        if (index < fields.size() && !fields[index].empty()) {
            // The readers need a null-terminated string, which a view into the script does not
            // give; the copy also stops them at the field's end.
            out = read(std::string(fields[index]));
        }
    };
    // Reads the whole part only, so "12.7" gives 12, held as a float.
    const auto integer = [](const std::string& text) { return static_cast<float>(readPathInt(text)); };
    field(0, integer, key.x);
    field(1, integer, key.y);
    field(2, readPathFloat, key.angle);
    field(3, readPathFloat, key.scale);
    field(4, readPathInt, key.opacity);
    field(5, integer, key.pivotx);
    if (fields.size() >= kAffineFields) {
        field(6, integer, key.pivoty);
    }
    return key;
}

} // namespace

void appendAffinePoints(std::string_view text, std::vector<AffineKey>& keys)
{
    if (keys.empty()) {
        return;
    }
    std::size_t at = 0;
    while ((at = text.find('(', at)) != std::string_view::npos) {
        const std::size_t close = text.find(')', at + 1);
        if (close == std::string_view::npos) {
            kagLogV(kAffineWarnLevel, kAffineLogSource, __LINE__, "affine: the group at %zu has no ')'; skipped", at);
            // With no ")" left in the text, no later group could be closed either, so the reading
            // ends here.
            return;
        }
        const std::string_view group = text.substr(at + 1, close - at - 1);
        if (group.size() > kMaxAffineGroup) {
            kagLogV(kAffineWarnLevel, kAffineLogSource, __LINE__,
                    "affine: the group at %zu is over %zu characters; skipped", at, kMaxAffineGroup);
        } else {
            // The new key is complete before push_back can move the vector's storage, so the
            // reference to the last key stays valid while it is read. A skipped group adds no key,
            // so the next one continues from the last key kept.
            keys.push_back(readAffineGroup(group, keys.back()));
        }
        at = close + 1;
    }
}

} // namespace mirel::app::krkrz
