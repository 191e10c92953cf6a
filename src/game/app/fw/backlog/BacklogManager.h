#pragma once
// The story's backlog: the last 100 text and voice events of the running
// story as the timeline plays them, and from them up to 100 display pages
// (each text event wrapped to the history's width) that the history menu
// shows. The history menu owns the one instance; while none exists the
// story records nothing.
//
// Both buffers are rings: a new item goes to (head + count) mod 100, and
// once full the head advances and the oldest item is overwritten.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/base/KagBacklog.h"

namespace tvn::gui {
class IGuiTextNode;
}
namespace dravel::fw::timeline {
class TlTrack;
}
namespace mirel::app::krkrz {
class KagScenario;
class ScenarioSpan;
} // namespace mirel::app::krkrz

namespace mirel::app::fw::backlog {

class BacklogManager : public krkrz::KagBacklog {
public:
    static constexpr std::size_t kEntryMax = 100;
    static constexpr std::size_t kPageMax = 100;
    // The language index before the first page build: no language.
    static constexpr std::int32_t kNoLanguage = 12;
    // The history's text width in pixels.
    static constexpr float kWrapWidth = 860.0f;

    struct Entry {
        std::string scenario;
        // Empty for an event that only has a voice.
        std::string textKey;
        std::string lowerKey;
        std::string displayText;
        std::string wrappedText;
        // "storage.fcd", then the voices the text's inline tags name.
        std::vector<std::string> voices;
        std::int32_t slot = 0;
        std::int32_t textLine = 0;
        std::int32_t line = 0;
        // Resolved and wrapped since the last forced build: a missing text
        // row is not looked up again at every page build.
        bool built = false;
    };
    struct Page {
        std::int32_t entry = -1;
        // The row whose voice can be replayed; -1 when none.
        std::int32_t voiceRow = -1;
    };

    // Null while no history menu keeps one.
    static BacklogManager* instance();
    // The instance, made when none exists.
    static BacklogManager& create();
    static void destroy();

    BacklogManager();
    virtual ~BacklogManager() = default;
    BacklogManager(const BacklogManager&) = delete;
    BacklogManager& operator=(const BacklogManager&) = delete;

    void clear(bool restart = false) override;
    void clearForLoad() override;
    void addText(const std::string& scenario, const std::string& key, const std::string& lowerKey, std::int32_t line);
    void addVoice(const std::string& scenario, const std::string& storage, std::int32_t line);
    void addFromSpan(const krkrz::ScenarioSpan* span) override;
    void updateFromTimeline() override;
    void trimToSpan(const krkrz::ScenarioSpan* span) override;
    void forgetSpans() override;
    void buildPage(Entry& entry, bool force);
    void rebuildPages();
    // The next page build resolves and wraps every entry again.
    void clearBuiltTexts();

    // The characters "voicekey" and "charactors" name for a voice storage's
    // second '_' piece, in list order; empty when there is none or nobody
    // matches.
    static std::vector<std::int32_t> voiceSpeakers(std::string_view storage);

    // Oldest first.
    std::size_t entryCount() const { return entryCount_; }
    const Entry& entry(std::size_t index) const { return entries_[(entryHead_ + index) % kEntryMax]; }
    const Entry* lastEntry() const;
    Line newestLine() const override;
    std::size_t pageCount() const { return pageCount_; }
    Page& page(std::size_t index) { return pages_[(pageHead_ + index) % kPageMax]; }
    const Entry& pageEntry(std::size_t index) const;

    // True once when the pages changed since the last call.
    bool takePagesChanged();
    bool startingOver() const { return startingOver_; }

    // The history's first row text node; null takes it away.
    void setWrapFont(tvn::gui::IGuiTextNode* node, float height, float hangWidth);
    tvn::gui::IGuiTextNode* wrapFont() const { return wrapFont_; }

private:
    Entry& newEntry();
    void removeNewest();
    void recordRange(const krkrz::ScenarioSpan* from, const krkrz::ScenarioSpan* to);
    void replayToPending();
    void logEdges() const;
    // The recorded spans are kept only for the scenario and track they
    // were taken from: a script switched or compiled again forgets them.
    void keepSpansOf(const std::shared_ptr<krkrz::KagScenario>& scenario);
    void dropStaleSpans(const std::shared_ptr<krkrz::KagScenario>& scenario);

    const krkrz::ScenarioSpan* lastSpan_ = nullptr;
    const krkrz::ScenarioSpan* pendingSpan_ = nullptr;
    std::weak_ptr<krkrz::KagScenario> spanScenario_;
    const dravel::fw::timeline::TlTrack* spanTrack_ = nullptr;
    std::array<Entry, kEntryMax> entries_{};
    std::size_t entryHead_ = 0;
    std::size_t entryCount_ = 0;
    std::array<Page, kPageMax> pages_{};
    std::size_t pageHead_ = 0;
    std::size_t pageCount_ = 0;
    tvn::gui::IGuiTextNode* wrapFont_ = nullptr;
    float wrapHeight_ = 0.0f;
    float wrapHangWidth_ = 0.0f;
    std::int32_t builtLanguage_ = kNoLanguage;
    bool startingOver_ = false;
    // The replay after a load starts at the track's first span, not at the
    // page start of the position loaded.
    bool replayFromTrackStart_ = false;
    bool pagesDirty_ = false;
    bool pagesChanged_ = false;
};

} // namespace mirel::app::fw::backlog
