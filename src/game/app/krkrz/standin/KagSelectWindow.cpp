#include "game/app/krkrz/standin/KagSelectWindow.h"

#include <cstdio>
#include <string>

#include "game/app/krkrz/standin/KagMenuStandIn.h"
#include "game/app/menu/LayoutNodes.h"
#include "game/app/menu/SelectTitleFit.h"
#include "game/app/text/TextUtil.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

// The layout has one window per choice count: "window_0" (also the yes/no
// form) to "window_4".
constexpr int kSelectWindowCount = 5;
// The most choices a select shows, each with its label and focus mark.
constexpr int kSelectMaxChoices = 6;
// The layout opens and closes over this many seconds.
constexpr float kSelectTransitionSeconds = 0.5f;
// The yes/no form answers 0 (yes) or 1 (no); its buttons are the layout's
// own, and the focus starts on no, so a hasty press declines.
constexpr std::int32_t kYesNoAnswers = 2;
constexpr std::int32_t kNoAnswer = 1;

std::int32_t selectWindowIndex(std::int32_t count)
{
    return count >= 2 && count <= 5 ? count - 1 : 0;
}

orlet::OlQID numberedNode(const char* format, int number)
{
    char name[16];
    std::snprintf(name, sizeof name, format, number);
    return orlet::OlQID(name);
}

tvn::gui::GuiTransitionManager* selectTransitions(const tvn::gui::GuiMenu& layout)
{
    tvn::gui::GuiManager* manager = layout.getManager();
    return manager != nullptr ? manager->getTransitionManager() : nullptr;
}

void setSelectText(tvn::gui::GuiMenu& layout, const orlet::OlQID& name, const std::string& text, std::uint8_t r,
                   std::uint8_t g, std::uint8_t b)
{
    layout.forEachText(name, [&](tvn::gui::IGuiTextNode* node) {
        node->setText(text);
        node->setColorBytes(r, g, b);
    });
}

constexpr std::size_t kFitTitleFlag = 2;

// The title nodes' design place, read once per process: the first fitted
// title moves them.
struct TitleDesign {
    bool read = false;
    float x = 0.0f;
    float width = 0.0f;
};

// The title widened by the language's extra line width, every "win_comment"
// node moved to keep it centred, wrapped for the window.
std::string fittedTitle(tvn::gui::GuiMenu& layout, const std::string& title)
{
    const orlet::OlQID name("win_comment");
    tvn::gui::GuiNode* first = nullptr;
    layoutnodes::forEachNamed(&layout, name, [&first](tvn::gui::GuiNode& node) {
        if (first == nullptr && node.asTextFace() != nullptr) {
            first = &node;
        }
    });
    if (first == nullptr) {
        return title;
    }
    tvn::gui::IGuiTextNode* text = first->asTextFace();
    text->setWrap(false);
    text->setProhibited(false);
    static TitleDesign design;
    if (!design.read) {
        design = {true, first->getPosition()[0], first->getSize()[0]};
    }
    const float extra = selectTitleExtraWidth();
    const float width = design.width + extra;
    layoutnodes::forEachNamed(&layout, name, [&](tvn::gui::GuiNode& node) {
        node.setSize(width, node.getSize()[1]);
        node.setPosition(design.x - extra / 2.0f, node.getPosition()[1]);
    });
    const float height = first->getSize()[1];
    return fitSelectTitle(
        title,
        [&](const std::string& unwrapped) {
            return text::TextUtil::wrapText(unwrapped, text, width, height, 0.0f, nullptr);
        },
        [text](const std::string& wrapped) { return text->getLineCount(wrapped.c_str()); });
}

} // namespace

void KagSelectWindow::attachLayout(tvn::gui::GuiMenu* layout)
{
    if (layout != nullptr && layout->getName() == orlet::OlQID(kLayoutName)) {
        layout_ = layout;
        // A select shown before the layout came was never drawn into it;
        // the next show fills it.
        shownId_ = 0;
    }
}

void KagSelectWindow::detachLayout()
{
    layout_ = nullptr;
    shownId_ = 0;
}

bool KagSelectWindow::show(std::int32_t id, const SelectDescription& description)
{
    if (id == shownId_) {
        return false;
    }
    shownId_ = id;
    const bool yesNo = description.flags[0] != 0;
    count_ = yesNo ? kYesNoAnswers : description.count;
    if (id != focusId_) {
        focusId_ = id;
        focus_ = yesNo ? kNoAnswer : 0;
    }
    if (layout_ == nullptr) {
        return true;
    }
    const std::int32_t shownWindow = yesNo ? 0 : selectWindowIndex(description.count);
    for (int window = 0; window < kSelectWindowCount; ++window) {
        layout_->setNodesVisible(window == shownWindow, numberedNode("window_%d", window));
    }
    const std::string title =
        description.flags[kFitTitleFlag] != 0 ? fittedTitle(*layout_, description.title) : description.title;
    setSelectText(*layout_, orlet::OlQID("win_comment"), title, 255, 255, 255);
    for (int choice = 0; choice < description.count && choice < kSelectMaxChoices; ++choice) {
        const SelectDescription::Entry& entry = description.entries[static_cast<std::size_t>(choice)];
        // A choice taken in an earlier play shows green.
        const std::uint8_t red = entry.chosen ? 100 : 200;
        const std::uint8_t green = 200;
        const std::uint8_t blue = entry.chosen ? 100 : 200;
        setSelectText(*layout_, numberedNode("text_%d", choice), entry.label, red, green, blue);
    }
    showFocusMark();
    if (tvn::gui::GuiTransitionManager* transitions = selectTransitions(*layout_)) {
        transitions->addOpen(layout_->getName(), 0, kSelectTransitionSeconds);
    }
    return true;
}

void KagSelectWindow::hide()
{
    if (shownId_ == 0) {
        return;
    }
    shownId_ = 0;
    if (layout_ == nullptr) {
        return;
    }
    if (tvn::gui::GuiTransitionManager* transitions = selectTransitions(*layout_)) {
        transitions->addClose(layout_->getName(), 0, kSelectTransitionSeconds);
    }
}

void KagSelectWindow::moveFocus(std::int32_t step)
{
    if (shownId_ == 0 || count_ <= 0) {
        return;
    }
    focus_ = ((focus_ + step) % count_ + count_) % count_;
    showFocusMark();
}

void KagSelectWindow::showFocusMark() const
{
    if (layout_ == nullptr) {
        return;
    }
    for (int choice = 0; choice < kSelectMaxChoices; ++choice) {
        layout_->setNodesVisible(choice == focus_, numberedNode("focus_%d", choice));
    }
}

} // namespace mirel::app::menu
