// GuiMenu: pad focus navigation. The focus list, its registration in the
// manager's focus event list, and handleInput, which lets the focus
// listener see each step first and then clicks the focused button or moves
// the focus, as a list (previous and next) or spatially (nearest button in
// the pressed direction).
#include <algorithm>
#include <cmath>
#include <optional>

#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "IGuiMenuFocusBehavior.h"

namespace tvn::gui {
namespace {

// The manager's event list that holds the menus' focus faces.
constexpr std::int32_t kFocusEventList = 9;

// Navigation flag bits.
constexpr std::uint32_t kDpadOnly = 0x1;
constexpr std::uint32_t kStickOnly = 0x2;
constexpr std::uint32_t kSpatial = 0x10;
constexpr std::uint32_t kDecideFourth = 0x100;
constexpr std::uint32_t kDecideThird = 0x200;
constexpr std::uint32_t kWrap = 0x10000;
constexpr std::uint32_t kReportTriggers = 0x40000;
constexpr std::uint32_t kExtraInputs = 0x80000;

// The input bit that kExtraInputs adds to the decide mask.
constexpr std::uint32_t kExtraDecideBit = 0x2000;
// Farther than any two points of a layout, so the first candidate wins.
constexpr float kNoCandidateDistance = 1000000.0f;

template <class Ask>
bool asked(Ask&& ask)
{
    bool handled = false;
    ask(handled);
    return handled;
}

// Visible in its tree: the node and every ancestor visible, and the owner
// widget shown (a hidden layer hides its buttons from the pad too).
bool isVisibleInTree(const GuiNode* node)
{
    if (node == nullptr || (node->getOwner() != nullptr && !node->getOwner()->isShown())) {
        return false;
    }
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

GuiNode::Pair centreOf(const GuiNode& node)
{
    const GuiNode::Pair& position = node.getPosition();
    const GuiNode::Pair& size = node.getSize();
    return {position[0] + size[0] * 0.5f, position[1] + size[1] * 0.5f};
}

ButtonComponentNode* buttonOf(GuiNode* node)
{
    return node != nullptr ? node->asButtonComponent() : nullptr;
}

} // namespace

void GuiMenu::addFocusItem(GuiInterface* item)
{
    ButtonComponentNode* button = item != nullptr ? buttonOf(item->getNode()) : nullptr;
    CollisionNode* hit = button != nullptr ? button->getCollisionNode() : nullptr;
    if (hit == nullptr) {
        return;
    }
    hit->setFocusTarget(true);
    focusItems_.push_back(item);
}

void GuiMenu::clearFocusItems()
{
    focusItems_.clear();
    focusIndex_ = 0;
}

GuiInterface* GuiMenu::getFocusItem(std::int32_t index) const
{
    if (index < 0 || index >= getFocusItemCount()) {
        return nullptr;
    }
    return focusItems_[static_cast<std::size_t>(index)];
}

void GuiMenu::enableFocusNavigation(std::uint32_t flags)
{
    if (focusItems_.empty() || manager_ == nullptr) {
        return;
    }
    manager_->addEventListener(this, kFocusEventList);
    navigationFlags_ = flags;
}

void GuiMenu::disableFocusNavigation()
{
    if (manager_ != nullptr) {
        manager_->removeEventListener(this, kFocusEventList);
    }
}

void GuiMenu::removeFocusListener(IGuiMenuFocusBehavior* listener)
{
    if (focusListener_ == listener) {
        focusListener_ = nullptr;
    }
}

bool GuiMenu::notifyRawInput(std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat)
{
    return focusListener_ != nullptr &&
           asked([&](bool& h) { focusListener_->onFocusRawInput(this, on, trigger, repeat, h); });
}

GuiNode* GuiMenu::focusNode(std::int32_t index) const
{
    GuiInterface* item = getFocusItem(index);
    return item != nullptr ? item->getNode() : nullptr;
}

bool GuiMenu::askFocusNavigate()
{
    return focusListener_ != nullptr && asked([&](bool& h) { focusListener_->onFocusNavigate(this, h); });
}

void GuiMenu::handleInput(GuiNode* /*node*/, std::uint32_t /*on*/, std::uint32_t trigger, std::uint32_t repeat,
                          std::uint32_t /*release*/, bool& handled)
{
    if (repeat != 0 && focusListener_ != nullptr &&
        asked([&](bool& h) { focusListener_->onFocusRepeat(this, repeat, h); })) {
        handled = true;
        return;
    }
    const std::uint32_t flags = navigationFlags_;
    const std::uint32_t prev = manager_->getPrevInputMask(flags);
    const std::uint32_t next = manager_->getNextInputMask(flags);
    const bool paging = (repeat & (prev | next)) != 0;
    if (paging && askFocusNavigate()) {
        handled = true;
        return;
    }

    const std::int32_t cur = focusIndex_;
    if ((flags & kReportTriggers) != 0 && trigger != 0) {
        if (!focusNavigationEnabled_) {
            return;
        }
        if (focusListener_ != nullptr &&
            asked([&](bool& h) { focusListener_->onFocusItemInput(this, cur, trigger, h); })) {
            handled = true;
            return;
        }
    }

    std::uint32_t decide = (flags & kDecideFourth) != 0  ? manager_->getFourthButtonBit()
                           : (flags & kDecideThird) != 0 ? manager_->getThirdButtonBit()
                                                         : manager_->getDecideButtonBit();
    if ((flags & kExtraInputs) != 0) {
        decide |= kExtraDecideBit;
    }
    if ((trigger & decide) != 0) {
        if (!focusNavigationEnabled_) {
            return;
        }
        handled = true;
        if (ButtonComponentNode* button = buttonOf(focusNode(cur)); button != nullptr) {
            button->click(true);
        }
        return;
    }

    const std::optional<std::int32_t> target =
        (flags & kSpatial) != 0 ? spatialTarget(repeat, handled) : listTarget(repeat, prev, next, handled);
    if (!target.has_value() || *target == focusIndex_) {
        return;
    }
    handled = true;
    focusIndex_ = *target;
    if (focusListener_ != nullptr) {
        focusListener_->onFocusChanged(this, *target, focusNode(*target));
    }
}

std::optional<std::int32_t> GuiMenu::spatialTarget(std::uint32_t repeat, bool& handled)
{
    const std::uint32_t flags = navigationFlags_;
    const bool stickOnly = (flags & kStickOnly) != 0;
    const bool dpadOnly = (flags & kDpadOnly) != 0;
    const bool rightStick = (flags & kExtraInputs) != 0;
    // Searched in this order; the first pressed one is taken.
    const std::uint32_t masks[4] = {
        manager_->getLeftInputMask(stickOnly, dpadOnly, rightStick),
        manager_->getRightInputMask(stickOnly, dpadOnly, rightStick),
        manager_->getUpInputMask(stickOnly, dpadOnly, rightStick),
        manager_->getDownInputMask(stickOnly, dpadOnly, rightStick),
    };
    constexpr std::int32_t kDirections[4] = {IGuiMenuFocusBehavior::kLeft, IGuiMenuFocusBehavior::kRight,
                                             IGuiMenuFocusBehavior::kUp, IGuiMenuFocusBehavior::kDown};

    const std::int32_t cur = focusIndex_;
    const GuiNode* current = focusNode(cur);
    if (current == nullptr) {
        return cur;
    }
    if ((repeat & (masks[0] | masks[1] | masks[2] | masks[3])) != 0 && askFocusNavigate()) {
        handled = true;
        return std::nullopt;
    }
    if (!focusNavigationEnabled_) {
        return std::nullopt;
    }
    const GuiNode::Pair from = centreOf(*current);

    std::size_t pressed = 0;
    while (pressed < 4 && (repeat & masks[pressed]) == 0) {
        ++pressed;
    }
    if (pressed == 4) {
        return cur;
    }
    const std::int32_t direction = kDirections[pressed];
    std::int32_t target = cur;
    if (focusListener_ != nullptr &&
        asked([&](bool& h) { focusListener_->onFocusDirection(this, direction, target, h); })) {
        handled = true;
        return target;
    }
    handled = true;

    std::int32_t best = cur;
    float bestDistance = kNoCandidateDistance;
    for (std::int32_t i = 0; i < getFocusItemCount(); ++i) {
        const GuiNode* node = focusNode(i);
        if (i == target || !isVisibleInTree(node)) {
            continue;
        }
        const GuiNode::Pair centre = centreOf(*node);
        const float dx = centre[0] - from[0];
        const float dy = centre[1] - from[1];
        const bool candidate = direction == IGuiMenuFocusBehavior::kLeft    ? dx < 0.0f
                               : direction == IGuiMenuFocusBehavior::kRight ? dx > 0.0f
                               : direction == IGuiMenuFocusBehavior::kUp    ? dy < 0.0f
                                                                            : dy > 0.0f;
        // Strictly nearer, so of two at the same distance the lower index stays.
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (candidate && distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<std::int32_t> GuiMenu::listTarget(std::uint32_t repeat, std::uint32_t prev, std::uint32_t next,
                                                bool& handled)
{
    // The listener is asked here a second time, as the list step's own hook.
    if ((repeat & (prev | next)) != 0 && askFocusNavigate()) {
        handled = true;
        return std::nullopt;
    }
    if (!focusNavigationEnabled_) {
        return std::nullopt;
    }
    const bool wrap = (navigationFlags_ & kWrap) != 0;
    const std::int32_t cur = focusIndex_;
    if ((repeat & prev) != 0) {
        handled = true;
        return cur < 0 ? cur : nextVisible(cur, -1, wrap);
    }
    if ((repeat & next) != 0) {
        handled = true;
        return cur > getFocusItemCount() - 1 ? cur : nextVisible(cur, 1, wrap);
    }
    return cur;
}

std::int32_t GuiMenu::nextVisible(std::int32_t from, std::int32_t step, bool wrap) const
{
    const std::int32_t count = getFocusItemCount();
    // Indexes outside the list hold no item: start at its edge, so one
    // round of `count` steps sees every item and the search always ends,
    // keeping the focus when wrapping finds nothing visible.
    std::int32_t i = step > 0 ? std::max(from, -1) : std::min(from, count);
    const std::int32_t end = step > 0 ? count - 1 : 0;
    const std::int32_t restart = step > 0 ? 0 : count - 1;
    for (std::int32_t steps = 0; steps < count; ++steps) {
        if (i == end) {
            if (!wrap) {
                break;
            }
            i = restart;
        } else {
            i += step;
        }
        if (isVisibleInTree(focusNode(i))) {
            return i;
        }
    }
    return from;
}

} // namespace tvn::gui
