// A text field: its life and layout, the text it shows, the hit area's
// events, and the text dialog from the click that opens it to the frame
// after it closed.
#include "InputTextComponentNode.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "orlet/OlLogger.h"
#include "../collision/CollisionNode.h"
#include "../platform/GuiInputDialog.h"
#include "tvn/gui/GuiServices.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../node/TextNode.h"
#include "../text/Utf8Text.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// StringCount counts characters of up to four UTF-8 bytes each.
constexpr std::int64_t kBytesPerCharacter = 4;

// The direct child of that name, or null for an empty name.
GuiNode* namedChild(const GuiNode& parent, const orlet::OlQID& name)
{
    return isZeroId(name) ? nullptr : parent.findChildByKey(name);
}

CollisionNode* collisionChild(const GuiNode& parent, const orlet::OlQID& name)
{
    GuiNode* child = namedChild(parent, name);
    return child != nullptr ? child->asCollisionNode() : nullptr;
}

TextNode* textChild(const GuiNode& parent, const orlet::OlQID& name)
{
    GuiNode* child = namedChild(parent, name);
    return child != nullptr ? child->asTextNode() : nullptr;
}

} // namespace

InputTextComponentNode::InputTextComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

InputTextComponentNode::~InputTextComponentNode()
{
    // Otherwise the other menus would wait for a dialog nobody ends.
    endDialog();
    // The hit area is a child and still alive: the child list goes after
    // this body.
    if (CollisionNode* hit = getCollisionNode()) {
        hit->removeListener(this);
    }
    if (NodeTimeLine* timeLine = getTimeLine()) {
        timeLine->removeListener(this);
    }
}

// --- Layout and copying --------------------------------------------------------

const GutElement* InputTextComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    readProperties(element, true);
    return stop;
}

const GutElement* InputTextComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    readProperties(element, false);
    return stop;
}

void InputTextComponentNode::readProperties(const GutElement& element, bool withNames)
{
    if (withNames) {
        if (element.findChild(gutKey("TextName")) != nullptr) {
            textNode_ = textChild(*this, readNameProperty(element, "TextName"));
        }
        if (element.findChild(gutKey("CollisionName")) != nullptr) {
            setCollisionNode(collisionChild(*this, readNameProperty(element, "CollisionName")));
        }
    }
    // Every load starts the shortcut over, so a referring element without
    // one clears the copy's.
    CollisionNode* hit = getCollisionNode();
    if (hit != nullptr) {
        hit->setInputMask(0);
    }
    if (const GutElement* count = element.findChild(gutKey("StringCount"))) {
        const std::int64_t characters = count->getInt(0);
        if (characters > 0) {
            maxLength_ = static_cast<std::int32_t>(
                std::min<std::int64_t>(characters * kBytesPerCharacter, std::numeric_limits<std::int32_t>::max()));
        }
    }
    if (const GutElement* shortcut = element.findChild(gutKey("Shortcut"))) {
        const auto bits = static_cast<std::uint32_t>(shortcut->getInputBits(0));
        if (hit != nullptr && bits != 0) {
            hit->setInputMask(bits);
        }
    }
    if (const GutElement* bind = element.findChild(gutKey("TitleBind"))) {
        const std::string binding = bind->getString();
        if (!binding.empty()) {
            titleBind_ = binding;
            title_ = binding;
        }
    }
}

GuiNode* InputTextComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new InputTextComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void InputTextComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const InputTextComponentNode* field = const_cast<GuiNode&>(source).asInputTextComponent();
    if (field == nullptr) {
        return;
    }
    // The children were rebuilt as copies: the named nodes are found again.
    const CollisionNode* sourceHit = field->getCollisionNode();
    setCollisionNode(sourceHit != nullptr ? collisionChild(*this, sourceHit->getName()) : nullptr);
    textNode_ = field->textNode_ != nullptr ? textChild(*this, field->textNode_->getName()) : nullptr;
    maxLength_ = field->maxLength_;
    option1_ = field->option1_;
    option2_ = field->option2_;
    option4_ = field->option4_;
    option8_ = field->option8_;
    masked_ = field->masked_;
    option32_ = field->option32_;
}

void InputTextComponentNode::onRelayoutDone()
{
    if (CollisionNode* hit = getCollisionNode()) {
        hit->addListener(this);
    }
    // Registers with the timeline.
    ComponentNode::onRelayoutDone();
}

// --- The public face ---------------------------------------------------------------

void InputTextComponentNode::setEnabled(bool enabled)
{
    setInputEnabled(enabled);
    ComponentNode::setEnabled(enabled);
}

void InputTextComponentNode::setInputEnabled(bool enabled)
{
    enabled_ = enabled;
    playLook(enabled ? GuiLabel::Off : GuiLabel::Disable);
}

void InputTextComponentNode::setText(const std::string& text)
{
    text_ = text;
    if (textNode_ != nullptr) {
        // An invalid text counts no characters, so a masked field never
        // shows its bytes.
        textNode_->setText(masked_ ? std::string(utf8Length(text_), '*') : text_);
    }
}

void InputTextComponentNode::setCallback(Callback callback)
{
    callback_ = std::move(callback);
}

std::int32_t InputTextComponentNode::getOptionBits() const
{
    return (option1_ ? 1 : 0) | (option2_ ? 2 : 0) | (option4_ ? 4 : 0) | (option8_ ? 8 : 0) | (masked_ ? 16 : 0) |
           (option32_ ? 32 : 0);
}

// --- The hit area's events -------------------------------------------------------

void InputTextComponentNode::onDown(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (enabled_) {
        logEvent("onDown");
        playLook(GuiLabel::DownStart);
    }
}

void InputTextComponentNode::onUp(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (enabled_) {
        logEvent("onUp");
        playLook(GuiLabel::Off);
    }
}

void InputTextComponentNode::onOut(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (enabled_) {
        logEvent("onOut");
        playLook(GuiLabel::Off);
    }
}

void InputTextComponentNode::onIn(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (enabled_) {
        playLook(GuiLabel::OverStart);
    }
}

void InputTextComponentNode::onCancel(CollisionNode* /*node*/)
{
    if (enabled_) {
        playLook(GuiLabel::Off);
    }
}

void InputTextComponentNode::onClicked(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    logEvent("onClicked");
    if (!enabled_) {
        return;
    }
    if (dialog_ == nullptr) {
        openDialog();
    }
    playLook(GuiLabel::OnStart);
}

void InputTextComponentNode::playLook(GuiLabel label)
{
    playAnimation(getLabel(label));
}

void InputTextComponentNode::logEvent(const char* event) const
{
    orlet::OlLogger::info("[tvngui] %s:%s", getName().c_str(), event);
}

// --- The dialog ----------------------------------------------------------------------

void InputTextComponentNode::openDialog()
{
    setMenusInputEnabled(false);
    dialog_ = std::make_unique<GuiInputDialog>();
    dialogClosed_ = false;
    if (callback_) {
        dialog_->setTextCallback([callback = callback_](InputTextComponentNode* field) { callback(field); });
    }
    // A dialog that cannot open answers (0, "") at once and reports itself
    // closed, so the field's updates end it like any other.
    dialog_->open(
        text_, title_, maxLength_, dialogMode_,
        [this](std::int32_t code, const std::string& text) { finishDialog(code == 1, text); }, getOptionBits());
}

void InputTextComponentNode::finishDialog(bool confirmed, const std::string& text)
{
    if (confirmed) {
        setText(text);
    }
    // A listener may set another text; each hears the one of now.
    const std::string current = text_;
    listeners_.forEach([this, &current, confirmed](IGuiInputTextBehavior& listener) {
        listener.onInputTextFinished(this, current, confirmed);
    });
}

void InputTextComponentNode::onUpdate(float /*dt*/)
{
    if (dialog_ == nullptr) {
        return;
    }
    // The window closes while the poll handles its events; the menus take
    // input again from the frame after that.
    if (!dialogClosed_) {
        dialogClosed_ = !dialog_->isOpen();
        return;
    }
    endDialog();
}

void InputTextComponentNode::onCloseStartFirst()
{
    endDialog();
}

void InputTextComponentNode::endDialog()
{
    if (dialog_ == nullptr) {
        return;
    }
    dialog_.reset();
    dialogClosed_ = false;
    setMenusInputEnabled(true);
}

void InputTextComponentNode::setMenusInputEnabled(bool enable) const
{
    if (GuiServices* manager = getGuiManager()) {
        manager->setAllMenusInputEnabled(enable);
    }
}

} // namespace tvn::gui
