// The story frame's two draw passes. The scene is drawn only on frames in
// which the scenario advanced (drawEnabled), into the targets the story
// overlay's views show. The GUI library draws on the same context before
// and after them: its state is unknown to the renderer's record.
#include "game/app/frame/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/krkrz/module/KagDraw.h"

namespace mirel::app::frame::story {

void SubFrameStory::onDraw()
{
    if (!drawEnabled_) {
        return;
    }
    krkrz::Kag::setWindowDrawSuppressed(rootvalues::messageWindowVisible() == 0);
    krkrz::GlBackend& gl = krkrz::GlBackend::current();
    gl.markStateUnknown(); // from the GUI
    krkrz::Kag::DrawGameLayer();
    krkrz::Kag::DrawTextLayer();
    gl.markStateUnknown(); // to the GUI
    const krkrz::Kag::TargetTextureInfo game = krkrz::Kag::getExtraBufferTextureInfo2();
    if (game.texture != 0) {
        menuStory_.setImageViewTexture(game.texture, game.imageWidth, game.imageHeight, game.storageWidth,
                                       game.storageHeight);
    }
    const krkrz::Kag::TargetTextureInfo text = krkrz::Kag::getScreenTextureInfo();
    if (text.texture != 0) {
        menuStory_.setFontViewTexture(text.texture, text.imageWidth, text.imageHeight, text.storageWidth,
                                      text.storageHeight);
    }
    tool::TimelineRecorder::getInstance()->runPendingCallback();
}

void SubFrameStory::onDrawBack()
{
    if (flowchartShown_) {
        menuFlowchart_.updateFocusCursor();
    }
}

} // namespace mirel::app::frame::story
