// The story overlay's day titles: the date windows of a new day and the
// title cards of the interludes, with the black curtains that fade them in
// and out. Nodes are found by their Name; a node the layout lacks is
// skipped, so a layout shows as much of a title as it holds.
#include "game/app/menu/MenuStory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/StoryDayCards.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

namespace nodes = view::layoutnodes;
using tvn::gui::GuiNode;

// Every date window and title card; one of them shows at a time.
constexpr std::array<const char*, 12> kDayTitleWindows = {"date_win_n",  "date_win_n2", "date_win_n3", "date_win_n4",
                                                          "interlude_n", "interlude_r", "interlude_w", "interlude_ro",
                                                          "interlude_o", "opening",     "epilogue",    "epilogue2"};
// The day-title node of a route is "dt_" + code + text + suffix.
constexpr std::array<const char*, 3> kDayTitleRouteCodes = {"ke", "yu", "pe"};
constexpr std::int32_t kDayTitleEnglish = gamedata::cmn::GameDataConfig::kLanguageUs;

orlet::OlQID dayTitleId(const std::string& name)
{
    return orlet::OlQID(name.c_str());
}

void setNodeShown(GuiNode* node, bool shown)
{
    if (node == nullptr) {
        return;
    }
    if (shown) {
        node->show(true);
    } else {
        node->hide(true);
    }
}

void setChip(GuiNode* node, std::int32_t index)
{
    if (tvn::gui::IGuiImageNode* image = node != nullptr ? node->asImageFace() : nullptr) {
        image->setChipIndex(index);
    }
}

GuiNode* childNamed(GuiNode* parent, const char* name)
{
    return parent != nullptr ? nodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

// The children of every node named `list` ("dt", "line").
template <class Visit>
void forEachListed(tvn::gui::GuiMenu* layout, const char* list, Visit&& visit)
{
    nodes::forEachNamed(layout, orlet::OlQID(list), [&](GuiNode& parent) {
        for (GuiNode* child = parent.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            visit(*child);
        }
    });
}

// Writes the digit `value` to the two images "first" and "second" below
// `parent`.
void setDigitPair(GuiNode* parent, const char* first, const char* second, std::int32_t value)
{
    for (const char* name : {first, second}) {
        setChip(childNamed(parent, name), value);
    }
}

void showDigitPair(GuiNode* parent, const char* first, const char* second, bool shown)
{
    for (const char* name : {first, second}) {
        setNodeShown(childNamed(parent, name), shown);
    }
}

// "day_main": the a date on "img_a"/"imgb_a", the b date on "img_b"/"imgb_b"
// of each number; a tens digit of 0 is hidden.
void fillDayMain(GuiNode* dayMain, const daycards::WindowDate& a, const daycards::WindowDate& b)
{
    GuiNode* month = childNamed(dayMain, "num_month");
    setDigitPair(month, "img_a", "imgb_a", a.month % 10);
    setDigitPair(month, "img_b", "imgb_b", b.month % 10);
    GuiNode* tens = childNamed(dayMain, "num_day1");
    setDigitPair(tens, "img_a", "imgb_a", a.day / 10);
    setDigitPair(tens, "img_b", "imgb_b", b.day / 10);
    showDigitPair(tens, "img_a", "imgb_a", a.day / 10 > 0);
    showDigitPair(tens, "img_b", "imgb_b", b.day / 10 > 0);
    GuiNode* units = childNamed(dayMain, "num_day2");
    setDigitPair(units, "img_a", "imgb_a", a.day % 10);
    setDigitPair(units, "img_b", "imgb_b", b.day % 10);
}

// "day_mainbk": the same digits on images of their own, all shown.
void fillDayMainBack(GuiNode* back, const daycards::WindowDate& a, const daycards::WindowDate& b)
{
    setDigitPair(back, "img_month_a", "img_monthb_a", a.month % 10);
    setDigitPair(back, "img_month_b", "img_monthb_b", b.month % 10);
    setDigitPair(back, "img_day1_a", "img_day1b_a", a.day / 10);
    setDigitPair(back, "img_day1_b", "img_day1b_b", b.day / 10);
    setDigitPair(back, "img_day2_a", "img_day2b_a", a.day % 10);
    setDigitPair(back, "img_day2_b", "img_day2b_b", b.day % 10);
}

// The route's subtitle picture and the picture index of its main title, by
// the day: the first route's days after the second show its second title.
void fillRouteTitle(GuiNode* title, std::int32_t route, std::int32_t dayIndex)
{
    GuiNode* main = childNamed(title, "title_main");
    GuiNode* sub = childNamed(title, "title_sub");
    std::int32_t mainIndex = 0;
    std::int32_t subIndex = -1;
    if (route >= 0 && route < static_cast<std::int32_t>(kDayTitleRouteCodes.size())) {
        const std::string picture = "day_subtitle0" + std::to_string(route);
        if (tvn::gui::IGuiImageNode* image = sub != nullptr ? sub->asImageFace() : nullptr) {
            image->changeImageAsset(dayTitleId(picture));
        }
        if (route == 0) {
            mainIndex = dayIndex > 2 ? 1 : 0;
            subIndex = dayIndex;
        } else {
            mainIndex = route + 1;
            subIndex = dayIndex - 3;
        }
    }
    setChip(main, mainIndex);
    if (subIndex >= 0) {
        setChip(sub, subIndex);
    }
    setNodeShown(title, route >= 0);
}

bool englishText()
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr && root->config.language == kDayTitleEnglish;
}

void setCardNumber(GuiNode* card, const char* name, std::int32_t value, bool shown)
{
    GuiNode* number = childNamed(card, name);
    setDigitPair(number, "img_b", "imgb_b", value);
    setNodeShown(number, shown);
}

void playWindow(GuiNode& window, std::initializer_list<const char*> labels)
{
    for (const char* label : labels) {
        window.playAnimation(orlet::OlQID(label));
    }
}

} // namespace

void MenuStory::clearDayTitle()
{
    selectDateWindow(std::string());
    for (const char* list : {"dt", "line"}) {
        forEachListed(layout(), list, [](GuiNode& node) { node.hide(true); });
    }
}

void MenuStory::resetDateWindow(std::int32_t mode)
{
    if (layout() != nullptr) {
        selectDateWindow(std::string());
        for (const char* curtain : {"black_front", "black_back"}) {
            nodes::forEachNamed(layout(), orlet::OlQID(curtain), [](GuiNode& node) { node.setAlpha(0.0f); });
        }
    }
    dateWindowMode_ = mode;
}

void MenuStory::selectDateWindow(const std::string& name)
{
    for (const char* window : kDayTitleWindows) {
        const bool chosen = name == window;
        nodes::forEachNamed(layout(), orlet::OlQID(window), [chosen](GuiNode& node) { setNodeShown(&node, chosen); });
    }
}

void MenuStory::fadeBlack(float level, bool front)
{
    // A curtain lies inside its window: its own switch says whether it
    // takes part, whether or not its window shows yet.
    nodes::forEachNamed(layout(), orlet::OlQID(front ? "black_front" : "black_back"), [level](GuiNode& node) {
        if (node.isVisibleIgnoringParent()) {
            node.setAlpha(level);
        }
    });
}

void MenuStory::setDayTitleSpeed(std::int32_t route, const std::string& text, float speed)
{
    const bool known = route >= 0;
    const char* code =
        kDayTitleRouteCodes[known && route < static_cast<std::int32_t>(kDayTitleRouteCodes.size()) ? route : 0];
    const orlet::OlQID name(("dt_" + std::string(code) + text + (known ? "a" : "b")).c_str());
    forEachListed(layout(), "dt", [&name, speed](GuiNode& node) {
        if (node.getName() == name) {
            node.setAnimationSpeed(speed);
        }
    });
    forEachListed(layout(), "line", [speed](GuiNode& node) {
        if (node.isVisible()) {
            node.setAnimationSpeed(speed);
        }
    });
}

void MenuStory::showDayTitle(std::int32_t route, const std::string& name)
{
    if (layout() == nullptr) {
        return;
    }
    if (dateWindowMode_ == kDateWindows) {
        showDateWindow(route, name);
    } else if (dateWindowMode_ == kTitleCards || dateWindowMode_ == kTitleCards2) {
        showTitleCard(route, name);
    }
}

void MenuStory::showDateWindow(std::int32_t route, const std::string& text)
{
    const daycards::DateWindow date = daycards::dateWindowOf(text);
    const std::string& window = date.node;
    const daycards::WindowDate& a = date.a;
    const daycards::WindowDate& b = date.b;
    const std::int32_t dayIndex = date.subIndex;
    selectDateWindow(window);
    nodes::forEachNamed(layout(), dayTitleId(window), [&](GuiNode& node) {
        fillRouteTitle(childNamed(&node, "title"), route, dayIndex);
        fillDayMain(childNamed(&node, "day_main"), a, b);
        fillDayMainBack(childNamed(&node, "day_mainbk"), a, b);
        GuiNode* daySub = childNamed(&node, "day_sub");
        setChip(childNamed(daySub, "img_day_sub"), dayIndex);
        setNodeShown(daySub, englishText());
        playWindow(node, {"start", "play"});
    });
}

void MenuStory::showTitleCard(std::int32_t route, const std::string& text)
{
    const std::vector<std::string> pieces = daycards::splitAtHyphen(text);
    const std::string card = daycards::dayCardOf(dateWindowMode_, text, route);
    selectDateWindow(card);
    std::int32_t tens = -1;
    std::int32_t units = -1;
    std::int32_t third = -1;
    if (pieces.size() >= 2) {
        const std::int32_t first = std::atoi(pieces[0].c_str());
        tens = first / 10;
        units = first % 10;
        third = std::atoi(pieces[1].c_str());
    }
    nodes::forEachNamed(layout(), dayTitleId(card), [&](GuiNode& node) {
        setChip(childNamed(childNamed(&node, "title"), "title_sub"), route + 1);
        setCardNumber(&node, "num_1", tens, tens > 0);
        setCardNumber(&node, "num_2", units, units >= 0);
        setCardNumber(&node, "num_3", third, third >= 0);
        playWindow(node, {"start", "play", "play_label"});
    });
}

} // namespace mirel::app::menu
