// The slideshow's part of a menu object: one picture at a time loaded into
// the layout under its base name, with its title and message, and the slide
// phases played on the "base" nodes.
#include "dravel/fw/menu/MenuObject.h"
#include "fw/menu/Slideshow.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::fw::menu {
namespace {

void setSlideTexts(tvn::gui::GuiMenu& layout, const char* name, const std::string& text)
{
    layout.forEachText(orlet::OlQID(name), [&text](tvn::gui::IGuiTextNode* node) { node->setText(text); });
}

void playOnBase(tvn::gui::GuiMenu& layout, const char* label)
{
    layout.forEachNode(orlet::OlQID("base"),
                       [label](tvn::gui::IGuiNode* node) { node->playAnimation(orlet::OlQID(label)); });
}

} // namespace

// Unloads by the name in slideTexture and leaves that name in place. The test for an empty name
// covers the first slide, when nothing has been loaded.
void MenuObject::releaseSlide()
{
    if (layout != nullptr && slideTexture.c_str()[0] != '\0') {
        layout->unloadImageAsset(slideTexture);
    }
}

void MenuObject::showSlide()
{
    // Also stops an empty show, where slideOrder has no entry to read.
    if (slidePosition >= slideCount()) {
        return;
    }
    // slides is a flat list with three strings per slide: path, title and message. Order value 2
    // gives entries 6, 7 and 8.
    const auto first = static_cast<std::size_t>(slideOrder[static_cast<std::size_t>(slidePosition)]) * 3;
    const std::string& path = slides[first];
    // Must come before slideTexture is overwritten, since it unloads the old picture by that name.
    releaseSlide();
    slideTexture = orlet::OlQID(slideshow::baseName(path).c_str());
    // A refused path loads no picture, but the title and message below still change.
    if (slideshow::pictureAllowed(path)) {
        layout->setImageAsset(slideTexture, path.c_str(), false, false);
        layout->loadImageAsset(slideTexture);
        layout->forEachImage(orlet::OlQID(),
                             [this](tvn::gui::IGuiImageNode* image) { image->changeImageAsset(slideTexture); });
    } else {
        orlet::OlLogger::warn("slideshow: picture path refused\n");
    }
    setSlideTexts(*layout, "title", slides[first + 1]);
    setSlideTexts(*layout, "message", slides[first + 2]);
}

void MenuObject::stepSlideshow()
{
    // stepPhase compares and resets phaseTime but never advances it; the elapsed time has to be
    // added outside this call. After NextSlide the phase is 0, so the following call plays
    // "com_in" on the new slide.
    switch (slideshow::stepPhase(slidePhase, phaseTime, showSeconds, moveSeconds)) {
    case slideshow::Step::MoveIn:
        playOnBase(*layout, "com_in");
        break;
    case slideshow::Step::MoveOut:
        playOnBase(*layout, "com_out");
        break;
    case slideshow::Step::NextSlide:
        // Wraps to the start: with three slides, position 2 goes to 0. slideOrder isn't shuffled
        // again here, so each round repeats the same order.
        slidePosition = slidePosition + 1 >= slideCount() ? 0 : slidePosition + 1;
        showSlide();
        break;
    case slideshow::Step::None:
        break;
    }
}

} // namespace dravel::fw::menu
