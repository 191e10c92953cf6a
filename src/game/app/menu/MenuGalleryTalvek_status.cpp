// The pages of an entry by tab, and the first two: the status page (the
// companion's pictures, names and profile, the patron and six rank gauges
// that fill on the first visit) and the description.
#include <cstdio>
#include <string>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/TalvekEntry.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "game/app/menu/MenuGalleryTalvek_local.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTextNode.h"
#include "tvn/gui/NodeTimeLine.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::time::ScopeTimer;
using GuiNode = tvn::gui::GuiNode;

// These numbers are the page values that setupDetail switches on.
constexpr std::int32_t kStatusPage = 0;
constexpr std::int32_t kDescriptionPage = 1;
constexpr std::int32_t kSkillPage = 2;
constexpr std::int32_t kQuarnelPage = 3;
// Must match both the ranks array in setupStatus and the nodes "gaugeset1" to "gaugeset6".
constexpr std::int32_t kGaugeSets = 6;
// Room below the description, and more once it is longer than its view.
constexpr float kDetailMargin = 10.0f;
constexpr float kDetailOverflowMargin = 50.0f;
// OlQID keeps short names: a rank is at most this long.
constexpr std::size_t kRankLength = 15;

// A slot outside 0 to 9 knows no patron before the switch is read.
bool patronKnown(bool inPlay, std::int32_t slot)
{
    const auto* product = gamedata::zym::GameDataRoot::instance();
    bool known = false;
    // statusChara is indexed directly with the slot, so the range has to be checked first.
    if (!gamedata::zym::isTalvekSlot(slot)) {
        MIREL_ASSERT(false);
    } else if (product != nullptr) {
        const auto index = static_cast<std::size_t>(slot);
        known = inPlay ? product->context.statusChara[index].knowpatron : product->system.statusChara[index].knowpatron;
    }
    return known || debug::debugOpenGalleryTalvek();
}

// The current patron's name, else the row's own patron's; empty without
// the PATRON_DATA row.
std::string patronName(bool inPlay, std::int32_t slot, const talvek::Row& row)
{
    const auto* product = gamedata::zym::GameDataRoot::instance();
    // Starts as "no patron", so without the data root the row's own patron is used.
    std::int32_t current = gamedata::zym::ZymDataUtil::kNoPatronSlot;
    if (product != nullptr) {
        current = inPlay ? product->context.getCurrentPatron(slot) : product->system.getCurrentPatron(slot);
    }
    // The current patron is a slot counted from 0, while the table is searched by a number counted
    // from 1: slot 3 becomes patron 4. The row's column is passed on without the added 1.
    const std::int32_t number = current != gamedata::zym::ZymDataUtil::kNoPatronSlot ? current + 1 : row.patron();
    const auto patron = gamedata::GameDataUtil::findPatronData(number);
    return patron != nullptr ? talvek::orEmpty(patron->name()) : "";
}

// The text is written even when the node ends up hidden, so nothing from the entry shown before
// stays in it.
void setShownText(GuiNode& page, const char* node, const std::string& text, bool shown)
{
    MenuApi::setText(&page, node, text);
    MenuApi::setVisible(&page, node, shown);
}

// The node's own gauge or the first one below it.
tvn::gui::IGuiGaugeComponent* gaugeOf(GuiNode& node)
{
    tvn::gui::IGuiGaugeComponent* found = nullptr;
    node.findByTag(found, orlet::OlQID());
    return found;
}

} // namespace

// Fills the page of the chosen tab. While tabreset_ is set, or without a node or a current row,
// nothing is filled and the entry is not marked as visited.
void MenuGalleryTalvek::setupDetail(std::int32_t page, GuiNode* pageNode)
{
    if (pageNode == nullptr || currentdata_ == nullptr || tabreset_) {
        return;
    }
    switch (page) {
    case kStatusPage: {
        const ScopeTimer timer("<talvek::changeStatus::params> %g ms", talvek::kTimerScale, talvek::kLogAboveMs);
        setupStatus(*pageNode);
        // Returns instead of breaking, so the status page does not reach markVisited. Its gauges
        // fill, and onGaugeChanged plays its effect, only while shownVisited() is false.
        return;
    }
    case kDescriptionPage: {
        const ScopeTimer timer("<talvek::setupDetail> %g ms", talvek::kTimerScale, talvek::kLogAboveMs);
        setupDescription(*pageNode);
        break;
    }
    case kSkillPage:
        setupSkill(pageNode);
        break;
    case kQuarnelPage:
        setupQuarnel(pageNode);
        break;
    default:
        break;
    }
    // Reached from the other tabs even if their set-up returned early, and for unknown page
    // numbers too.
    markVisited();
}

// Fills the nodes whether or not the entry is open and leaves it to visibility to hide what the
// player has not unlocked. The three unlock rules are separate: status open, patron known and
// hidden name known.
void MenuGalleryTalvek::setupStatus(GuiNode& page)
{
    const talvek::Row& row = *currentdata_;
    const bool play = inPlay();
    const std::int32_t slot = shownSlot();
    const bool open = isStatusOpen(play, slot);
    // The slot is unpadded in the folder but has two digits in the file name: slot 7 gives
    // "40_chara7/40_chara_07a.webp".
    const std::string folder = "40_chara" + std::to_string(slot) + "/";
    for (const char* side : {"a", "ab"}) {
        const std::string name = view::layoutnodes::numbered("40_chara_%02d", slot) + side;
        // The second character tells the two suffixes apart: "a" ends there, "ab" does not.
        const char* node = side[1] == '\0' ? "chara_pic_a" : "chara_pic_b";
        // The name is registered with its path before setImage refers to it.
        registerAsset(name, folder + name + ".webp");
        MenuApi::setImage(&page, node, name.c_str());
        MenuApi::setVisible(&page, node, open);
    }
    MenuApi::setText(&page, "txt_name", talvek::orEmpty(row.role_name()));
    const bool patron = patronKnown(play, slot);
    setShownText(page, "txt_1", patron ? patronName(play, slot, row) : "", patron);
    // This name needs two conditions, the open status and the known hidden name; the nodes after
    // it need only the first.
    setShownText(page, "txt_2", talvek::orEmpty(row.name()), open && isHiddenNameKnown(play, slot));
    setShownText(page, "txt_3", talvek::orEmpty(row.sex()), open);
    // Two 32-bit numbers with sign and units take at most 27 characters and the terminator, so 48
    // bytes are enough.
    char profile[48];
    std::snprintf(profile, sizeof profile, "%dcm %dkg", static_cast<int>(row.height()), static_cast<int>(row.weight()));
    setShownText(page, "txt_4", profile, open);
    setShownText(page, "txt_5", talvek::orEmpty(row.attr()), open);
    MenuApi::setVisible(&page, "info", true);
    MenuApi::setVisible(&page, "status", open);
    // The order decides which gauge set shows which column: stat_a goes to "gaugeset1", quarnel to
    // "gaugeset6".
    const char* ranks[kGaugeSets] = {row.stat_a(), row.stat_b(), row.stat_c(),
                                     row.stat_d(), row.stat_e(), row.quarnel()};
    for (std::int32_t n = 1; n <= kGaugeSets; ++n) {
        setupGauge(page, n, ranks[n - 1]);
    }
}

// Each set has one gauge node per rank level. The rank is expressed by which node is visible, not
// by how far it fills: the shown gauge always ends at 1.
void MenuGalleryTalvek::setupGauge(GuiNode& page, std::int32_t set, const char* rank)
{
    GuiNode* gauges = talvek::below(&page, view::layoutnodes::numbered("gaugeset%d", set).c_str());
    if (gauges == nullptr || currentindex_ < 0) {
        return;
    }
    // orEmpty has to come first, because a std::string must not be built from a null pointer.
    const std::string text = std::string(talvek::orEmpty(rank)).substr(0, kRankLength);
    MenuApi::setText(gauges, "txt_rank", text);
    const std::int32_t level = rankLevel(text);
    const bool fill = !shownVisited();
    for (std::int32_t n = 1; n <= kRankLevels; ++n) {
        const std::string name = view::layoutnodes::numbered("gauge%d", n);
        // A level outside 1 to kRankLevels matches no node, so all the gauges of the set are
        // hidden.
        view::layoutnodes::forEachInSubtree(*gauges, orlet::OlQID(name.c_str()), [n, level, fill](GuiNode& node) {
            if (n != level) {
                node.hide(true);
                return;
            }
            node.show(true);
            if (tvn::gui::IGuiGaugeComponent* gauge = gaugeOf(node)) {
                // On a first visit the gauge is put to 0 so that the animation runs from empty to
                // full. Later visits show it full at once.
                gauge->setValue(fill ? 0.0f : 1.0f);
                if (fill) {
                    gauge->setValueAnimatedDefault(1.0f);
                }
            }
        });
    }
}

// Plays the "anim" node below a rank gauge while it fills. Gauges with names other than "gauge1"
// up to kRankLevels are ignored, as are entries already visited.
void MenuGalleryTalvek::onGaugeChanged(GuiNode* gauge, float)
{
    if (gauge == nullptr || shownVisited()) {
        return;
    }
    bool named = false;
    for (std::int32_t n = 1; n <= kRankLevels && !named; ++n) {
        named = gauge->getName() == orlet::OlQID(view::layoutnodes::numbered("gauge%d", n).c_str());
    }
    GuiNode* anim = named ? talvek::below(gauge, "anim") : nullptr;
    if (anim == nullptr) {
        return;
    }
    // The gauge reports every step of its fill: the effect starts once.
    const orlet::OlQID play("play");
    const tvn::gui::NodeTimeLine* timeline = anim->getTimeLine();
    // Without a timeline nothing can be known to be running, so the animation is started.
    if (timeline == nullptr || !timeline->isPlaying() || timeline->getCurrentLabel() != play) {
        anim->playAnimation(play);
    }
}

// The text is laid out even if the player may not read it yet; the last step alone decides whether
// the view is shown.
void MenuGalleryTalvek::setupDescription(GuiNode& page)
{
    const bool play = inPlay();
    const std::int32_t slot = shownSlot();
    GuiNode* scrollNode = talvek::below(&page, "slv_detail");
    tvn::gui::IGuiScrollviewComponent* scroll = scrollNode != nullptr ? scrollNode->asScrollviewFace() : nullptr;
    if (scroll == nullptr) {
        return;
    }
    const float viewHeight = scrollNode->getSize()[1];
    GuiNode* textNode = talvek::below(scrollNode, "text");
    if (tvn::gui::IGuiTextNode* text = textNode != nullptr ? textNode->asTextFace() : nullptr) {
        text->setText(talvek::orEmpty(currentdata_->detail()));
        float width = 0.0f;
        float height = 0.0f;
        text->getTextSize(width, height, false);
        height += kDetailMargin;
        // The margin is already included in the comparison. In a view of 400, a text of 380
        // becomes 390 and fits, while one of 395 becomes 405 and is raised to 455. A view without
        // height gets no extra room.
        if (viewHeight > 0.0f && viewHeight < height) {
            height += kDetailOverflowMargin;
        }
        textNode->setSize(textNode->getSize()[0], height);
    }
    // The content can be fitted only after the text node has its new height.
    scroll->fitContentSize(false);
    scroll->scrollToTop();
    scroll->setWheelEnabled(true);
    scroll->setResetButtonEnabled(true);
    if (isStatusOpen(play, slot) && isHiddenNameKnown(play, slot)) {
        scrollNode->show(true);
    } else {
        scrollNode->hide(true);
    }
}

} // namespace mirel::app::menu
