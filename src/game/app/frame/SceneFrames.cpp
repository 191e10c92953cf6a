/*
 * Maps a scene state to the factory that makes its sub-frame. The constructor fills one slot for
 * each state that runsFrame accepts, and both lookup and replacement ask runsFrame first, so a
 * number outside the table never becomes an index. A new scene with a frame therefore needs its
 * case in the switch as well as its slot in the constructor.
 */
#include "game/app/frame/SceneFrames.h"

#include <new>

#include "game/app/frame/SceneState.h"
#include "game/app/frame/debugstory/SubFrameDebugStory.h"
#include "game/app/frame/debugtop/SubFrameDebugTop.h"
#include "game/app/frame/ending/SubFrameEnding.h"
#include "game/app/frame/gallery/SubFrameGallery.h"
#include "game/app/frame/guitest/SubFrameGuiTest.h"
#include "game/app/frame/memory/SubFrameMemory.h"
#include "game/app/frame/minigame/SubFrameJinja.h"
#include "game/app/frame/minigame/SubFrameMinigame.h"
#include "game/app/frame/movietest/SubFrameMovieTest.h"
#include "game/app/frame/soundtest/SubFrameSoundTest.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/title/SubFrameTitle.h"

namespace mirel::app::frame {
namespace {

template <class Child>
FrameBase* make()
{
    // Gives null instead of throwing when memory runs out, so whoever calls a factory has to
    // expect null.
    return new (std::nothrow) Child();
}

// States that only prepare, wait or redirect answer false, such as SCENE_CONTINUE (9), and so do
// numbers like -1 or 19.
bool runsFrame(std::int32_t state)
{
    switch (state) {
    case SCENE_DEBUG_TOP:
    case SCENE_TITLE:
    case SCENE_ENDING:
    case SCENE_MEMORY:
    case SCENE_GALLERY:
    case SCENE_STORY:
    case SCENE_DEBUG_STORY:
    case SCENE_MOVIE_TEST:
    case SCENE_SOUND_TEST:
    case SCENE_SHRINE:
    case SCENE_MINIGAME_A:
    case SCENE_MINIGAME_B:
    case SCENE_GUI_TEST:
        return true;
    default:
        return false;
    }
}

} // namespace

SceneFrames::SceneFrames()
{
    factories_[SCENE_DEBUG_TOP] = &make<debugtop::SubFrameDebugTop>;
    factories_[SCENE_ENDING] = &make<ending::SubFrameEnding>;
    factories_[SCENE_TITLE] = &make<title::SubFrameTitle>;
    factories_[SCENE_MEMORY] = &make<memory::SubFrameMemory>;
    factories_[SCENE_GALLERY] = &make<gallery::SubFrameGallery>;
    factories_[SCENE_STORY] = &make<story::SubFrameStory>;
    factories_[SCENE_DEBUG_STORY] = &make<debugstory::SubFrameDebugStory>;
    factories_[SCENE_MOVIE_TEST] = &make<movietest::SubFrameMovieTest>;
    factories_[SCENE_SOUND_TEST] = &make<soundtest::SubFrameSoundTest>;
    factories_[SCENE_SHRINE] = &make<minigame::SubFrameJinja>;
    // Both minigame states make the same class, and the factory passes nothing that tells them
    // apart.
    factories_[SCENE_MINIGAME_A] = &make<minigame::SubFrameMinigame>;
    factories_[SCENE_MINIGAME_B] = &make<minigame::SubFrameMinigame>;
    factories_[SCENE_GUI_TEST] = &make<guitest::SubFrameGuiTest>;
}

const FrameBase::ChildFactory* SceneFrames::factory(std::int32_t state) const
{
    if (!runsFrame(state)) {
        return nullptr;
    }
    // Points into this object's own table, so it is valid only while the object lives, and a later
    // setFactory for the same state changes what it leads to.
    return &factories_[static_cast<std::size_t>(state)];
}

// A state that runs no frame is ignored without notice.
void SceneFrames::setFactory(std::int32_t state, FrameBase::ChildFactory make)
{
    if (runsFrame(state)) {
        factories_[static_cast<std::size_t>(state)] = std::move(make);
    }
}

} // namespace mirel::app::frame
