/*
 * Links one loaded widget to its menu in both directions: states, updates and draws go down to it,
 * and its questions about the menu come back up. Names, settings and controllers are only stored
 * at first; createWidget then loads the layer, sets the widget up, places it and announces it, so
 * whatever should shape the widget has to be stored before that call. Until a widget exists, the
 * state and forwarding calls do nothing.
 */
#include "GuiMenuSection.h"

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

GuiMenuSection::GuiMenuSection(GuiMenu& menu) : menu_(menu)
{
    // Only a capacity hint: a third controller still fits, at the cost of a reallocation.
    controllers_.reserve(2);
}

GuiMenuSection::~GuiMenuSection()
{
    // The manager's layer list may keep the widget beyond its section, so
    // controllers still listening to it (the menu is open) leave it first.
    if (widget_ && menu_.getState() == GuiMenu::kOpened) {
        for (const auto& controller : controllers_) {
            controller->onCloseStart(*widget_);
        }
    }
    // A widget that has since been given another section keeps that link. Clearing its own link
    // here stops a surviving widget from calling into a destroyed section.
    if (widget_ && widget_->getSection() == this) {
        widget_->setSection(nullptr);
    }
}

// Both sets of constants must stay equal, so a kind can be compared with either; changing just one
// stops the build.
static_assert(GuiWidget::kLandscapeSection == GuiMenuSection::kLandscape &&
              GuiWidget::kPortraitSection == GuiMenuSection::kPortrait);

bool GuiMenuSection::isCurrent() const
{
    return menu_.isCurrentSection(this);
}

orlet::OlQID GuiMenuSection::getMenuName() const
{
    return menu_.getName();
}

bool GuiMenuSection::isMenuInputEnabled() const
{
    return menu_.isInputEnabled();
}

void GuiMenuSection::setNames(const char* layerName, const char* path)
{
    // Null becomes an empty string, because assigning a null pointer to std::string is undefined.
    layerName_ = layerName != nullptr ? layerName : "";
    path_ = path != nullptr ? path : "";
}

// Takes ownership. A controller added after createWidget still gets later states and updates, but
// misses onWidgetCreated and has no say in the touch area.
void GuiMenuSection::addController(std::unique_ptr<IGuiMenuController> controller)
{
    controllers_.push_back(std::move(controller));
}

void GuiMenuSection::createWidget(std::int32_t id, bool loadOnly)
{
    GuiManager* manager = menu_.getManager();
    GuiWidget* widget = manager != nullptr ? manager->loadLayerFile(layerName_, path_, loadOnly) : nullptr;
    // Leaves before any member changes, so a failed load brings no controller callback.
    if (widget == nullptr) {
        return;
    }
    widget_.reset(widget);
    widget->setSection(this);
    bool touchArea = false;
    for (const auto& controller : controllers_) {
        // One controller that needs the area is enough; once one says yes, the later ones are not
        // asked.
        touchArea = touchArea || controller->needsTouchArea();
    }
    widget->setup(id, touchArea, backButton_, backButtonPassThrough_);
    place(*widget);
    // A second loop, so that controllers first meet the widget after setup and placement.
    for (const auto& controller : controllers_) {
        controller->onWidgetCreated(*widget);
    }
}

void GuiMenuSection::place(GuiWidget& widget) const
{
    WidgetTransform& transform = widget.getTransform();
    transform.setPosition(position_[0], position_[1]);
    // The array holds x, y, z but the call takes z first: a stored {10, 20, 30} is passed as 30,
    // 20, 10.
    transform.setRotation3(rotation_[2], rotation_[1], rotation_[0]);
    transform.setScale(scale_[0], scale_[1]);
    transform.setAnchor(anchor_);
    transform.setViewPoint(viewPoint_[0], viewPoint_[1]);
    transform.setViewTarget(viewTarget_[0], viewTarget_[1], viewTarget_[2]);
    // Without the element the widget keeps the mode it already has; the initial value of viewMode_
    // is not passed on.
    if (viewModeSet_) {
        transform.setViewMode(viewMode_);
    }
    if (shadowSet_) {
        transform.setShadow(shadow_[0], shadow_[1], shadow_[2], shadow_[3], shadow_[4], shadow_[5], true);
    }
    // Comes last so that it sees the values set above.
    transform.updatePerspectiveFlag();
}

void GuiMenuSection::onOpenStart()
{
    if (widget_) {
        widget_->broadcastOpenStart();
    }
}

void GuiMenuSection::onCloseStart()
{
    if (widget_) {
        widget_->broadcastCloseStart();
        for (const auto& controller : controllers_) {
            controller->onCloseStart(*widget_);
        }
    }
}

void GuiMenuSection::onOpened()
{
    if (widget_) {
        widget_->broadcastOpened();
        for (const auto& controller : controllers_) {
            controller->onOpened(*widget_);
        }
    }
}

void GuiMenuSection::onClosed()
{
    if (widget_) {
        widget_->broadcastClosed();
        for (const auto& controller : controllers_) {
            controller->onClosed(*widget_);
        }
    }
}

void GuiMenuSection::update(float step)
{
    if (widget_) {
        widget_->update(step, false);
        for (const auto& controller : controllers_) {
            controller->update(*widget_, step);
        }
    }
}

void GuiMenuSection::draw()
{
    if (widget_) {
        widget_->draw();
    }
}

void GuiMenuSection::relayout(bool flag)
{
    if (widget_) {
        widget_->relayout(flag);
    }
}

void GuiMenuSection::refresh()
{
    if (widget_) {
        widget_->refreshTexts();
    }
}

void GuiMenuSection::resetTransform()
{
    if (widget_) {
        widget_->getTransform().resetTransform();
    }
}

void GuiMenuSection::setPriority(std::uint16_t priority)
{
    if (widget_) {
        widget_->setPriority(priority);
    }
}

bool GuiMenuSection::hasAttachmentList() const
{
    return widget_ && widget_->hasAttachmentList();
}

std::uint32_t GuiMenuSection::getWidgetFlags() const
{
    // Being nonzero, the fallback makes GuiMenu::isInputEnabled answer false when this section is
    // the current one.
    return widget_ ? widget_->getFlags() : 32u;
}

void GuiMenuSection::setWidgetFlags(bool clear, std::uint32_t bits)
{
    if (widget_) {
        widget_->setFlags(clear, bits);
    }
}

orlet::OlQID GuiMenuSection::getLayerQID() const
{
    GuiManager* manager = menu_.getManager();
    return manager != nullptr ? manager->makeLayerQID(layerName_.c_str()) : orlet::OlQID();
}

} // namespace tvn::gui
