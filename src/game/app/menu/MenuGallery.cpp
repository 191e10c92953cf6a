/*
 * Runs the gallery's column of buttons, from layout to the decision the host acts on. onLoaded
 * records the buttons' original positions, and onSetup packs the unlocked buttons into them, so
 * loading has to come first. A click then travels through onButtonSignal into selectflags_,
 * decided_ and selectnode_, which the host reads and clears. The same flag word also takes a
 * cursor bit from the buttons' animations. Input is off from set-up until the title's opening
 * animation ends, and off again once a page is decided.
 */
#include "game/app/menu/MenuGallery.h"

#include <iterator>

#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/GalleryProgress.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"

namespace mirel::app::menu {
namespace {

using gallery::kGalleryButtons;
using tvn::gui::GuiNode;

constexpr const char* kGalleryLocalizedTextures[] = {
    "menu_Picture_1", "menu_Picture_2", "menu_Picture_3", "menu_movie_1",   "menu_movie_2",   "menu_movie_3",
    "menu_music_1",   "menu_music_2",   "menu_music_3",   "menu_flow_1",    "menu_flow_2",    "menu_flow_3",
    "menu_talvek_1",  "menu_talvek_2",  "menu_talvek_3",  "menu_wep_1",     "menu_wep_2",     "menu_wep_3",
    "menu_edlist_1",  "menu_edlist_2",  "menu_edlist_3",  "menu_Library_1", "menu_Library_2", "menu_Library_3",
};
// Node names are kept to the GUI's 31 characters.
constexpr std::size_t kMaxNodeName = 31;

GuiNode* galleryNode(GuiNode& root, const char* name)
{
    return view::layoutnodes::findBelow(root, orlet::OlQID(name));
}

// Compares by name, and a null node is simply not a button.
bool isGalleryButton(const GuiNode* node)
{
    for (const gallery::GalleryButton& button : kGalleryButtons) {
        if (node != nullptr && node->getName() == orlet::OlQID(button.node)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The layout's nodes hold this object as their behavior, so it must be taken off before it goes.
// After onTerm this does nothing, because behaviorsOn_ is already false.
MenuGallery::~MenuGallery()
{
    setBehaviors(false);
}

GuiNode* MenuGallery::menuRoot() const
{
    return findChild("menu_root");
}

void MenuGallery::showMarkers(GuiNode* under, const char* marker, bool shown)
{
    if (under != nullptr) {
        MenuApi::setVisible(under, marker, shown);
    }
}

// The flag keeps registration balanced: a repeated call with the same value changes nothing, so no
// behavior is added twice.
void MenuGallery::setBehaviors(bool on)
{
    if (on == behaviorsOn_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setButtonAndAnimationBehavior(layout(), this, this, on);
    behaviorsOn_ = on;
}

void MenuGallery::onLoaded()
{
    hideFocus();
    // Loading again would otherwise append a second set of positions behind the first.
    menuposlist_.clear();
    GuiNode* root = menuRoot();
    if (root == nullptr) {
        return;
    }
    for (const gallery::GalleryButton& entry : kGalleryButtons) {
        if (GuiNode* button = galleryNode(*root, entry.node)) {
            menuposlist_.emplace_back(button->getPosition()[0], button->getPosition()[1]);
        }
    }
}

void MenuGallery::onSetup()
{
    // The gallery's music starts from its beginning at every set-up.
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    sound.stopMenuBgm(false);
    sound.playMenuBgm(MenuSoundPlayer::kMenuBgmExtra);
    setBehaviors(true);
    if (GuiNode* root = menuRoot()) {
        if (static_cast<std::int32_t>(kGalleryButtons.size()) != static_cast<std::int32_t>(menuposlist_.size())) {
            // Reports a layout whose buttons do not match the table, then carries on;
            // layOutButtons copes with fewer slots.
            debug::DebugAssert::assertFailed(__FILE__, __LINE__, "num == (int)menuposlist_.size()");
        }
        layOutButtons(*root);
        showMarkers(root, "select", false);
        showMarkers(root, "focus", false);
    }
    attachView();
    closeRequest = false;
    selectflags_ = 0;
    guardTime = 0.0f;
    selectnode_ = nullptr;
    decided_ = false;
    // Nothing can be decided before the opening animation of the title.
    setInputEnabled(false);
}

// Closes the gaps left by locked buttons. Only an unlocked button uses up a slot, and only y
// changes. With slots at 100, 160, 220 and 280 and the third button locked, the fourth moves up to
// 220.
void MenuGallery::layOutButtons(GuiNode& root)
{
    const gamedata::zym::GameDataSystem* progress = gallery::systemProgress();
    std::size_t slot = 0;
    for (std::size_t i = 0; i < kGalleryButtons.size(); ++i) {
        GuiNode* button = galleryNode(root, kGalleryButtons[i].node);
        if (button == nullptr) {
            continue;
        }
        button->playAnimation(orlet::OlQID("off"));
        // A layout short of buttons has fewer slots; the rest keep their place.
        if (slot < menuposlist_.size()) {
            button->setPosition(button->getPosition()[0], menuposlist_[slot].second);
        }
        if (gallery::isGalleryButtonUnlocked(i, progress)) {
            button->show(true);
            ++slot;
        } else {
            button->hide(true);
        }
    }
}

void MenuGallery::attachView()
{
    const bool found = view_.attach("gallery", [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) {
        onFocusChanged(previous, next);
    });
    if (!found) {
        return;
    }
    // Set before the focus call so that placing the first focus makes no sound.
    mutefocussound_ = true;
    auto* product = gamedata::zym::GameDataRoot::instance();
    // A return code of 0 or more was left by the ending list, so the cursor goes back to that
    // button instead of the first one.
    const bool backFromEnding = product != nullptr && gamedata::flowdata::returnFocus(*product) >= 0;
    GuiNode* root = menuRoot();
    GuiNode* first = root != nullptr ? galleryNode(*root, backFromEnding ? "btn_ending" : "btn_picture") : nullptr;
    view_.focus(first);
    // The set-up hid every mark, and a focus the view holds already moves
    // none: the cursor is shown here.
    showMarkers(first, "focus", true);
}

// Takes off the behaviors and the view's handlers, both of which point to this object, and then
// resets the state the host reads.
void MenuGallery::onTerm()
{
    setBehaviors(false);
    view_.detach();
    closeRequest = false;
    selectflags_ = 0;
    guardTime = 0.0f;
    selectnode_ = nullptr;
    decided_ = false;
    mutefocussound_ = false;
}

void MenuGallery::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kGalleryLocalizedTextures,
                          static_cast<std::int32_t>(std::size(kGalleryLocalizedTextures)));
}

void MenuGallery::setInputEnabled(bool enabled)
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

void MenuGallery::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                  std::int32_t)
{
    onButtonSignal(button != nullptr ? button->getNode() : nullptr, param);
}

// Turns a button's signal into the request the host reads. Going back raises closeRequest alone; a
// signal that matches no button leaves the flags at 0 and changes nothing else.
void MenuGallery::onButtonSignal(GuiNode* button, const orlet::OlQID& signal)
{
    // Also drops a cursor bit still waiting, so after a decision the word holds the page's flag by
    // itself.
    selectflags_ = 0;
    if (signal == orlet::OlQID("to_back")) {
        closeRequest = true;
        return;
    }
    for (const gallery::GalleryButton& entry : kGalleryButtons) {
        if (signal == orlet::OlQID(entry.signal)) {
            selectflags_ = entry.flag;
        }
    }
    if (selectflags_ == 0) {
        return;
    }
    MenuSoundPlayer::instance().playSe(uisound::kDecide);
    hideFocus();
    mutefocussound_ = true;
    // Clears the marks on all buttons first, so that just the decided one carries it afterwards.
    showMarkers(menuRoot(), "select", false);
    setInputEnabled(false);
    decided_ = true;
    // The decided button keeps its marker while its sub-gallery is open.
    selectnode_ = button;
    showMarkers(button, "select", true);
}

void MenuGallery::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* named = dynamic_cast<GuiNode*>(node);
    if (named == nullptr) {
        return;
    }
    if (label == orlet::OlQID("in_start") && named->getName() == orlet::OlQID("menu_title")) {
        // The counterpart of the switch-off at the end of onSetup; without this animation's end
        // the page takes no input.
        setInputEnabled(true);
    } else if (label == orlet::OlQID("on_start") && isGalleryButton(named)) {
        // Added with OR so that a page flag already set survives.
        selectflags_ |= kGalleryRequestCursor;
    }
}

void MenuGallery::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    // The cursor bit does not count as a decision: 0x1 masks to 0 and lets the sound play, while
    // 0x5 leaves 0x4 and keeps it silent.
    const bool pageDecided = (selectflags_ & ~std::uint32_t{kGalleryRequestCursor}) != 0;
    if (!mutefocussound_ && !pageDecided && previous != nullptr && next != nullptr && previous != next) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    // The mute covers a single focus change, whether or not that change would have made a sound.
    mutefocussound_ = false;
}

// A null selectnode_ is fine here, since showMarkers skips it.
void MenuGallery::clearSelect()
{
    showMarkers(selectnode_, "select", false);
    selectnode_ = nullptr;
}

void MenuGallery::focusButton(const std::string& name)
{
    GuiNode* root = menuRoot();
    if (!view_.attached() || root == nullptr) {
        return;
    }
    showMarkers(root, "focus", false);
    showMarkers(root, "select", false);
    // The prefix counts towards the limit, so a name longer than 27 characters is cut to match the
    // node's shortened name.
    const std::string node = ("btn_" + name).substr(0, kMaxNodeName);
    if (GuiNode* button = galleryNode(*root, node.c_str())) {
        view_.focus(button);
        showMarkers(button, "focus", true);
        showMarkers(button, "select", true);
        // Recorded as if the button had been clicked, so clearSelect can take the marker off
        // later.
        selectnode_ = button;
    }
}

} // namespace mirel::app::menu
