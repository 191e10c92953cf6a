#pragma once
// The one factory of the process that allocates menus, widgets, nodes and
// components. Its creators are virtual operations in a fixed order; callers
// address them by slot (Slot, create), so the order below is the interface.
// Every creator allocates through the counting allocator and answers null
// when that fails. A node is made for its owner widget and parent but not
// linked into the parent; the caller appends it.
#include <cstdint>

#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"

namespace tvn::gui {

class ButtonComponentNode;
class CollisionNode;
class ComponentNode;
class CustomComponentNode;
class DialogComponentNode;
class GuiMenu;
class GuiNode;
class GuiWidget;
class InputTextComponentNode;
class ScrollviewComponentNode;
class TextNode;
class WidgetNode;

class GuiNodeFactory : public orlet::OlMemoryObjectAttr<> {
public:
    // The node and component slots; 0 is the destructor, 1 the menu, 2 the
    // widget.
    enum class Slot : std::int32_t {
        Node = 3,
        CollisionNode,
        ImageNode,
        PadImageNode,
        NineGridNode,
        NumericalNode,
        TextNode,
        WidgetNode,
        MovieNode,
        AttachmentListComponentNode,
        AutoScrollListComponentNode,
        ButtonComponentNode,
        ButtonSetComponentNode,
        ComponentNode,
        CustomComponentNode,
        GaugeComponentNode,
        IconComponentNode,
        InputTextComponentNode,
        ListComponentNode,
        ListItemComponentNode,
        MagneticSliderComponentNode,
        ScrollbarComponentNode,
        ScrollviewComponentNode,
        SliderBarComponentNode,
        TabComponentNode,
        WindowComponentNode,
        LogComponentNode,
        ScrollTextComponentNode,
        KeySignalComponentNode,
        GlowComponentNode,
        BlurComponentNode,
        NoiseComponentNode,
        DialogComponentNode,
        HPGaugeComponentNode,
        ButtonGaugeComponentNode,
    };

    // Makes the global factory unless there is one.
    static void createInstance();
    // Deletes it; nothing when there is none.
    static void releaseInstance();
    // The global factory; null before createInstance and after releaseInstance.
    static GuiNodeFactory* getInstance();

    // The creator of `slot` (null for a number outside the node slots).
    GuiNode* create(Slot slot, GuiWidget* widget, GuiNode* parent);

    // Slot 0.
    virtual ~GuiNodeFactory() = default;
    // Slots 1 and 2. `name` is the widget's layer id, `layerName` its full base name.
    virtual GuiMenu* createMenu(const orlet::OlQID& name);
    virtual GuiWidget* createWidget(const orlet::OlQID& name, const char* layerName);
    // Slots 3 to 37, in order. Types the framework does not have yet answer
    // null and are typed as plain nodes until they come.
    virtual GuiNode* createNode(GuiWidget* widget, GuiNode* parent);
    virtual CollisionNode* createCollisionNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createImageNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createPadImageNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createNineGridNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createNumericalNode(GuiWidget* widget, GuiNode* parent);
    virtual TextNode* createTextNode(GuiWidget* widget, GuiNode* parent);
    virtual WidgetNode* createWidgetNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createMovieNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createAttachmentListComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createAutoScrollListComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual ButtonComponentNode* createButtonComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createButtonSetComponentNode(GuiWidget* widget, GuiNode* parent);
    // The bare component base; the layout's "ComponentNode" makes slot 17's.
    virtual ComponentNode* createComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual CustomComponentNode* createCustomComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createGaugeComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createIconComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual InputTextComponentNode* createInputTextComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createListComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createListItemComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createMagneticSliderComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createScrollbarComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual ScrollviewComponentNode* createScrollviewComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createSliderBarComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createTabComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createWindowComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createLogComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createScrollTextComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createKeySignalComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createGlowComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createBlurComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createNoiseComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual DialogComponentNode* createDialogComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createHPGaugeComponentNode(GuiWidget* widget, GuiNode* parent);
    virtual GuiNode* createButtonGaugeComponentNode(GuiWidget* widget, GuiNode* parent);
};

} // namespace tvn::gui
