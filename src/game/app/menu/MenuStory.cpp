/*
 * Finds the story layout's nodes by name and changes them on request: the status icons, the
 * picture and text views, the hint and debug texts, and the hover flags. onSetup() has to run
 * first, since it registers the button callbacks and fills the icon pointers that showStatusIcon()
 * later picks from. Showing an icon with auto-hide starts a clock, which updateStatusIcon()
 * advances until it hides the icon again. Whether the text view shows its texture depends on two
 * flags in the shared game data root, one of which onSetup() can raise.
 */
#include "game/app/menu/MenuStory.h"

#include <cmath>
#include <cstdio>

#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

namespace nodes = view::layoutnodes;
using tvn::gui::GuiNode;

const orlet::OlQID kImageViewTag("image_view");
const orlet::OlQID kFontViewTag("font_view");
const orlet::OlQID kIconShowLabel("in_start");
const orlet::OlQID kIconHideLabel("out_start");
const orlet::OlQID kUnderButton("btn_under");
const orlet::OlQID kTopButton("btn_top");
const orlet::OlQID kStoryInput("input_story");

// The first text node of `node`'s subtree, itself included.
tvn::gui::IGuiTextNode* firstText(GuiNode& node)
{
    if (tvn::gui::IGuiTextNode* text = node.asTextFace()) {
        return text;
    }
    // The search goes depth first: a text nested inside the first child is found before a text
    // that is itself the second child.
    for (GuiNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (tvn::gui::IGuiTextNode* text = firstText(*child)) {
            return text;
        }
    }
    return nullptr;
}

// The node's animation, or at once when the layout gives it none.
void playOrSet(GuiNode& node, const orlet::OlQID& label, bool shown)
{
    if (shown) {
        node.show(true);
        node.playAnimation(label);
    } else if (!node.playAnimation(label)) {
        node.hide(true);
    }
}

gamedata::cmn::GameDataRoot* commonRoot()
{
    return gamedata::cmn::GameDataRoot::instance();
}

} // namespace

MenuStory::~MenuStory()
{
    if (layout() != nullptr) {
        // Uses the same id as onSetup(), so the registration made there is taken back and the
        // layout does not go on calling a destroyed menu.
        layout()->removeButtonBehavior(this, orlet::OlQID());
    }
}

void MenuStory::onSetup()
{
    const MenuSoundPlayer::ScopedSeMute mute;
    const services::GameFrameServices* game = services::GameFrameServices::installed();
    gamedata::cmn::GameDataRoot* root = commonRoot();
    // Portrait and square screens pass: 1080 by 1920 raises the flag, while 1920 by 1080 leaves it
    // as it was and does not clear it. setFontViewTexture() reads the same flag.
    if (game != nullptr && root != nullptr && game->width() <= game->height()) {
        gamedata::flowdata::storyTextShown(*root) = 1;
    }
    layout()->addButtonBehavior(this, orlet::OlQID());
    setNodesVisible("menu_title", true);
    GuiNode* group = findChild("grp_control");
    // Emptied before the lookup, so a set that is not found now cannot keep a pointer from an
    // earlier set-up.
    iconSets_ = {};
    // Only an absent group turns the icon operations off. A single absent set leaves a null slot,
    // which showStatusIcon() skips.
    iconsMissing_ = group == nullptr;
    if (iconsMissing_) {
        MIREL_LOG_ERROR("control icon node not found");
    } else {
        for (std::size_t i = 0; i < iconSets_.size(); ++i) {
            char name[8];
            // Node names count from 1 and slots from 0: slot 0 is "set1" and slot 5 is "set6",
            // five bytes with the terminator.
            std::snprintf(name, sizeof name, "set%zu", i + 1);
            GuiNode* set = nodes::findBelow(*group, orlet::OlQID(name));
            MIREL_ASSERT(set != nullptr);
            if (set == nullptr) {
                continue;
            }
            iconSets_[i] = set;
            tvn::gui::IGuiTextNode* text = firstText(*set);
            MIREL_ASSERT(text != nullptr);
            if (text != nullptr) {
                char key[16];
                // Slot 0 takes the key "m_atspd_4" and slot 5 takes "m_atspd_9", ten bytes with
                // the terminator.
                std::snprintf(key, sizeof key, "m_atspd_%zu", i + 4);
                const auto row = gamedata::GameDataUtil::findUistring(key);
                // A key without a text row is shown as it is, so the label is not left with the
                // layout's own text.
                text->setText(row != nullptr ? row->string() : key);
            }
            set->hide(true);
        }
    }
    setNodesVisible("control", false);
    resetIconState();
}

// Brings the state in line with a hidden icon. With autoHide_ off the clock in updateStatusIcon()
// stands still, and with kNoIcon a further hideStatusIcon() returns before it can replay the out
// animation.
void MenuStory::resetIconState()
{
    iconKind_ = kNoIcon;
    autoHide_ = false;
    autoHideSeconds_ = 0.0f;
    autoHideElapsed_ = 0.0f;
}

// The state is reset as soon as the out animation has been started, so statusIcon() can already
// report kNoIcon while the icon is still moving out. Both callers make sure beforehand that there
// is a layout.
void MenuStory::hideControl()
{
    nodes::forEachNamed(layout(), orlet::OlQID("control"),
                        [](GuiNode& node) { playOrSet(node, kIconHideLabel, false); });
    resetIconState();
}

void MenuStory::showStatusIcon(std::int32_t kind, bool autoHide, float seconds)
{
    if (layout() == nullptr || iconsMissing_ || kind < 0 || kind > kLastIcon) {
        return;
    }
    iconKind_ = kind;
    // Goes through all the slots, so the icon shown before is hidden in the same pass: kind 2
    // shows "set3" and hides the other sets.
    for (std::size_t i = 0; i < iconSets_.size(); ++i) {
        if (iconSets_[i] != nullptr) {
            i == static_cast<std::size_t>(kind) ? iconSets_[i]->show(true) : iconSets_[i]->hide(true);
        }
    }
    nodes::forEachNamed(layout(), orlet::OlQID("control"),
                        [](GuiNode& node) { playOrSet(node, kIconShowLabel, true); });
    autoHideSeconds_ = seconds;
    autoHide_ = autoHide;
    // Starting from zero gives a newly shown icon its full time, also when it replaces one whose
    // clock was nearly up.
    autoHideElapsed_ = 0.0f;
}

void MenuStory::updateStatusIcon(float dt)
{
    if (layout() == nullptr || iconKind_ < 0 || iconKind_ > kLastIcon || !autoHide_) {
        return;
    }
    autoHideElapsed_ += dt;
    // With 1.0 seconds asked for and steps of 0.25, the fourth call reaches 1.0 and hides the
    // icon. A time of zero hides it on the first update.
    if (autoHideElapsed_ >= autoHideSeconds_) {
        hideControl();
    }
}

void MenuStory::hideStatusIcon()
{
    if (layout() == nullptr || iconsMissing_ || iconKind_ == kNoIcon) {
        return;
    }
    hideControl();
}

bool MenuStory::getImageViewRect(ViewRect& rect) const
{
    tvn::gui::IGuiNode* node = nullptr;
    if (layout() == nullptr || !layout()->findNode(node, kImageViewTag)) {
        return false;
    }
    const tvn::gui::IGuiNode::Pair& position = node->getPosition();
    const tvn::gui::IGuiNode::Pair& size = node->getSize();
    rect.left = static_cast<std::int32_t>(std::lround(position[0]));
    rect.top = static_cast<std::int32_t>(std::lround(position[1]));
    // The sum is rounded, not its parts, so the right edge can differ from left plus the rounded
    // width: position 10.4 and size 20.4 give left 10 and right 31, not 30.
    rect.right = static_cast<std::int32_t>(std::lround(position[0] + size[0]));
    rect.bottom = static_cast<std::int32_t>(std::lround(position[1] + size[1]));
    return true;
}

void MenuStory::getFontViewSize(const orlet::OlQID& id, std::int32_t& width, std::int32_t& height) const
{
    width = 0;
    height = 0;
    if (layout() == nullptr) {
        return;
    }
    bool found = false;
    // The walk is not stopped at a match, so `found` keeps later nodes of the same name from
    // overwriting the first one's size.
    layout()->forEachNode(kFontViewTag, [&](tvn::gui::IGuiNode* node) {
        const auto* named = dynamic_cast<const GuiNode*>(node);
        if (!found && named != nullptr && named->getName() == id) {
            width = static_cast<std::int32_t>(std::lround(node->getSize()[0]));
            height = static_cast<std::int32_t>(std::lround(node->getSize()[1]));
            found = true;
        }
    });
}

void MenuStory::setImageViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height,
                                    std::int32_t textureWidth, std::int32_t textureHeight)
{
    // The texture sizes are divisors below, so zero has to be turned away here.
    if (layout() == nullptr || textureWidth <= 0 || textureHeight <= 0) {
        return;
    }
    // As the node's texture operation takes them: left, then 2 / width (the
    // target's first rows left out), then the right and bottom fractions.
    const float left = 0.0f;
    const float top = 2.0f / static_cast<float>(textureWidth);
    // The used part as a fraction of the whole texture: 1280 of 2048 pixels gives 0.625.
    const float right = static_cast<float>(width) / static_cast<float>(textureWidth);
    const float bottom = static_cast<float>(height) / static_cast<float>(textureHeight);
    layout()->forEachImage(
        kImageViewTag, [&](tvn::gui::IGuiImageNode* node) { node->setTextureUv(texture, left, top, right, bottom); });
}

void MenuStory::setFontViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height,
                                   std::int32_t textureWidth, std::int32_t textureHeight)
{
    if (layout() == nullptr) {
        return;
    }
    gamedata::cmn::GameDataRoot* root = commonRoot();
    // Without a data root the text counts as not shown, so the nodes are cleared instead of
    // keeping the texture bound earlier.
    const bool shown = root != nullptr && gamedata::flowdata::storyTextShown(*root) != 0 &&
                       gamedata::flowdata::textWindowUncovered(*root) != 0;
    layout()->forEachImage(kFontViewTag, [&](tvn::gui::IGuiImageNode* node) {
        if (shown) {
            node->setTextureArea(texture, width, height, textureWidth, textureHeight);
        } else {
            node->clearTextureId();
        }
    });
}

void MenuStory::showHint(const std::string& text, float x, float y)
{
    setNodesVisible("hint", true);
    nodes::forEachNamed(layout(), orlet::OlQID("hint"), [&](GuiNode& hint) {
        hint.setPosition(x, y);
        // The search stays inside this hint node, so "text" nodes elsewhere in the layout keep
        // their contents.
        nodes::forEachInSubtree(hint, orlet::OlQID("text"), [&](GuiNode& node) {
            if (tvn::gui::IGuiTextNode* face = node.asTextFace()) {
                face->setText(text);
            }
        });
    });
}

void MenuStory::setDebugText(bool show, const std::string& text)
{
    setNodesVisible("debug", show);
    // An empty text changes the visibility only; the line set before stays in the node and is
    // there again on the next show.
    if (text.empty()) {
        return;
    }
    if (GuiNode* node = findChild("debugtext")) {
        if (tvn::gui::IGuiTextNode* face = node->asTextFace()) {
            face->setText(text);
        }
    }
}

void MenuStory::onButtonIn(tvn::gui::IGuiButtonComponent* button, std::int32_t, std::int32_t)
{
    if (button != nullptr && button->getNode() != nullptr) {
        // The pointer position is not used; the node's name alone tells the buttons apart.
        onButtonIn(button->getNode()->getName());
    }
}

void MenuStory::onButtonOut(tvn::gui::IGuiButtonComponent* button, std::int32_t, std::int32_t)
{
    if (button != nullptr && button->getNode() != nullptr) {
        onButtonOut(button->getNode()->getName());
    }
}

void MenuStory::onButtonIn(const orlet::OlQID& button)
{
    if (buttonsOff_ || hover[1] || button == kTopButton) {
        return;
    }
    if (button == kUnderButton) {
        hover = {true, true};
    } else if (button == kStoryInput) {
        hover[1] = false;
    }
}

void MenuStory::onButtonOut(const orlet::OlQID& button)
{
    // A leave that arrives while the handlers are off is dropped too, so flags set before the
    // switch-off stay set until a later leave or until the frame writes them.
    if (!buttonsOff_ && button == kUnderButton) {
        hover = {};
    }
}

} // namespace mirel::app::menu
