/*
 * Draws the scenario's game and text layers, then hands the resulting textures to the story
 * overlay. The window flag must be set before the passes that use it, and the recorder's callback
 * comes last, once both views have been updated.
 */
#include "game/app/frame/story/StoryViewDraw.h"

#include "game/app/story/StoryRootValues.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/menu/MenuStory.h"
#include "game/app/tool/TimelineRecorder.h"

namespace mirel::app::frame::story {

void drawKagIntoStoryViews(menu::MenuStory& overlay)
{
    krkrz::Kag::setWindowDrawSuppressed(app::story::rootvalues::messageWindowVisible() == 0);
    krkrz::GlBackend& gl = krkrz::GlBackend::current();
    gl.markStateUnknown(); // from the GUI
    // The renderer's state record is dropped on both sides of these passes, because neither it nor
    // the GUI sees the other's changes to the shared context.
    krkrz::Kag::DrawGameLayer();
    krkrz::Kag::DrawTextLayer();
    gl.markStateUnknown(); // to the GUI
    const krkrz::Kag::TargetTextureInfo game = krkrz::Kag::getExtraBufferTextureInfo2();
    // Without a texture the overlay isn't called, so texture 0 never reaches its views.
    if (game.texture != 0) {
        overlay.setImageViewTexture(game.texture, game.imageWidth, game.imageHeight, game.storageWidth,
                                    game.storageHeight);
    }
    const krkrz::Kag::TargetTextureInfo text = krkrz::Kag::getScreenTextureInfo();
    if (text.texture != 0) {
        overlay.setFontViewTexture(text.texture, text.imageWidth, text.imageHeight, text.storageWidth,
                                   text.storageHeight);
    }
    tool::TimelineRecorder::getInstance()->runPendingCallback();
}

} // namespace mirel::app::frame::story
