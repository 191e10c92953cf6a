/*
 * Keeps the latest backlog lines in a fixed ring and notes the first and last spans it was handed,
 * all in one shared instance. Clearing sets a reset flag, and the next span recorded through
 * addFromSpan drops it. The span positions are plain pointers and keep no span alive.
 */
#include "game/app/krkrz/standin/KagMenuStandIn.h"

#include <vector>

#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KAGLog.h"

namespace mirel::app::menu {

BacklogManager& BacklogManager::instance()
{
    static BacklogManager backlog;
    return backlog;
}

std::int32_t BacklogManager::speakerIndex(std::string_view name)
{
    // Order decides between overlapping names: with "Ann" listed before "Anna", the speaker "Anna"
    // gets 1.
    const std::vector<std::string> characters = krkrz::KAGConfig::getStringList("charactors");
    for (std::size_t index = 0; index < characters.size(); ++index) {
        // An unreadable entry names nobody; the empty text would match every name.
        if (!characters[index].empty() && name.find(characters[index]) != std::string_view::npos) {
            return static_cast<std::int32_t>(index + 1);
        }
    }
    return 0;
}

// Once the ring is full, the oldest slot is reused and the start moves on: the 101st entry lands
// in slot 0 and slot 1 becomes the oldest.
void BacklogManager::addEntry(Entry entry)
{
    if (entryCount_ < kEntryCount) {
        entries_[(firstEntry_ + entryCount_) % kEntryCount] = std::move(entry);
        ++entryCount_;
        return;
    }
    entries_[firstEntry_] = std::move(entry);
    firstEntry_ = (firstEntry_ + 1) % kEntryCount;
}

const BacklogManager::Entry* BacklogManager::lastEntry() const
{
    if (entryCount_ == 0) {
        return nullptr;
    }
    return &entries_[(firstEntry_ + entryCount_ - 1) % kEntryCount];
}

void BacklogManager::addFromSpan(const krkrz::ScenarioSpan* span)
{
    if (first_ == nullptr) {
        first_ = span;
    }
    last_ = span;
    ++recorded_;
    reset_ = false;
}

void BacklogManager::updateFromTimeline()
{
    ++updates_;
}

void BacklogManager::addSpanContainer(const krkrz::ScenarioSpan* target)
{
    last_ = target;
}

void BacklogManager::collectLabels(const krkrz::ScenarioSpan* from)
{
    first_ = from;
    last_ = from;
}

void BacklogManager::logClear()
{
    forgetPositions();
    entries_ = {};
    firstEntry_ = 0;
    entryCount_ = 0;
    recorded_ = 0;
    updates_ = 0;
    krkrz::kagLog(200, "BacklogManager", __LINE__, "Backlog(0) log clear.");
    reset_ = true;
}

void BacklogManager::forgetPositions()
{
    first_ = nullptr;
    last_ = nullptr;
}

} // namespace mirel::app::menu
