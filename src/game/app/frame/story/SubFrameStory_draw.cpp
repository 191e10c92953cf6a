// The story frame's two draw passes. The scene is drawn only on frames in
// which the scenario advanced (drawEnabled), into the targets the story
// overlay's views show.
#include "game/app/frame/story/StoryViewDraw.h"
#include "game/app/frame/story/SubFrameStory.h"

namespace mirel::app::frame::story {

void SubFrameStory::onDraw()
{
    if (drawEnabled_) {
        drawKagIntoStoryViews(menuStory_);
    }
}

void SubFrameStory::onDrawBack()
{
    if (flowchartShown_) {
        menuFlowchart_.updateFocusCursor();
    }
}

} // namespace mirel::app::frame::story
