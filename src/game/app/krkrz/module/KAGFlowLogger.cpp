/*
 * Keeps the ordered list of visited scripts and answers which one came before another.
 * `recordSwitch` grows or cuts the list, `setEntries` replaces it whole, and the lookups walk it
 * from the oldest entry, so the first entry of a name decides.
 */
#include "game/app/krkrz/module/KAGFlowLogger.h"

#include <algorithm>

namespace mirel::app::krkrz {

void KAGFlowLogger::setEntries(const std::vector<std::string>& names)
{
    entries_.clear();
    for (const std::string& name : names) {
        append(name);
    }
}

void KAGFlowLogger::recordSwitch(std::string_view from, std::string_view to)
{
    // Going back to a logged script keeps the later entries, so the way forward again is still
    // known.
    if (find(to) != entries_.end()) {
        return;
    }
    if (const auto left = find(from); left != entries_.end()) {
        // With a, b, c logged, a switch from a to d leaves a, d: `from` itself stays.
        entries_.erase(std::next(left), entries_.end());
    } else if (!from.empty()) {
        append(from);
    }
    append(to);
}

std::shared_ptr<KAGFlowEntry> KAGFlowLogger::findPrevious(std::string_view name) const
{
    std::shared_ptr<KAGFlowEntry> previous;
    for (const std::shared_ptr<KAGFlowEntry>& entry : entries_) {
        if (entry->name == name) {
            return previous;
        }
        previous = entry;
    }
    return nullptr;
}

std::shared_ptr<KAGFlowEntry> KAGFlowLogger::findEntry(std::string_view name, std::string_view before) const
{
    std::shared_ptr<KAGFlowEntry> found;
    for (const std::shared_ptr<KAGFlowEntry>& entry : entries_) {
        // Testing `before` first means that a `name` equal to it finds nothing.
        if (entry->name == before) {
            return found;
        }
        if (found == nullptr && entry->name == name) {
            found = entry;
        }
    }
    return nullptr;
}

std::list<std::shared_ptr<KAGFlowEntry>>::iterator KAGFlowLogger::find(std::string_view name)
{
    // Byte strings: a name with an embedded NUL is not cut short.
    return std::find_if(entries_.begin(), entries_.end(),
                        [name](const std::shared_ptr<KAGFlowEntry>& entry) { return entry->name == name; });
}

void KAGFlowLogger::append(std::string_view name)
{
    entries_.push_back(std::make_shared<KAGFlowEntry>(KAGFlowEntry{std::string(name)}));
}

} // namespace mirel::app::krkrz
