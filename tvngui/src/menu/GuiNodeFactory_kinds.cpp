// The factory's creators: they know every node kind, the menu and the widget,
// so they sit above all of them; code below reaches the factory only through
// its slots in GuiNodeFactory.h.
#include "../node/GuiNodeFactory.h"

#include <new>

#include "../component/AttachmentListComponentNode.h"
#include "../component/AutoScrollListComponentNode.h"
#include "../component/BlurComponentNode.h"
#include "../component/ButtonComponentNode.h"
#include "../component/ButtonGaugeComponentNode.h"
#include "../component/ButtonSetComponentNode.h"
#include "../collision/CollisionNode.h"
#include "../component/CustomComponentNode.h"
#include "../component/DialogComponentNode.h"
#include "../component/GaugeComponentNode.h"
#include "../component/GlowComponentNode.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "../component/HPGaugeComponentNode.h"
#include "../component/IconComponentNode.h"
#include "../node/ImageNode.h"
#include "../component/InputTextComponentNode.h"
#include "../component/KeySignalComponentNode.h"
#include "../component/ListComponentNode.h"
#include "../component/ListItemComponentNode.h"
#include "../component/LogComponentNode.h"
#include "../component/MagneticSliderComponentNode.h"
#include "../component/NoiseComponentNode.h"
#include "../node/MovieNode.h"
#include "../node/PadImageNode.h"
#include "../node/NineGridNode.h"
#include "../node/NumericalNode.h"
#include "../component/ScrollTextComponentNode.h"
#include "../component/ScrollbarComponentNode.h"
#include "../component/ScrollviewComponentNode.h"
#include "../component/SliderBarComponentNode.h"
#include "../component/TabComponentNode.h"
#include "../node/TextNode.h"
#include "../component/WindowComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {
namespace {

// The counting allocator's nothrow form: null when it cannot supply the block.
template <class Node>
Node* allocateNode(GuiWidget* widget, GuiNode* parent)
{
    // Node must be a complete type with a constructor taking these two pointers, which is why the
    // kinds' headers are included above. When no block can be had the constructor does not run and
    // the expression is null; an exception thrown by a constructor would still pass through.
    return new (std::nothrow) Node(widget, parent);
}

} // namespace

// Turns a slot into a node by handing both pointers unchanged to the creator of that kind.
// Creators with a narrower return type lose it here, since every result becomes a GuiNode pointer.
// A null result has two causes the caller cannot tell apart: no memory for the node, or a slot
// value without a case.
GuiNode* GuiNodeFactory::create(Slot slot, GuiWidget* widget, GuiNode* parent)
{
    // There is no default label, so a compiler that checks enum switches can report a slot added
    // without a case. A new kind needs its Slot value, its creator and a case here.
    switch (slot) {
    case Slot::Node:
        return createNode(widget, parent);
    case Slot::CollisionNode:
        return createCollisionNode(widget, parent);
    case Slot::ImageNode:
        return createImageNode(widget, parent);
    case Slot::PadImageNode:
        return createPadImageNode(widget, parent);
    case Slot::NineGridNode:
        return createNineGridNode(widget, parent);
    case Slot::NumericalNode:
        return createNumericalNode(widget, parent);
    case Slot::TextNode:
        return createTextNode(widget, parent);
    // This makes a node of kind WidgetNode, not a GuiWidget; widgets come from createWidget and
    // have no slot in this switch.
    case Slot::WidgetNode:
        return createWidgetNode(widget, parent);
    case Slot::MovieNode:
        return createMovieNode(widget, parent);
    case Slot::AttachmentListComponentNode:
        return createAttachmentListComponentNode(widget, parent);
    case Slot::AutoScrollListComponentNode:
        return createAutoScrollListComponentNode(widget, parent);
    case Slot::ButtonComponentNode:
        return createButtonComponentNode(widget, parent);
    case Slot::ButtonSetComponentNode:
        return createButtonSetComponentNode(widget, parent);
    // The plain ComponentNode has its own slot beside the more specific component kinds, so it is
    // a kind that can be asked for and not just a base.
    case Slot::ComponentNode:
        return createComponentNode(widget, parent);
    case Slot::CustomComponentNode:
        return createCustomComponentNode(widget, parent);
    case Slot::GaugeComponentNode:
        return createGaugeComponentNode(widget, parent);
    case Slot::IconComponentNode:
        return createIconComponentNode(widget, parent);
    case Slot::InputTextComponentNode:
        return createInputTextComponentNode(widget, parent);
    case Slot::ListComponentNode:
        return createListComponentNode(widget, parent);
    case Slot::ListItemComponentNode:
        return createListItemComponentNode(widget, parent);
    case Slot::MagneticSliderComponentNode:
        return createMagneticSliderComponentNode(widget, parent);
    case Slot::ScrollbarComponentNode:
        return createScrollbarComponentNode(widget, parent);
    case Slot::ScrollviewComponentNode:
        return createScrollviewComponentNode(widget, parent);
    case Slot::SliderBarComponentNode:
        return createSliderBarComponentNode(widget, parent);
    case Slot::TabComponentNode:
        return createTabComponentNode(widget, parent);
    case Slot::WindowComponentNode:
        return createWindowComponentNode(widget, parent);
    case Slot::LogComponentNode:
        return createLogComponentNode(widget, parent);
    case Slot::ScrollTextComponentNode:
        return createScrollTextComponentNode(widget, parent);
    case Slot::KeySignalComponentNode:
        return createKeySignalComponentNode(widget, parent);
    case Slot::GlowComponentNode:
        return createGlowComponentNode(widget, parent);
    case Slot::BlurComponentNode:
        return createBlurComponentNode(widget, parent);
    case Slot::NoiseComponentNode:
        return createNoiseComponentNode(widget, parent);
    case Slot::DialogComponentNode:
        return createDialogComponentNode(widget, parent);
    case Slot::HPGaugeComponentNode:
        return createHPGaugeComponentNode(widget, parent);
    case Slot::ButtonGaugeComponentNode:
        return createButtonGaugeComponentNode(widget, parent);
    }
    // Reached only by a value that matches no case, such as an integer cast to Slot, because each
    // case above returns.
    return nullptr;
}

// Menus have no case in create: they are built from a name alone, without a widget or parent. The
// result is null when the allocation fails, so check it before use.
GuiMenu* GuiNodeFactory::createMenu(const orlet::OlQID& name)
{
    return new (std::nothrow) GuiMenu(name);
}

// Like createMenu, this stands outside the slot switch, because a widget is what the node creators
// take as their first argument and so has to exist before its nodes. Both arguments go straight to
// the constructor, and a failed allocation gives null.
GuiWidget* GuiNodeFactory::createWidget(const orlet::OlQID& name, const char* layerName)
{
    return new (std::nothrow) GuiWidget(name, layerName);
}

// Makes the plain GuiNode with no derived behaviour. As with the other node creators, the factory
// keeps no pointer to the result itself.
GuiNode* GuiNodeFactory::createNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<GuiNode>(widget, parent);
}

// Returns the concrete type, so a direct caller can use CollisionNode's own members without a
// cast; through create the same node arrives as a GuiNode.
CollisionNode* GuiNodeFactory::createCollisionNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<CollisionNode>(widget, parent);
}

// The result is widened to GuiNode, so callers see only the base interface. A null from
// allocateNode stays null through that conversion.
GuiNode* GuiNodeFactory::createImageNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ImageNode>(widget, parent);
}

// A separate class from ImageNode with its own slot, so a change to createImageNode does not reach
// it.
GuiNode* GuiNodeFactory::createPadImageNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<PadImageNode>(widget, parent);
}

// Hides the concrete class behind GuiNode; callers need no NineGridNode header.
GuiNode* GuiNodeFactory::createNineGridNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<NineGridNode>(widget, parent);
}

// Widened to GuiNode like the image kinds, whereas createTextNode keeps its concrete type.
GuiNode* GuiNodeFactory::createNumericalNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<NumericalNode>(widget, parent);
}

// Keeps the TextNode type for direct callers, who must still test for null before calling its
// members.
TextNode* GuiNodeFactory::createTextNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<TextNode>(widget, parent);
}

// The widget argument is passed on as for any other node; no new GuiWidget is allocated by this
// creator itself.
WidgetNode* GuiNodeFactory::createWidgetNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<WidgetNode>(widget, parent);
}

// Only the node is allocated here; the creator takes no movie name, so whatever is to play has to
// be set on the node afterwards.
GuiNode* GuiNodeFactory::createMovieNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<MovieNode>(widget, parent);
}

// Receives no list contents, only the widget and parent; the caller gets the node through the base
// interface.
GuiNode* GuiNodeFactory::createAttachmentListComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<AttachmentListComponentNode>(widget, parent);
}

// Allocates its own class and does not go through createListComponentNode, so the two list kinds
// can change separately.
GuiNode* GuiNodeFactory::createAutoScrollListComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<AutoScrollListComponentNode>(widget, parent);
}

// One of the creators with a concrete return type; narrowing it to GuiNode would break callers
// that rely on ButtonComponentNode.
ButtonComponentNode* GuiNodeFactory::createButtonComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ButtonComponentNode>(widget, parent);
}

// Makes the set's node alone; this function calls no button creator.
GuiNode* GuiNodeFactory::createButtonSetComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ButtonSetComponentNode>(widget, parent);
}

// ComponentNode has no include of its own above, so its full definition must come in through one
// of the other headers. Removing includes here can break this line first.
ComponentNode* GuiNodeFactory::createComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ComponentNode>(widget, parent);
}

// Keeps the concrete type, so code that sets up a custom component can work on it directly after
// the null check.
CustomComponentNode* GuiNodeFactory::createCustomComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<CustomComponentNode>(widget, parent);
}

// The gauge, HP gauge and button gauge each have a slot and a creator; none of the three creators
// calls another.
GuiNode* GuiNodeFactory::createGaugeComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<GaugeComponentNode>(widget, parent);
}

// Returns the base pointer, so anything specific to icons has to go through GuiNode's interface or
// a cast.
GuiNode* GuiNodeFactory::createIconComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<IconComponentNode>(widget, parent);
}

// Concrete return type for direct callers; the value is null if the allocation failed.
InputTextComponentNode* GuiNodeFactory::createInputTextComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<InputTextComponentNode>(widget, parent);
}

// Makes the list node without calling createListItemComponentNode; items are requested through
// their own slot.
GuiNode* GuiNodeFactory::createListComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ListComponentNode>(widget, parent);
}

// The parent is passed through unchecked: nothing here requires it to be a list.
GuiNode* GuiNodeFactory::createListItemComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ListItemComponentNode>(widget, parent);
}

// Independent of createSliderBarComponentNode; a slot for one never yields the other.
GuiNode* GuiNodeFactory::createMagneticSliderComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<MagneticSliderComponentNode>(widget, parent);
}

// Makes a scrollbar by itself, with no link to a scroll view beyond the widget and parent given.
GuiNode* GuiNodeFactory::createScrollbarComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ScrollbarComponentNode>(widget, parent);
}

// Unlike the scrollbar creator, this one keeps its concrete type for direct callers.
ScrollviewComponentNode* GuiNodeFactory::createScrollviewComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ScrollviewComponentNode>(widget, parent);
}

// No range or value is taken here, so a slider needs its set-up after creation.
GuiNode* GuiNodeFactory::createSliderBarComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<SliderBarComponentNode>(widget, parent);
}

// Widened to GuiNode; the implicit conversion compiles only while TabComponentNode derives
// publicly from it.
GuiNode* GuiNodeFactory::createTabComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<TabComponentNode>(widget, parent);
}

// The window is a node inside a widget, built from the same two pointers as the other kinds.
GuiNode* GuiNodeFactory::createWindowComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<WindowComponentNode>(widget, parent);
}

// A log node is an ordinary node here, made per request and not shared between widgets.
GuiNode* GuiNodeFactory::createLogComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<LogComponentNode>(widget, parent);
}

// Takes no text; the caller has to supply it once the node exists.
GuiNode* GuiNodeFactory::createScrollTextComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ScrollTextComponentNode>(widget, parent);
}

// Returned through the base interface, with null passed on when there was no memory.
GuiNode* GuiNodeFactory::createKeySignalComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<KeySignalComponentNode>(widget, parent);
}

// Glow, blur and noise are made as nodes of their own, each with a slot, and not as options on
// another node.
GuiNode* GuiNodeFactory::createGlowComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<GlowComponentNode>(widget, parent);
}

// No blur setting is passed in; only the placement under widget and parent is fixed here.
GuiNode* GuiNodeFactory::createBlurComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<BlurComponentNode>(widget, parent);
}

// Follows the same null rule as the glow and blur creators.
GuiNode* GuiNodeFactory::createNoiseComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<NoiseComponentNode>(widget, parent);
}

// The dialog keeps its concrete type, while the window creator returns the base pointer.
DialogComponentNode* GuiNodeFactory::createDialogComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<DialogComponentNode>(widget, parent);
}

// Allocates HPGaugeComponentNode directly, so changes to createGaugeComponentNode have no effect
// on it.
GuiNode* GuiNodeFactory::createHPGaugeComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<HPGaugeComponentNode>(widget, parent);
}

// The conversion to GuiNode is all that this function asks of the class; it assumes no relation to
// the button or gauge kinds.
GuiNode* GuiNodeFactory::createButtonGaugeComponentNode(GuiWidget* widget, GuiNode* parent)
{
    return allocateNode<ButtonGaugeComponentNode>(widget, parent);
}

} // namespace tvn::gui
