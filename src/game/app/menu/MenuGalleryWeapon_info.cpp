// The weapon's page: opening it over the list, its picture and texts, and
// closing it again; the page's animations unlock the game's input.
#include <algorithm>
#include <string>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryWeapon.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using GuiNode = tvn::gui::GuiNode;

// Room below the description, over the key guide's height.
constexpr float kDescriptionMargin = 30.0f;

// A null parent gives null, so a missing root and a missing page end in the same test at the
// caller.
GuiNode* weaponChild(GuiNode* parent, const char* name)
{
    return parent != nullptr ? view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

// A key without a row comes back as its own text, so the page shows the key instead of a blank.
std::string uiText(const char* key)
{
    const auto row = gamedata::GameDataUtil::findUistring(key);
    return row != nullptr ? row->string() : key;
}

// Plays the page's closing animation, whose end hides it; a page without
// one is hidden at once. True while it animates.
bool playOut(GuiNode* info)
{
    if (info == nullptr) {
        return false;
    }
    // With true the page is still visible: onEndAnimation hides it when "out_start" ends.
    if (info->playAnimation(orlet::OlQID("out_start"))) {
        return true;
    }
    info->hide(true);
    return false;
}

// A missing node counts as 0, so fillDescription can add up the heights of whichever nodes exist.
float heightOf(const GuiNode* node)
{
    return node != nullptr ? node->getSize()[1] : 0.0f;
}

// The row's texts go into std::string, which must not be built from a null pointer.
const char* orEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

// `position` is the zero-based index into entrylist_. Asking again for the page already shown does
// nothing, so its animation does not restart.
void MenuGalleryWeapon::showWeaponInfo(std::int32_t position)
{
    if (position == selectindex_ || position < 0 || static_cast<std::size_t>(position) >= entrylist_.size()) {
        return;
    }
    const std::int32_t previous = selectindex_;
    // Moved on before the old page plays out: when that animation ends, onEndAnimation reads this
    // index to tell a switch between pages from a close. The result of playOut is not needed here,
    // as the lock follows the new page's own animation.
    selectindex_ = position;
    if (previous >= 0) {
        playOut(entrylist_[static_cast<std::size_t>(previous)].info);
    }
    Entry& entry = entrylist_[static_cast<std::size_t>(position)];
    // Page names count from 1: position 0 opens "weapon_info01", and onEndAnimation builds its
    // names the same way.
    const std::string pageName = view::layoutnodes::numbered("weapon_info%02d", position + 1);
    // The node is looked up on the first opening and kept in the entry for later ones.
    if (entry.info == nullptr) {
        entry.info = weaponChild(findChild("menu_root"), pageName.c_str());
        if (entry.info == nullptr) {
            MIREL_LOG_ERROR("assertion failure: node (%s)", pageName.c_str());
            return;
        }
    }
    entry.info->show(true);
    // Without the animation nothing would unlock the input again.
    const bool animating = entry.info->playAnimation(orlet::OlQID("in_start"));
    fillPage(*entry.info, *entry.row);
    // The mute flag is raised before the focus moves, so it already stands when the change is
    // reported. infofocused_ notes that the page took the focus; closeWeaponInfo gives it back to
    // the list only then.
    if (GuiNode* scroll = weaponChild(entry.info, "slv_weapon"); scroll != nullptr && view_.attached()) {
        mutefocussound_ = true;
        view_.focus(scroll);
        infofocused_ = true;
    }
    if (animating) {
        lockGameInput(true);
    }
}

// All nodes are sought below the scroll view's content, and without that content nothing is
// filled. The texts and the description's height come first, the fit of the scroll area after
// them.
void MenuGalleryWeapon::fillPage(GuiNode& info, const dravel::epk::autogen::EpkWeaponData& row)
{
    GuiNode* scrollNode = weaponChild(&info, "slv_weapon");
    tvn::gui::IGuiScrollviewComponent* scroll = scrollNode != nullptr ? scrollNode->asScrollviewFace() : nullptr;
    GuiNode* content = scroll != nullptr && scroll->getView() != nullptr ? scroll->getView()->getNode() : nullptr;
    if (content == nullptr) {
        return;
    }
    scroll->setWheelEnabled(true);
    scroll->setResetButtonEnabled(true);

    const std::string thumbnail = orEmpty(row.thumbnail());
    // The asset's name carries an "a" that the file's name lacks: thumbnail "x01" gives asset
    // "x01a", read from "50_weapon/x01.webp".
    const std::string asset = thumbnail + "a";
    // An asset already loaded is used as it is. Otherwise its path is set first, because the load
    // call is given the name alone.
    if (isImageAssetLoaded(asset.c_str()) == 0) {
        setImageAssetPath(asset.c_str(), ("50_weapon/" + thumbnail + ".webp").c_str());
        loadImageAsset(asset.c_str());
    }
    view::layoutnodes::forEachInSubtree(*content, orlet::OlQID("img_weapon"), [&asset](GuiNode& node) {
        if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
            image->changeImageAsset(orlet::OlQID(asset.c_str()));
        }
    });

    GuiNode* name = weaponChild(content, "name");
    MenuApi::setText(name, "text_title", uiText("m_wpn_subt_name"));
    MenuApi::setText(name, "text", orEmpty(row.name()));
    MenuApi::setText(name, "text_furigana", orEmpty(row.rubi_name()));
    GuiNode* user = weaponChild(content, "user");
    MenuApi::setText(user, "text_title", uiText("m_wpn_subt_user"));
    MenuApi::setText(user, "text", orEmpty(row.owner()));
    fillDescription(*content, row);

    // Has to follow fillDescription, which changes the text field's height; fitted earlier, the
    // content would be measured with the old one.
    scroll->fitContentSize(false);
    scroll->scrollToTop();
    if (GuiNode* bar = weaponChild(content, "but_bar")) {
        const tvn::gui::IGuiNode::Pair size = bar->getSize();
        for (const char* part : {"focus", "bar_img3"}) {
            if (GuiNode* node = weaponChild(bar, part)) {
                node->setSize(size[0], size[1]);
            }
        }
    }
}

// Joins the row's pages into one text and sizes the field around it, since fillPage then fits the
// scroll area to the content.
void MenuGalleryWeapon::fillDescription(GuiNode& content, const dravel::epk::autogen::EpkWeaponData& row)
{
    GuiNode* field = weaponChild(&content, "text_field");
    if (field == nullptr) {
        return;
    }
    GuiNode* title = weaponChild(field, "text_title");
    MenuApi::setText(field, "text_title", uiText("m_wpn_subtitle"));
    std::string description = orEmpty(row.page_1());
    // Two pages "A" and "B" become "A\n\nB", with one empty line between them.
    if (row.page_num() > 1) {
        description += "\n\n";
        description += orEmpty(row.page_2());
    }
    GuiNode* textNode = weaponChild(field, "text");
    if (tvn::gui::IGuiTextNode* text = textNode != nullptr ? textNode->asTextFace() : nullptr) {
        text->setText(description);
        float width = 0.0f;
        float height = 0.0f;
        text->getTextSize(width, height, false);
        // A measure taken before the text's image is ready counts the
        // smallest line height; the lines are drawn at the font's own.
        textNode->setSize(textNode->getSize()[0], std::max(height, text->getTextHeight()));
    }
    GuiNode* keyguide = weaponChild(signalNode() != nullptr ? signalNode() : findChild("menu_signal"), "keyguide");
    // The width stays and the height is a sum: a title of 40, a text of 300 and a key guide of 60
    // give 40 + 300 + 60 + 30 = 430.
    field->setSize(field->getSize()[0], heightOf(title) + heightOf(textNode) + heightOf(keyguide) + kDescriptionMargin);
}

void MenuGalleryWeapon::closeWeaponInfo()
{
    if (selectindex_ < 0 || static_cast<std::size_t>(selectindex_) >= entrylist_.size()) {
        return;
    }
    const std::int32_t shown = selectindex_;
    // Cleared before the animation starts, because onEndAnimation releases the lock after
    // "out_start" only while no page is selected.
    selectindex_ = -1;
    const bool animating = playOut(entrylist_[static_cast<std::size_t>(shown)].info);
    MenuApi::setVisible(itemNode(shown), "select", false);
    if (infofocused_ && view_.attached()) {
        mutefocussound_ = true;
        if (tvn::gui::IGuiListComponent* weapons = list()) {
            view_.focus(weapons->getNode());
        }
    }
    // A page hidden at once sends no end of animation, so a lock taken for it would stay.
    if (animating) {
        lockGameInput(true);
    }
}

void MenuGalleryWeapon::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* named = dynamic_cast<GuiNode*>(node);
    if (named == nullptr) {
        return;
    }
    bool page = false;
    // Only the weapon pages count, "weapon_info01" up to kWeaponCount; the end of another node's
    // animation must not touch the lock.
    for (std::int32_t n = 1; n <= kWeaponCount && !page; ++n) {
        page = named->getName() == orlet::OlQID(view::layoutnodes::numbered("weapon_info%02d", n).c_str());
    }
    if (!page) {
        return;
    }
    // When page 5 replaces page 3, the end of page 3 finds selectindex_ at 4 and only hides its
    // node; the end of page 5's "in_start" unlocks.
    if (label == orlet::OlQID("out_start")) {
        named->hide(true);
        // A page opened meanwhile keeps the lock until its own animation ends.
        if (selectindex_ < 0) {
            lockGameInput(false);
        }
    } else if (label == orlet::OlQID("in_start")) {
        lockGameInput(false);
    }
}

} // namespace mirel::app::menu
