#pragma once
// The root frame's scenes: one sub-frame at a time, the next scene chosen by
// the sub-frame's exit code and the game data (MainFrame_scenes.cpp).
#include <cstdint>

namespace mirel::app::frame {

enum SceneState : std::int32_t {
    SCENE_BOOT = 0,
    SCENE_DEBUG_TOP = 1,
    SCENE_DEBUG_STORY_ALIAS = 2,
    SCENE_TITLE_PREPARE = 3,
    SCENE_TITLE = 4,
    SCENE_ENDING = 5,
    SCENE_MEMORY = 6,
    SCENE_GALLERY = 7,
    SCENE_STORY = 8,
    SCENE_CONTINUE = 9,
    SCENE_DEBUG_STORY = 10,
    SCENE_MOVIE_TEST = 11,
    SCENE_SOUND_TEST = 12,
    SCENE_SHRINE = 13,
    SCENE_MINIGAME_A = 14,
    SCENE_MINIGAME_B = 15,
    SCENE_GUI_TEST = 16,
    SCENE_WAIT_SAVE = 17,
    SCENE_QUIT = 18,
};

} // namespace mirel::app::frame
