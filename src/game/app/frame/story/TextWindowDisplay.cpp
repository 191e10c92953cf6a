/*
 * Works through the KAG module's static functions alone and checks each layer separately, so a
 * missing text layer does not keep the window picture from being made visible.
 */
#include "game/app/frame/story/TextWindowDisplay.h"

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagPlay.h"

namespace mirel::app::frame::story {

void resetTextWindowDisplay()
{
    krkrz::Kag::setWindowDrawSuppressed(false);
    if (const auto layer = krkrz::Kag::textLayer()) {
        layer->revealStyle().displayScale = 1.0f;
    }
    if (const auto window = krkrz::Kag::windowImageLayer()) {
        window->setVisible(true);
    }
}

} // namespace mirel::app::frame::story
