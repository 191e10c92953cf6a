// The history's voice replay: a row's voices one after another, each at
// half its speaker's volume, and the switches that mute a speaker.
#include "game/app/menu/MenuHistory.h"

#include <vector>

#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/KagSound.h"

namespace mirel::app::menu {
namespace {

using fw::backlog::BacklogManager;

// Bit n of voiceonoff is the switch of speaker n: a mask of binary 101 switches speakers 0 and 2
// on and speaker 1 off. The widening to 64 bits keeps the shift defined for speakers 32 to 63; a
// negative speaker must not get here.
bool voiceSwitchedOn(const gamedata::cmn::GameDataRoot& root, std::int32_t speaker)
{
    return ((static_cast<std::uint64_t>(root.config.voiceonoff) >> speaker) & 1u) != 0;
}

// The speaker whose switch and volume count for the voice: the last named
// one switched on, "others" when nobody is named; -1 when muted.
std::int32_t audibleSpeaker(const std::string& file)
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    // A name without an underscore counts as muted before any speaker is looked up, and so does
    // every file while there is no game data.
    if (root == nullptr || file.find('_') == std::string::npos) {
        return -1;
    }
    const std::vector<std::int32_t> speakers = BacklogManager::voiceSpeakers(file);
    if (speakers.empty()) {
        return voiceSwitchedOn(*root, BacklogManager::kOtherSpeaker) ? BacklogManager::kOtherSpeaker : -1;
    }
    std::int32_t audible = -1;
    // The loop runs to the end on purpose, so a later speaker replaces an earlier one: for
    // speakers 2 and 5, both on gives 5, and only 2 on gives 2.
    for (const std::int32_t speaker : speakers) {
        if (voiceSwitchedOn(*root, speaker)) {
            audible = speaker;
        }
    }
    return audible;
}

} // namespace

bool MenuHistory::isVoiceMuted(const std::string& file)
{
    return audibleSpeaker(file) < 0;
}

float MenuHistory::voiceVolume(const std::string& file)
{
    const std::int32_t speaker = audibleSpeaker(file);
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    // The -1 of a muted voice has to be caught before the cast below, which would turn it into a
    // huge index.
    if (speaker < 0 || root == nullptr) {
        return 0.0f;
    }
    return root->config.charavoicelist[static_cast<std::size_t>(speaker)] * kReplayVolumeScale;
}

bool MenuHistory::playVoice(std::int32_t row)
{
    BacklogManager* backlog = BacklogManager::instance();
    // The range tests come first because page() is only asked for a row below pageCount(); a
    // negative voiceRow marks a page without a replay.
    if (backlog == nullptr || row < 0 || static_cast<std::size_t>(row) >= backlog->pageCount() ||
        backlog->page(static_cast<std::size_t>(row)).voiceRow < 0) {
        return false;
    }
    // Has to precede the two assignments: it switches off the animation of the old replayRow_ and
    // then sets that field to -1.
    stopVoice();
    replayRow_ = row;
    nextVoice_ = 0;
    playNextVoice();
    showVoiceAnim(row, true);
    return true;
}

bool MenuHistory::playNextVoice()
{
    const BacklogManager* backlog = BacklogManager::instance();
    if (backlog == nullptr || replayRow_ < 0 || static_cast<std::size_t>(replayRow_) >= backlog->pageCount()) {
        return false;
    }
    const std::vector<std::string>& voices = backlog->pageEntry(static_cast<std::size_t>(replayRow_)).voices;
    // False here means the row is used up, or had no voices at all.
    if (nextVoice_ >= voices.size()) {
        return false;
    }
    if (voice_ != nullptr) {
        voice_->stopImmediately();
        voice_.reset();
    }
    const std::string& file = voices[nextVoice_];
    voice_ = krkrz::KagSound::library().create(file, krkrz::KagSound::kVoiceCategory);
    if (voice_ == nullptr) {
        // Without a sound the row's further voices are not tried either.
        nextVoice_ = voices.size();
        return false;
    }
    // Set before play, so the voice starts at its own level. A muted voice gets 0.0 but is still
    // played and counted.
    voice_->setVolume(voiceVolume(file), 0.0f);
    voice_->play(0);
    ++nextVoice_;
    return true;
}

void MenuHistory::stopVoice()
{
    if (voice_ == nullptr) {
        krkrz::KagSound::stopAllVoices();
        replayRow_ = -1;
        return;
    }
    // The row number is needed for the animation, so it is cleared last.
    voice_->stopImmediately();
    showVoiceAnim(replayRow_, false);
    voice_.reset();
    replayRow_ = -1;
}

} // namespace mirel::app::menu
