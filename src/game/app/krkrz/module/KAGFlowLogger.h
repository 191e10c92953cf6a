#pragma once
// The scripts the reader has passed through in the current play, oldest
// first, like a browser's history: previous-page navigation and the backlog
// find the script before the current one here, and every switch from one
// script to the next records itself.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

struct KAGFlowEntry {
    // As used to load the script, e.g. ending in ".ks".
    std::string name;
};

class KAGFlowLogger {
public:
    // Empties the log, then appends one entry per name in order.
    void setEntries(const std::vector<std::string>& names);

    // A switch from `from` to `to`. Nothing changes when `to` is already
    // logged. Otherwise, when `from` is logged, everything after its first
    // entry is cut and `to` appended; else `from` (unless empty) and `to`
    // are appended.
    void recordSwitch(std::string_view from, std::string_view to);

    // The entry just before the first one named `name`; none when the log is
    // empty, the name is absent or it is the first entry.
    std::shared_ptr<KAGFlowEntry> findPrevious(std::string_view name) const;
    // The entry named `name` when it comes before the first one named
    // `before`; none otherwise (`before` absent included).
    std::shared_ptr<KAGFlowEntry> findEntry(std::string_view name, std::string_view before) const;

    const std::list<std::shared_ptr<KAGFlowEntry>>& entries() const { return entries_; }

private:
    std::list<std::shared_ptr<KAGFlowEntry>>::iterator find(std::string_view name);
    void append(std::string_view name);

    std::list<std::shared_ptr<KAGFlowEntry>> entries_;
};

} // namespace mirel::app::krkrz
