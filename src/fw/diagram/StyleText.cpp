/*
 * Looks up values in style text made of key=value entries joined by semicolons, splitting the text
 * anew at each call. Entries that do not split into exactly two parts are passed over, and the
 * first entry for a key wins.
 */
#include "dravel/fw/diagram/StyleText.h"

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::diagram {

bool StyleText::getValue(std::string_view style, std::string_view key, std::string& out)
{
    for (const std::string& entry : StringUtil::split(style, ";")) {
        std::vector<std::string> parts = StringUtil::split(entry, "=");
        if (parts.size() == 2 && parts[0] == key) {
            out = std::move(parts[1]);
            return true;
        }
    }
    // out is left untouched when the key is not found.
    return false;
}

bool StyleText::getValues(std::string_view style, const std::vector<std::string_view>& keys,
                          std::vector<std::string>& outValues)
{
    // Values keep the order of the keys, and a key that is not found leaves an empty string in its
    // place.
    outValues.assign(keys.size(), std::string());
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < keys.size(); ++i) pending.push_back(i);
    for (const std::string& entry : StringUtil::split(style, ";")) {
        if (pending.empty()) break;
        std::vector<std::string> parts = StringUtil::split(entry, "=");
        if (parts.size() != 2) continue;
        for (auto at = pending.begin(); at != pending.end(); ++at) {
            if (keys[*at] == parts[0]) {
                outValues[*at] = std::move(parts[1]);
                // The erase makes the iterator invalid, so the loop must be left right after it.
                pending.erase(at);
                break;
            }
        }
    }
    return pending.empty();
}

} // namespace dravel::fw::diagram
