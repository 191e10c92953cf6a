#pragma once
// The tags room: one file per tag family with its handlers and its table,
// and the rules the handlers share. A handler reaches the stage and the
// story frame through its execution context (the stage, the host), never by
// climbing into the frames.
//
// The tag families' tables: one record per tag name, in the file of the
// family whose handlers it runs. The tag registry builds its maps from them
// once, and the KAG service its command-type map (KAGTagRegistry.cpp), both
// through `kagTagFamilies` (KagTagTables.cpp); a new tag is a record in its
// family's table and nothing else.
#include "game/app/krkrz/compile/KagTagRecord.h"

namespace mirel::app::krkrz {

KagTagFamily stageBackgroundTags(); // KAGStageTags_background.cpp
KagTagFamily stageButtonsTags();    // KAGStageTags_buttons.cpp
KagTagFamily stageColourTags();     // KAGStageTags_colour.cpp
KagTagFamily stageDashTags();       // KAGStageTags_dash.cpp
KagTagFamily stageDateTitleTags();  // KAGStageTags_dateTitle.cpp
KagTagFamily stageDisplayTags();    // KAGStageTags_display.cpp
KagTagFamily stageEffectsTags();    // KAGStageTags_effects.cpp
KagTagFamily stageFlashTags();      // KAGStageTags_flash.cpp
KagTagFamily stageHazeTags();       // KAGStageTags_haze.cpp
KagTagFamily stageImageTags();      // KAGStageTags_image.cpp
KagTagFamily stageLayersTags();     // KAGStageTags_layers.cpp
KagTagFamily stageMovieTags();      // KAGStageTags_movie.cpp
KagTagFamily stagePresetsTags();    // KAGStageTags_presets.cpp
KagTagFamily stageSplineTags();     // KAGStageTags_spline.cpp
KagTagFamily storyCharaTags();      // KAGStoryTags_chara.cpp
KagTagFamily storyCornerTags();     // KAGStoryTags_corner.cpp
KagTagFamily storyEffectsTags();    // KAGStoryTags_effects.cpp
KagTagFamily storyFlagsTags();      // KAGStoryTags_flags.cpp
KagTagFamily storyFlagsOtherTags(); // KAGStoryTags_flagsOther.cpp
KagTagFamily storyFlowTags();       // KAGStoryTags_flow.cpp
KagTagFamily storyGlyphsTags();     // KAGStoryTags_glyphs.cpp
KagTagFamily storyInterludeTags();  // KAGStoryTags_interlude.cpp
KagTagFamily storyLayerSetTags();   // KAGStoryTags_layerSet.cpp
KagTagFamily storyModesTags();      // KAGStoryTags_modes.cpp
KagTagFamily storyMoversTags();     // KAGStoryTags_movers.cpp
KagTagFamily storyMusicTags();      // KAGStoryTags_music.cpp
KagTagFamily storyPageTags();       // KAGStoryTags_page.cpp
KagTagFamily storyPetalTags();      // KAGStoryTags_petal.cpp
KagTagFamily storyQuakeTags();      // KAGStoryTags_quake.cpp
KagTagFamily storyRepTags();        // KAGStoryTags_rep.cpp
KagTagFamily storySeTags();         // KAGStoryTags_se.cpp
KagTagFamily storySlidesTags();     // KAGStoryTags_slides.cpp
KagTagFamily storyStaffrollTags();  // KAGStoryTags_staffroll.cpp
KagTagFamily storyStyleTags();      // KAGStoryTags_style.cpp
KagTagFamily storyTalkTags();       // KAGStoryTags_talk.cpp
KagTagFamily storyTextTags();       // KAGStoryTags_text.cpp
KagTagFamily storyTransitionTags(); // KAGStoryTags_transition.cpp
KagTagFamily storyVoiceTags();      // KAGStoryTags_voice.cpp
KagTagFamily storyWaveTags();       // KAGStoryTags_wave.cpp
KagTagFamily noOpTags();            // KAGNoOpTags.cpp
KagTagFamily shrineTags();          // KAGShrineTags.cpp

} // namespace mirel::app::krkrz
