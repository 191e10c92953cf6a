// The skill and signature-ability pages: items copied from the page's
// templates into its scroll view, one below the other, built once per entry
// and set-up (onTerm deletes the copies).
#include <string>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "game/app/menu/MenuGalleryTalvek_local.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::time::ScopeTimer;
using GuiNode = tvn::gui::GuiNode;

// Upper bound of the personal skill loop in setupSkill. It stops at this number or at
// row.countSkills(), whichever is smaller.
constexpr std::int32_t kPersonalSkills = 5;
// Counted into an item's own height, so the gap to the next item comes from the running y and
// needs no separate step.
constexpr float kItemMargin = 10.0f;
// The last personal skill keeps room above the page's end.
constexpr float kLastSkillMargin = 20.0f;

// These ids do two jobs: copyOf gives them to the copies, and holdsCopies searches for them to
// tell that a page is already built. Each page has its own pair.
const orlet::OlQID kSkillTitle("dupli_skiltitle");
const orlet::OlQID kSkillInfo("dupli_skilinfo");
const orlet::OlQID kQuarnelTitle("dupli_zqtitle");
const orlet::OlQID kQuarnelInfo("dupli_zqinfo");

// A page's scroll view with its content (null without either), and the
// templates of its items once takeTemplates found them.
struct CopyPage {
    GuiNode* scrollNode = nullptr;
    tvn::gui::IGuiScrollviewComponent* scroll = nullptr;
    GuiNode* content = nullptr;
    GuiNode* title = nullptr;
    GuiNode* info = nullptr;
};

// A non-null content implies that scrollNode and scroll are set too, so callers test content
// alone. The reverse does not hold: scrollNode can be set while content is null.
CopyPage findCopyPage(GuiNode* page, const char* scrollName)
{
    CopyPage parts;
    parts.scrollNode = talvek::below(page, scrollName);
    parts.scroll = parts.scrollNode != nullptr ? parts.scrollNode->asScrollviewFace() : nullptr;
    tvn::gui::IGuiNode* view = parts.scroll != nullptr ? parts.scroll->getView() : nullptr;
    parts.content = view != nullptr ? view->getNode() : nullptr;
    return parts;
}

// The templates "origin_title" and "origin_info" of the page's hidden
// origin; false without the origin.
bool takeTemplates(CopyPage& parts, GuiNode* page, const char* originName)
{
    GuiNode* origin = talvek::below(page, originName);
    if (origin == nullptr) {
        return false;
    }
    // Either template can stay null although the result is true. copyOf accepts that and makes no
    // copy.
    parts.title = talvek::below(origin, "origin_title");
    parts.info = talvek::below(origin, "origin_info");
    // The origin serves only as a source for copies. copyOf shows each copy itself.
    origin->hide(true);
    return true;
}

// Looks at direct children only, and one heading or one item is enough for the page to count as
// built.
bool holdsCopies(GuiNode& content, const orlet::OlQID& title, const orlet::OlQID& info)
{
    for (GuiNode* child = content.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getTag() == title || child->getTag() == info) {
            return true;
        }
    }
    return false;
}

// A copy of `origin` in `content`, tagged and named `copy`.
GuiNode* copyOf(GuiNode& content, GuiNode* origin, const orlet::OlQID& copy)
{
    tvn::gui::IGuiNode* made = origin != nullptr ? content.duplicateAsChild(origin, copy) : nullptr;
    GuiNode* node = made != nullptr ? made->getNode() : nullptr;
    if (node != nullptr) {
        node->setName(copy);
        node->show(true);
    }
    return node;
}

// A heading copied at (its x, y) unless `inPlace`; the running height below it.
float addHeading(GuiNode& content, GuiNode* origin, const orlet::OlQID& copy, const char* key, float y, bool inPlace)
{
    // Without a copy the running height comes back unchanged, so the next item takes the heading's
    // place and leaves no gap.
    GuiNode* heading = copyOf(content, origin, copy);
    if (heading == nullptr) {
        return y;
    }
    MenuApi::setText(heading, "txt_title", talvek::uiText(key));
    // In place, the copy keeps the position it was made with and the y passed in is ignored: a
    // copy at 12 with height 40 gives 52. Otherwise y 300 and height 40 give 340.
    if (!inPlace) {
        heading->setPosition(heading->getPosition()[0], y);
    }
    return heading->getPosition()[1] + talvek::heightOf(heading);
}

// Sets the text node's text and its height to the laid-out one; that height.
float fitText(GuiNode* item, const char* name, const char* text)
{
    GuiNode* node = talvek::below(item, name);
    tvn::gui::IGuiTextNode* face = node != nullptr ? node->asTextFace() : nullptr;
    if (face == nullptr) {
        return 0.0f;
    }
    // The text has to be set before it is measured. Only the height is taken over; the node keeps
    // its width.
    face->setText(talvek::orEmpty(text));
    float width = 0.0f;
    float height = 0.0f;
    face->getTextSize(width, height, false);
    node->setSize(node->getSize()[0], height);
    return height;
}

// Call this after the last copy has its final position and size, because the content is fitted to
// what it holds at that moment.
void finishScroll(tvn::gui::IGuiScrollviewComponent* scroll)
{
    scroll->fitContentSize(false);
    scroll->setWheelEnabled(true);
    scroll->setResetButtonEnabled(true);
    scroll->scrollToTop();
}

// Without the data root nothing counts as used. The debug switch is read only when the progress
// has not already said yes.
bool isSpecialUsed(bool inPlay, std::int32_t slot, std::int32_t bit)
{
    const auto* product = gamedata::zym::GameDataRoot::instance();
    bool used = false;
    if (product != nullptr) {
        used = inPlay ? product->context.isSpecialUsed(slot, bit) : product->system.isSpecialUsed(slot, bit);
    }
    return used || debug::debugOpenGalleryTalvek();
}

// "label : value" and four spaces for each value given; the defence target
// stands for range and target count.
std::string statusLine(const talvek::QuarnelColumns& ability)
{
    std::string line;
    const auto part = [&line](const char* key, const char* value) {
        // A null or empty value drops the whole part, label included, so no bare label is left in
        // the line.
        if (*talvek::orEmpty(value) != '\0') {
            line += talvek::uiText(key) + " : " + value + "    ";
        }
    };
    part("m_talvek_zqst_1", ability.rank);
    part("m_talvek_zqst_2", ability.type);
    // Either the target or the range and count pair is written, never both.
    if (*talvek::orEmpty(ability.defenceTarget) == '\0') {
        part("m_talvek_zqst_3", ability.range);
        part("m_talvek_zqst_4", ability.capture);
    } else {
        part("m_talvek_zqst_5", ability.defenceTarget);
    }
    return line;
}

} // namespace

// Builds the page from the top down with a running y: heading, one or two role skills, then a
// second heading and the personal skills already used. Each step places its copy at y and moves y
// past it.
void MenuGalleryTalvek::setupSkill(GuiNode* page)
{
    const ScopeTimer timer("<talvek::setupSkill> %g ms", talvek::kTimerScale, talvek::kLogAboveMs);
    CopyPage parts = findCopyPage(page, "slv_skill");
    if (currentdata_ == nullptr || parts.content == nullptr) {
        return;
    }
    const bool play = inPlay();
    const std::int32_t slot = shownSlot();
    // A closed status hides the view before anything is built, so a later call with the status
    // open still starts from an empty page.
    if (!isStatusOpen(play, slot)) {
        parts.scrollNode->hide(true);
        return;
    }
    parts.scrollNode->show(true);
    // Existing copies are kept as they are and only scrolled back to the top. Skills used since
    // then appear only once the copies have been deleted and the page is built again.
    if (holdsCopies(*parts.content, kSkillTitle, kSkillInfo)) {
        parts.scroll->scrollToTop();
        return;
    }
    if (!takeTemplates(parts, page, "origin_skill")) {
        return;
    }
    GuiNode& content = *parts.content;
    const talvek::Row& row = *currentdata_;
    // The 0 counts only if no heading can be made; the items then start at the top of the content.
    float y = addHeading(content, parts.title, kSkillTitle, "m_talvek_subtit_4", 0.0f, true);
    for (std::int32_t n = 1; n <= 2; ++n) {
        // The first role skill is added without a check, the second only if its column holds text.
        if (n == 2 && *talvek::orEmpty(row.role_skill_2()) == '\0') {
            break;
        }
        y += talvek::heightOf(addSkillItem(content, parts.info, y, talvek::roleSkill(row, n)));
    }
    GuiNode* lastItem = nullptr;
    bool headed = false;
    // Skills are numbered from 1 but their progress bits from 0, so skill 3 is looked up as bit 2.
    // A skipped skill does not move y, so the used ones close up.
    for (std::int32_t n = 1; n <= row.countSkills() && n <= kPersonalSkills; ++n) {
        if (!isSkillUsed(play, slot, n - 1)) {
            continue;
        }
        // The heading waits for the first used skill, so a page without any shows no empty
        // section.
        if (!headed) {
            headed = true;
            y = addHeading(content, parts.title, kSkillTitle, "m_talvek_subtit_6", y, false);
        }
        if (GuiNode* item = addSkillItem(content, parts.info, y, talvek::personalSkill(row, n))) {
            y += talvek::heightOf(item);
            lastItem = item;
        }
    }
    // Must run before finishScroll, or the added room would be missing from the fitted content. An
    // item of height 200 becomes 220.
    if (lastItem != nullptr) {
        lastItem->setSize(lastItem->getSize()[0], talvek::heightOf(lastItem) + kLastSkillMargin);
    }
    finishScroll(parts.scroll);
}

// Makes one item at y and sizes it from its parts. The caller advances y by the item's height, so
// that height must be final on return. With a picture of 100, a name of 30 and a text of 60, it is
// 100 + 30 + 60 + 10 = 200.
GuiNode* MenuGalleryTalvek::addSkillItem(GuiNode& content, GuiNode* origin, float y, const talvek::SkillColumns& skill)
{
    GuiNode* item = copyOf(content, origin, kSkillInfo);
    if (item == nullptr) {
        return nullptr;
    }
    item->setPosition(item->getPosition()[0], y);
    MenuApi::setImage(item, "chara_pic_b", skillPicture(skill));
    MenuApi::setText(item, "txt_name", talvek::orEmpty(skill.name));
    const float textHeight = fitText(item, "text", skill.text);
    const float height = talvek::heightOf(talvek::below(item, "chara_pic_b")) +
                         talvek::heightOf(talvek::below(item, "txt_name")) + textHeight + kItemMargin;
    item->setSize(item->getSize()[0], height);
    return item;
}

// Works like setupSkill but has one heading and does not ask isStatusOpen: each ability is judged
// by its own progress bit, and the view is hidden if none qualifies.
void MenuGalleryTalvek::setupQuarnel(GuiNode* page)
{
    const ScopeTimer timer("<talvek::setupQuarnel> %g ms", talvek::kTimerScale, talvek::kLogAboveMs);
    // Stored ahead of the early returns, so it is set even when the page is not built.
    quarnelpage_ = page;
    CopyPage parts = findCopyPage(page, "slv_vessik");
    if (currentdata_ == nullptr || parts.content == nullptr) {
        return;
    }
    // Copies are made only after an ability has qualified, so finding some is reason enough to
    // show the view. A page on which none qualified has no copies and is checked afresh on the
    // next call.
    if (holdsCopies(*parts.content, kQuarnelTitle, kQuarnelInfo)) {
        parts.scroll->scrollToTop();
        parts.scrollNode->show(true);
        return;
    }
    if (!takeTemplates(parts, page, "origin_vessik")) {
        return;
    }
    GuiNode& content = *parts.content;
    const talvek::Row& row = *currentdata_;
    const bool play = inPlay();
    const std::int32_t slot = shownSlot();
    bool anyShown = false;
    float y = 0.0f;
    for (std::int32_t n = 1; n <= row.countQuarnels(); ++n) {
        const std::int32_t index = talvek::quarnel(row, n).index;
        // An ability with a negative index has no progress bit to check and is listed regardless.
        if (index >= 0 && !isSpecialUsed(play, slot, index)) {
            continue;
        }
        // The heading is made with the first listed ability, while y is still 0, and y then
        // continues below it.
        if (!anyShown) {
            y = addHeading(content, parts.title, kQuarnelTitle, "m_talvek_subtit_5", y, true);
            anyShown = true;
        }
        y += talvek::heightOf(addQuarnelItem(content, parts.info, y, talvek::quarnel(row, n)));
    }
    finishScroll(parts.scroll);
    if (anyShown) {
        parts.scrollNode->show(true);
    } else {
        parts.scrollNode->hide(true);
    }
}

// Adds up the picture group, the "info" group, the fitted text and the margin: 120 + 80 + 60 + 10
// gives 270. The explanation is looked up below the whole item, the other texts below "info".
GuiNode* MenuGalleryTalvek::addQuarnelItem(GuiNode& content, GuiNode* origin, float y,
                                           const talvek::QuarnelColumns& ability)
{
    GuiNode* item = copyOf(content, origin, kQuarnelInfo);
    if (item == nullptr) {
        return nullptr;
    }
    item->setPosition(item->getPosition()[0], y);
    GuiNode* images = talvek::below(item, "grp_img");
    MenuApi::setImage(images, "chara_pic_zq", talvek::orEmpty(ability.picture));
    float height = talvek::heightOf(images);
    GuiNode* texts = talvek::below(item, "info");
    MenuApi::setText(texts, "txt_name", talvek::orEmpty(ability.name));
    MenuApi::setText(texts, "txt_ruby", talvek::orEmpty(ability.reading));
    MenuApi::setText(texts, "txt_status", statusLine(ability));
    height += talvek::heightOf(texts);
    height += fitText(item, "text", ability.explanation) + kItemMargin;
    item->setSize(item->getSize()[0], height);
    return item;
}

} // namespace mirel::app::menu
