// The list of the tag families, in registration order.
#include <array>

#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {

std::span<const KagTagFamily> kagTagFamilies()
{
    // The size is written out, so a new family needs both its entry here and a higher count; one
    // entry too many for the size does not compile.
    static const std::array<KagTagFamily, 41> families{
        stageBackgroundTags(), stageButtonsTags(),    stageColourTags(),    stageDashTags(),       stageDateTitleTags(),
        stageDisplayTags(),    stageEffectsTags(),    stageFlashTags(),     stageHazeTags(),       stageImageTags(),
        stageLayersTags(),     stageMovieTags(),      stagePresetsTags(),   stageSplineTags(),     storyCharaTags(),
        storyCornerTags(),     storyEffectsTags(),    storyFlagsTags(),     storyFlagsOtherTags(), storyFlowTags(),
        storyGlyphsTags(),     storyInterludeTags(),  storyLayerSetTags(),  storyModesTags(),      storyMoversTags(),
        storyMusicTags(),      storyPageTags(),       storyPetalTags(),     storyQuakeTags(),      storyRepTags(),
        storySeTags(),         storySlidesTags(),     storyStaffrollTags(), storyStyleTags(),      storyTalkTags(),
        storyTextTags(),       storyTransitionTags(), storyVoiceTags(),     storyWaveTags(),       noOpTags(),
        shrineTags(),
    };
    // The span points into the static array, which is built on the first call and lives until the
    // program ends, so callers may keep it. Later calls return the same records.
    return families;
}

} // namespace mirel::app::krkrz
