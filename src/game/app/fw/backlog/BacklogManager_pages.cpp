// The display pages: each text entry resolved from the script-text table
// and wrapped to the history's width once, again only after a language
// change or a reload of the script text.
#include "game/app/fw/backlog/BacklogManager.h"

#include <algorithm>

#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::fw::backlog {
namespace {

constexpr std::int32_t kPageLogInfo = 200;
constexpr std::size_t kLoggedEdge = 3;

// Turns "a.ks" into "a" for the script-text lookup; the match is case-sensitive and other names
// pass unchanged.
std::string withoutKs(const std::string& scenario)
{
    constexpr std::string_view kSuffix = ".ks";
    if (scenario.size() >= kSuffix.size() &&
        scenario.compare(scenario.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
        return scenario.substr(0, scenario.size() - kSuffix.size());
    }
    return scenario;
}

// A key without its script row is its own text, as the story shows it.
std::string scriptText(gamedata::ResidentEpk& resident, const std::string& key, const std::string& scenario)
{
    const auto row = resident.findScriptText(key.c_str(), scenario.c_str());
    if (!row) {
        return key;
    }
    // A row without text gives an empty string, not the key, and buildPage() then wraps nothing
    // for it.
    return row->text() != nullptr ? row->text() : std::string();
}

} // namespace

void BacklogManager::buildPage(Entry& entry, bool force)
{
    if (entry.built && !force) {
        return;
    }
    // Set before the early returns, so an entry that yields nothing is not tried at each rebuild.
    // A forced build, clearBuiltTexts() or addText() completing a voice entry opens it again.
    entry.built = true;
    entry.displayText.clear();
    entry.wrappedText.clear();
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident == nullptr || entry.textKey.empty()) {
        return;
    }
    const std::string scenario = withoutKs(entry.scenario);
    entry.displayText = scriptText(*resident, entry.textKey, scenario);
    // Unlike the first key, a lower key without a row adds nothing, not even the "[r]".
    if (!entry.lowerKey.empty()) {
        const auto lower = resident->findScriptText(entry.lowerKey.c_str(), scenario.c_str());
        if (lower) {
            entry.displayText += "[r]";
            entry.displayText += lower->text() != nullptr ? lower->text() : "";
        }
    }
    if (entry.displayText.empty()) {
        return;
    }
    std::vector<std::string> voices;
    entry.wrappedText =
        text::TextUtil::wrapText(entry.displayText, wrapFont_, kWrapWidth, wrapHeight_, wrapHangWidth_, &voices);
    // A forced build wraps the text again: its inline voices are kept once.
    for (std::string& voice : voices) {
        if (std::find(entry.voices.begin(), entry.voices.end(), voice) == entry.voices.end()) {
            entry.voices.push_back(std::move(voice));
        }
    }
}

void BacklogManager::rebuildPages()
{
    // Without a font nothing is wrapped and pagesDirty_ stays as it was, so a later
    // updateFromTimeline() can still build the pages.
    if (wrapFont_ == nullptr) {
        return;
    }
    const std::int32_t language = dravel::fw::getLanguage();
    // A new language resolves every entry again; with the same one just the entries not yet built
    // are worked on.
    const bool force = language != builtLanguage_;
    pageHead_ = 0;
    pageCount_ = 0;
    for (std::size_t index = 0; index < entryCount_; ++index) {
        Entry& entry = entries_[(entryHead_ + index) % kEntryMax];
        buildPage(entry, force);
        // A voice still without text gets no page.
        if (entry.textKey.empty()) {
            continue;
        }
        // The head was reset to 0 and there are at most 100 entries, so the pages fill the slots
        // in entry order, oldest first.
        Page& page = pages_[(pageHead_ + pageCount_) % kPageMax];
        if (pageCount_ < kPageMax) {
            ++pageCount_;
        } else {
            pageHead_ = (pageHead_ + 1) % kPageMax;
        }
        page.entry = entry.slot;
        // Page slots are reused from the last build, so an old row must not remain.
        page.voiceRow = -1;
        pagesChanged_ = true;
    }
    logEdges();
    builtLanguage_ = language;
    pagesDirty_ = false;
}

void BacklogManager::logEdges() const
{
    const int edge = static_cast<int>(kLoggedEdge);
    krkrz::kagLogV(kPageLogInfo, __FILE__, __LINE__, "==== Backlog first %d. ====", edge);
    for (std::size_t index = 0; index < std::min(kLoggedEdge, entryCount_); ++index) {
        krkrz::kagLog(kPageLogInfo, __FILE__, __LINE__, entry(index).wrappedText.c_str());
    }
    krkrz::kagLogV(kPageLogInfo, __FILE__, __LINE__, "---- Backlog first %d. ----", edge);
    krkrz::kagLogV(kPageLogInfo, __FILE__, __LINE__, "---- Backlog last %d. ----", edge);
    // min() keeps the unsigned subtraction from going below zero: 2 entries start at 0, 5 start at
    // 2. With 1 to 5 entries some are logged in both halves.
    for (std::size_t index = entryCount_ - std::min(kLoggedEdge, entryCount_); index < entryCount_; ++index) {
        krkrz::kagLog(kPageLogInfo, __FILE__, __LINE__, entry(index).wrappedText.c_str());
    }
    krkrz::kagLogV(kPageLogInfo, __FILE__, __LINE__, "==== Backlog last %d. ====", edge);
}

void BacklogManager::clearBuiltTexts()
{
    // Walks all slots, used or not. The keys stay, since the next build resolves from them, and
    // the pages themselves are not touched.
    for (Entry& entry : entries_) {
        entry.displayText.clear();
        entry.wrappedText.clear();
        entry.built = false;
    }
}

} // namespace mirel::app::fw::backlog
