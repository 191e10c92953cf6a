// The element generator table and the two ways in: generateElement by a
// type name, generateChildren by the element names of a "Children" list.
// The reference creators are in ComponentNodeFactory_references.cpp.
#include "ComponentNodeFactory.h"

#include <array>
#include <string>

#include "../base/GuiTeardownLog.h"
#include "ComponentNodeFactory_local.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

using Generator = ComponentNodeFactory::ElementGenerator;
using Slot = GuiNodeFactory::Slot;

// A reference's source test through the node's class cast, which answers
// null unless the node is of that class.
template <auto Cast>
bool isOfClass(GuiNode& node)
{
    return (node.*Cast)() != nullptr;
}

bool isCustomComponentNode(GuiNode& node)
{
    return node.asCustomComponent() != nullptr;
}

// The type-less file reference takes a custom component first and, failing
// that, any component: together, any component.
bool isAnyComponentNode(GuiNode& node)
{
    return node.asComponentNode() != nullptr;
}

// The 24 component types in registration order: the word of the type name,
// the stem of the reference creators' names, the class (which names its node
// factory slot) and the class cast.
#define TVN_GUI_COMPONENT_TYPES(X)                                                                \
    X("Button", "Button", ButtonComponentNode, asButtonComponent)                                 \
    X("Window", "Window", WindowComponentNode, asWindowComponent)                                 \
    X("Gauge", "Gauge", GaugeComponentNode, asGaugeComponent)                                     \
    X("Icon", "Icon", IconComponentNode, asIconComponent)                                         \
    X("Scrollbar", "Scrollbar", ScrollbarComponentNode, asScrollbarComponent)                     \
    X("Scrollview", "Scrollview", ScrollviewComponentNode, asScrollviewComponent)                 \
    X("SliderBar", "Slider", SliderBarComponentNode, asSliderBarComponent)                        \
    X("MagneticSlider", "MagneticSlider", MagneticSliderComponentNode, asMagneticSliderComponent) \
    X("List", "List", ListComponentNode, asListComponent)                                         \
    X("AttachmentList", "AttachmentList", AttachmentListComponentNode, asAttachmentListComponent) \
    X("ListItem", "ListItem", ListItemComponentNode, asListItemComponent)                         \
    X("ButtonSet", "ButtonSet", ButtonSetComponentNode, asButtonSetComponent)                     \
    X("Tab", "Tab", TabComponentNode, asTabComponent)                                             \
    X("AutoScrollList", "AutoScrollList", AutoScrollListComponentNode, asAutoScrollListComponent) \
    X("InputText", "InputText", InputTextComponentNode, asInputTextComponent)                     \
    X("Log", "Log", LogComponentNode, asLogComponent)                                             \
    X("ScrollText", "ScrollText", ScrollTextComponentNode, asScrollTextComponent)                 \
    X("KeySignal", "KeySignal", KeySignalComponentNode, asKeySignalComponent)                     \
    X("Glow", "Glow", GlowComponentNode, asGlowComponent)                                         \
    X("Blur", "Blur", BlurComponentNode, asBlurComponent)                                         \
    X("Noise", "Noise", NoiseComponentNode, asNoiseComponent)                                     \
    X("Dialog", "Dialog", DialogComponentNode, asDialogComponent)                                 \
    X("HPGauge", "HPGauge", HPGaugeComponentNode, asHPGaugeComponent)                             \
    X("ButtonGauge", "ButtonGauge", ButtonGaugeComponentNode, asButtonGaugeComponent)

#define TVN_GUI_PLAIN_GENERATOR(word, stem, type, cast) \
    Generator{word "ComponentNode", GeneratorKind::Plain, Slot::type, nullptr, {}},
#define TVN_GUI_WIDGET_REFERENCE_GENERATOR(word, stem, type, cast)                                           \
    Generator{word "ComponentRefNodeOfComponentReferenceWidget", GeneratorKind::WidgetReference, Slot::type, \
              &isOfClass<&GuiNode::cast>, "Create" stem "ComponentNodeReferenceWidget"},
#define TVN_GUI_FILE_REFERENCE_GENERATOR(word, stem, type, cast)                                         \
    Generator{word "ComponentRefNodeOfComponentReferenceFile", GeneratorKind::FileReference, Slot::type, \
              &isOfClass<&GuiNode::cast>, "Create" stem "ComponentNodeReferenceFile"},

// Laid out by hand: the formatter takes a row after a macro for a continued
// line.
// clang-format off
constexpr std::array kGenerators{
    TVN_GUI_COMPONENT_TYPES(TVN_GUI_PLAIN_GENERATOR)
    Generator{"ComponentRefNodeOfComponentReferenceWidget", GeneratorKind::WidgetReference, Slot::CustomComponentNode,
              &isCustomComponentNode, "CreateCustomComponentNodeReferenceWidget"},
    TVN_GUI_COMPONENT_TYPES(TVN_GUI_WIDGET_REFERENCE_GENERATOR)
    Generator{"ComponentRefNodeOfComponentReferenceFile", GeneratorKind::FileReference, Slot::CustomComponentNode,
              &isAnyComponentNode, "CreateCustomComponentNodeReferenceFile"},
    TVN_GUI_COMPONENT_TYPES(TVN_GUI_FILE_REFERENCE_GENERATOR)
    // The element types; "ComponentNode" is the plain custom component.
    Generator{"ComponentNode", GeneratorKind::Plain, Slot::CustomComponentNode, nullptr, {}},
    Generator{"NineGridNode", GeneratorKind::Plain, Slot::NineGridNode, nullptr, {}},
    Generator{"CollisionNode", GeneratorKind::Plain, Slot::CollisionNode, nullptr, {}},
    Generator{"ImageNode", GeneratorKind::Plain, Slot::ImageNode, nullptr, {}},
    Generator{"NumericalNode", GeneratorKind::Plain, Slot::NumericalNode, nullptr, {}},
    Generator{"TextNode", GeneratorKind::Plain, Slot::TextNode, nullptr, {}},
    Generator{"WidgetNode", GeneratorKind::Plain, Slot::WidgetNode, nullptr, {}},
    Generator{"PadImageNode", GeneratorKind::Plain, Slot::PadImageNode, nullptr, {}},
    Generator{"MovieNode", GeneratorKind::Plain, Slot::MovieNode, nullptr, {}},
};
// clang-format on

#undef TVN_GUI_FILE_REFERENCE_GENERATOR
#undef TVN_GUI_WIDGET_REFERENCE_GENERATOR
#undef TVN_GUI_PLAIN_GENERATOR
#undef TVN_GUI_COMPONENT_TYPES

static_assert(kGenerators.size() == 83);

constexpr auto kTypeNames = [] {
    std::array<std::string_view, kGenerators.size()> names{};
    for (std::size_t i = 0; i < kGenerators.size(); ++i) {
        names[i] = kGenerators[i].name;
    }
    return names;
}();

// One level of element nesting for as long as a creator runs.
class ElementNestingLevel {
public:
    explicit ElementNestingLevel(std::int32_t& depth) : depth_(depth) { ++depth_; }
    ~ElementNestingLevel() { --depth_; }
    ElementNestingLevel(const ElementNestingLevel&) = delete;
    ElementNestingLevel& operator=(const ElementNestingLevel&) = delete;

private:
    std::int32_t& depth_;
};

} // namespace

ComponentNodeFactory::ComponentNodeFactory(GuiServices& manager) : owner_(manager)
{
    registerGenerators();
}

ComponentNodeFactory::~ComponentNodeFactory()
{
    noteTeardown("ComponentNodeFactory");
}

void ComponentNodeFactory::registerGenerators()
{
    for (const ElementGenerator& generator : kGenerators) {
        const std::string name(generator.name);
        auto [entry, added] = generators_.emplace(gutKey(name.c_str()), &generator);
        if (!added) {
            orlet::OlLogger::error("ElementGenerator key already exits [%s]", name.c_str());
            entry->second = &generator;
        }
    }
}

std::span<const std::string_view> ComponentNodeFactory::getTypeNames()
{
    return kTypeNames;
}

GuiNode* ComponentNodeFactory::generateElement(const char* typeName, const GutElement& element, GuiWidget* widget,
                                               GuiNode* parent)
{
    // Children and file references nest creators inside creators; a layout
    // must not be able to nest them until the stack runs out.
    if (depth_ >= kMaxElementDepth) {
        logNestingRefused();
        return nullptr;
    }
    auto found = generators_.find(gutKey(typeName));
    if (found == generators_.end()) {
        orlet::OlLogger::warn("GenerateElement::未対応 %s", typeName != nullptr ? typeName : "");
        return nullptr;
    }
    const ElementGenerator& generator = *found->second;
    const ElementNestingLevel level(depth_);
    switch (generator.kind) {
    case GeneratorKind::WidgetReference:
        return createWidgetReference(*this, generator, element, widget, parent);
    case GeneratorKind::FileReference:
        return createFileReference(*this, generator, element, widget, parent);
    case GeneratorKind::Plain:
        break;
    }
    return createPlainElement(generator, element, widget, parent);
}

void ComponentNodeFactory::generateChildren(const GutElement& element, GuiNode& parent)
{
    for (const GutElement* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        GuiNode* node = generateElement(child->getName(), *child, parent.getOwner(), &parent);
        // A new node is never in the list already; should the list refuse
        // it all the same, it is not leaked.
        if (node != nullptr && !parent.appendChild(node, true)) {
            delete node;
        }
    }
}

void logNestingRefused()
{
    orlet::OlLogger::error("[tvngui] GenerateElement: elements nested deeper than %d are refused",
                           static_cast<int>(ComponentNodeFactory::kMaxElementDepth));
}

GuiNode* createPlainElement(const ComponentNodeFactory::ElementGenerator& generator, const GutElement& element,
                            GuiWidget* widget, GuiNode* parent)
{
    GuiNodeFactory* nodes = GuiNodeFactory::getInstance();
    GuiNode* node = nodes != nullptr ? nodes->create(generator.slot, widget, parent) : nullptr;
    if (node != nullptr) {
        // The node is kept whatever its layout answers: a property list
        // without Children is still a node.
        node->loadLayout(element);
    }
    return node;
}

} // namespace tvn::gui
