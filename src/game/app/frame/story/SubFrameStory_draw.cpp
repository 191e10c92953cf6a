// The story frame's two draw passes. The scene is drawn only on frames in
// which the scenario advanced (drawEnabled), into the targets the story
// overlay's views show.
#include "game/app/frame/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/krkrz/KagDebugStandIn.h"
#include "game/app/krkrz/KagDraw.h"

namespace mirel::app::frame::story {

void SubFrameStory::onDraw()
{
    if (!drawEnabled_) {
        return;
    }
    krkrz::Kag::setWindowDrawSuppressed(rootvalues::messageWindowVisible() == 0);
    krkrz::Kag::DrawGameLayer();
    krkrz::Kag::DrawTextLayer();
    const menu::MenuStory::ViewRect& image = menuStory_.getImageViewRect();
    if (image.width != 0 && image.height != 0) {
        menuStory_.setImageViewTexture(krkrz::Kag::getExtraBufferTextureInfo2().texture);
    }
    const menu::MenuStory::ViewRect& font = menuStory_.getFontViewPosition();
    if (font.width != 0 && font.height != 0) {
        menuStory_.setFontViewTexture(krkrz::Kag::getScreenTextureInfo().texture);
    }
    if (debug::TimelineRecorder::hasFrameCallback()) {
        debug::TimelineRecorder::runFrameCallback();
    }
}

void SubFrameStory::onDrawBack()
{
    if (flowchartShown_) {
        menuFlowchart_.scrollToCurrentScene();
    }
}

} // namespace mirel::app::frame::story
