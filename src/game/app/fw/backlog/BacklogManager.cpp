/*
 * Holds the one backlog instance and the ring of text and voice entries that the page and timeline
 * code fill and read. Events come in through addVoice() and addText(), and each takes a place from
 * newEntry(), except that a text coming right after its voice completes the voice's entry. A voice
 * must therefore be added before its text, with no other event between them. Pages name entries by
 * array slot rather than by age, so they are rebuilt after the entries change.
 */
#include "game/app/fw/backlog/BacklogManager.h"

#include <memory>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagHost.h"

namespace mirel::app::fw::backlog {
namespace {

constexpr std::int32_t kInfo = 200;

std::unique_ptr<BacklogManager>& slot()
{
    static std::unique_ptr<BacklogManager> backlog;
    return backlog;
}

} // namespace

BacklogManager* BacklogManager::instance()
{
    return slot().get();
}

BacklogManager& BacklogManager::create()
{
    if (slot() == nullptr) {
        slot() = std::make_unique<BacklogManager>();
    }
    return *slot();
}

void BacklogManager::destroy()
{
    slot().reset();
}

BacklogManager::BacklogManager()
{
    krkrz::kagLog(kInfo, __FILE__, __LINE__, "Backlog(0) log clear.");
}

// Empties both rings by resetting heads and counts; the old strings stay in their slots until
// newEntry() overwrites them. startingOver_ is only raised here; replayToPending() lowers it.
void BacklogManager::clear(bool restart)
{
    forgetSpans();
    entryHead_ = 0;
    entryCount_ = 0;
    pageHead_ = 0;
    pageCount_ = 0;
    replayFromTrackStart_ = false;
    if (restart) {
        startingOver_ = true;
    }
    krkrz::kagLog(kInfo, __FILE__, __LINE__, "Backlog(0) log clear.");
}

void BacklogManager::clearForLoad()
{
    clear();
    // Set after clear(), which would lower it again.
    replayFromTrackStart_ = true;
}

BacklogManager::Entry& BacklogManager::newEntry()
{
    // Taken before the head moves: with head 0 and count 100 the index is 0, the oldest entry, and
    // the head then goes to 1.
    const std::size_t index = (entryHead_ + entryCount_) % kEntryMax;
    if (entryCount_ < kEntryMax) {
        ++entryCount_;
    } else {
        entryHead_ = (entryHead_ + 1) % kEntryMax;
    }
    Entry& entry = entries_[index];
    entry = Entry{};
    // The array position, by which a page can still find the entry after the head has moved.
    entry.slot = static_cast<std::int32_t>(index);
    return entry;
}

void BacklogManager::removeNewest()
{
    if (entryCount_ > 0) {
        --entryCount_;
    }
}

const BacklogManager::Entry* BacklogManager::lastEntry() const
{
    return entryCount_ == 0 ? nullptr : &entry(entryCount_ - 1);
}

BacklogManager::Line BacklogManager::newestLine() const
{
    const Entry* last = lastEntry();
    return last != nullptr ? Line{last->scenario, last->textKey} : Line{};
}

const BacklogManager::Entry& BacklogManager::pageEntry(std::size_t index) const
{
    // A page holds the entry's slot, so entryHead_ is not added here. The index must be below
    // pageCount().
    return entries_[static_cast<std::size_t>(pages_[(pageHead_ + index) % kPageMax].entry) % kEntryMax];
}

void BacklogManager::addText(const std::string& scenario, const std::string& key, const std::string& lowerKey,
                             std::int32_t line)
{
    if (entryCount_ > 0) {
        Entry& newest = entries_[(entryHead_ + entryCount_ - 1) % kEntryMax];
        if (newest.scenario == scenario && !newest.voices.empty()) {
            if (newest.textKey.empty() && newest.lowerKey.empty()) {
                // The line the voice was waiting for.
                newest.textKey = key;
                newest.lowerKey = lowerKey;
                newest.displayText.clear();
                newest.wrappedText.clear();
                // Lowered because a page build may already have marked the voice alone as done.
                newest.built = false;
                newest.textLine = line;
                krkrz::kagLogV(kInfo, __FILE__, __LINE__, "Backlog(%d) add log.[%s]", static_cast<int>(entryCount_),
                               key.c_str());
                return;
            }
            // The voiced entry already has the text of this line, so a second report of it adds
            // nothing.
            if (newest.textLine == line) {
                return;
            }
        }
    }
    Entry& entry = newEntry();
    entry.scenario = scenario;
    entry.textKey = key;
    entry.lowerKey = lowerKey;
    entry.textLine = line;
    entry.line = line;
    krkrz::kagLogV(kInfo, __FILE__, __LINE__, "Backlog(%d) add log.[%s]", static_cast<int>(entryCount_), key.c_str());
}

void BacklogManager::addVoice(const std::string& scenario, const std::string& storage, std::int32_t line)
{
    Entry& entry = newEntry();
    entry.scenario = scenario;
    entry.voices.push_back(storage + ".fcd");
    entry.line = line;
    gamedata::cmn::GameDataRoot* root = krkrz::KagHost::current().commonData();
    if (root == nullptr) {
        return;
    }
    const std::vector<std::int32_t> speakers = voiceSpeakers(storage);
    if (speakers.empty()) {
        root->system.charavoice |= std::uint64_t{1} << kOtherSpeaker;
    }
    for (const std::int32_t speaker : speakers) {
        root->system.charavoice |= std::uint64_t{1} << speaker;
    }
}

std::vector<std::int32_t> BacklogManager::voiceSpeakers(std::string_view storage)
{
    std::vector<std::int32_t> speakers;
    const std::size_t first = storage.find('_');
    if (first == std::string_view::npos) {
        return speakers;
    }
    const std::size_t second = storage.find('_', first + 1);
    // The piece between the first two '_': "a_bcd_01" gives first 1, second 5 and a length of 3,
    // so "bcd". Without a second '_' the rest of the name is taken.
    const std::string key(storage.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
    if (key.empty()) {
        return speakers;
    }
    const std::string named = krkrz::KAGConfig::getString("voicekey", key.c_str());
    for (const std::string& character : krkrz::KAGConfig::getStringList("charactors")) {
        // An unreadable entry names nobody; the empty text would match every key.
        if (character.empty() || named.find(character) == std::string::npos) {
            continue;
        }
        const std::int32_t speaker = speakerIndex(character);
        // addVoice() shifts a bit by this number, so values outside the range are dropped.
        if (speaker >= kFirstSpeaker && speaker <= kOtherSpeaker) {
            speakers.push_back(speaker);
        }
    }
    return speakers;
}

bool BacklogManager::takePagesChanged()
{
    const bool changed = pagesChanged_;
    pagesChanged_ = false;
    return changed;
}

// Entries already wrapped keep their old wrapping until clearBuiltTexts() or a language change.
// The node is not owned: pass null before it is destroyed.
void BacklogManager::setWrapFont(tvn::gui::IGuiTextNode* node, float height, float hangWidth)
{
    wrapFont_ = node;
    wrapHeight_ = height;
    wrapHangWidth_ = hangWidth;
}

} // namespace mirel::app::fw::backlog

namespace mirel::app::krkrz {

KagBacklog* KagBacklog::installed()
{
    return fw::backlog::BacklogManager::instance();
}

} // namespace mirel::app::krkrz
