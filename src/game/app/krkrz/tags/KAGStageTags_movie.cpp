// Full-screen movies inside the story: "playmovie" silences the sounds,
// locks the input, clears the stage, opens the movie, hides the text and
// fades to black, then the "wv" it inserts behind itself plays the movie
// once the black is in, waits for its end and restores the stage. The three
// opening movies play only once. "cm" clears the message text.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/debug/DebugStoryBot.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerHelpers.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/tags/KagTagTables.h"
#include "game/app/krkrz/module/KagRecorder.h"
#include "game/app/media/MediaManager.h"
#include "game/app/util/TimerList.h"

namespace mirel::app::krkrz {
namespace {

// Bit n of the system data's movie bits: opening movie n + 1 was shown.
constexpr std::array<std::string_view, 3> kOpeningMovies{"op01", "op02", "op03"};
constexpr std::string_view kExitingMovie = "op01";
constexpr std::int32_t kImageCategory = 1;
constexpr std::int32_t kBaseCategory = 0;
constexpr float kInputBackSeconds = 1.5f;
constexpr std::int32_t kOpaque = 255;

enum MovieWait : std::int32_t { kMovieWaitForBlack = 0, kMovieStart = 1, kMoviePlaying = 2, kMovieEnd = 3 };

std::int32_t openingMovieBit(std::string_view name)
{
    for (std::size_t bit = 0; bit < kOpeningMovies.size(); ++bit) {
        if (kOpeningMovies[bit] == name) {
            return static_cast<std::int32_t>(bit);
        }
    }
    return -1;
}

// True when `name` is an opening movie that was shown already; otherwise
// the system data remembers it as shown now. Any other name fails the
// system data's assertion and is not recorded.
bool openingMovieShownBefore(KagHost& host, std::string_view name)
{
    const std::int32_t bit = openingMovieBit(name);
    if (bit < 0) {
        debug::DebugAssert::assertFailed("GameDataSystem.cpp", __LINE__, "false");
        return false;
    }
    gamedata::cmn::GameDataRoot* root = host.commonData();
    if (root == nullptr) {
        return false;
    }
    const std::int32_t mask = 1 << bit;
    if ((root->system.movieopen & mask) != 0) {
        return true;
    }
    root->system.movieopen |= mask;
    return false;
}

void clearStagePages()
{
    for (const std::int32_t category : {kImageCategory, kBaseCategory}) {
        Kag::clearLayersOfKind(category, kForePage);
        Kag::clearLayersOfKind(category, kBackPage);
    }
}

// The input, the story frame's lock and the play modes come back a moment
// after the movie, so that a click meant for the movie does not reach the
// story. They go back to the host playing by then.
void giveInputBackLater()
{
    util::TimerList* timers = util::TimerList::instance();
    if (timers == nullptr) {
        return;
    }
    timers->add(std::make_shared<util::TimerObject>(kInputBackSeconds, [] {
        KagHost& host = KagHost::current();
        host.storyState().lockMask = 0;
        host.setInputLocked(false);
        host.enablePlayModes();
    }));
}

} // namespace

int KagScenario::tag_playmovie(KagExecContext* context, ScenarioData* data, int elapsed)
{
    KagSound::stopAllVoices();
    KagSound::stopAllBgm();
    KagSound::stopAllLoopSe();
    KAGAttributeMap& attributes = data->mutableAttributes();
    const char* storage = findAttribute(attributes, "storage");
    const std::string name = storage != nullptr ? removeFileExtension(storage) : std::string();
    KagHost& host = hostOf(context);
    if (storage != nullptr && openingMovieShownBefore(host, name)) {
        return 1;
    }
    const std::string path = name + ".ogv";

    const auto* bot = debug::DebugStoryBot::running();
    if ((bot != nullptr && bot->skipMovie()) || KagRecorder::installed().isRecording()) {
        Kag::clearLayersOfKind(kImageCategory, kForePage);
        Kag::clearLayersOfKind(kBaseCategory, kForePage);
        return 1;
    }

    host.storyState().lockMask = -1;
    host.setInputLocked(true);
    host.disablePlayModes();
    clearStagePages();
    if (media::MediaManager* player = host.movies()) {
        player->openMovie(path, media::MovieOpenOptions{.engineSide = true});
    }
    movieopened_ = 1;
    if (context != nullptr && context->host != nullptr) {
        KAGAttributeMap wait;
        if (name == kExitingMovie) {
            wait.insert_or_assign("exit", "yes");
        }
        context->insertCommand(std::next(context->host->cursor()), ScenarioData("wv", std::move(wait)));
    }
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        savedtextvisible_ = text->isVisible() ? 1 : 0;
        text->setVisible(false);
    }
    moviewaitstate_ = kMovieWaitForBlack;
    // The fade's own commands go in behind this one, before "wv".
    attributes.insert_or_assign("file", "black");
    attributes.insert_or_assign("time", "33");
    tag_fadein(context, data, elapsed);
    return 1;
}

int KagScenario::tag_wv(KagExecContext* context, ScenarioData* data, int)
{
    KagHost& host = hostOf(context);
    switch (moviewaitstate_) {
    case kMovieWaitForBlack:
        if (Kag::crossfadeStart() == 0) {
            moviewaitstate_ = kMovieStart;
        }
        return 0;
    case kMovieStart:
        if (media::MediaManager* player = host.movies()) {
            player->playMovie();
        }
        movieshown_ = 1;
        moviewaitstate_ = kMoviePlaying;
        return 0;
    case kMoviePlaying:
        // One frame's grace for the movie to start.
        if (movieopened_ != 0) {
            movieopened_ = 0;
        } else if (media::MediaManager* player = host.movies(); player == nullptr || !player->isMoviePlaying()) {
            moviewaitstate_ = kMovieEnd;
        }
        return 0;
    case kMovieEnd:
        break;
    default:
        return 0;
    }

    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        text->setVisible(savedtextvisible_ != 0);
    }
    if (media::MediaManager* player = host.movies()) {
        player->stopMovie();
        player->closeMovie();
    }
    movieshown_ = 0;
    for (const std::shared_ptr<KAGLayer>& layer : stageOf(context).stateManager()->layerSet()->layers()) {
        layer->setOpacity(kOpaque);
    }
    moviewaitstate_ = kMovieWaitForBlack;
    if (findAttribute(data->attributes(), "exit") != nullptr) {
        host.setInputLocked(false);
        host.requestMovieExit();
        return 1;
    }
    giveInputBackLater();
    return 1;
}

int KagScenario::tag_cm(KagExecContext*, ScenarioData*, int)
{
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        text->clearGlyphs();
    }
    return 1;
}

KagTagFamily stageMovieTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"cm", nullptr, &KagScenario::tag_cm, nullptr, KagCommandType::cm},
        {"playmovie", nullptr, &KagScenario::tag_playmovie, nullptr, KagCommandType::none},
        {"wv", nullptr, &KagScenario::tag_wv, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
