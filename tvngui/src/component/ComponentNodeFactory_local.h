#pragma once
// The element factory's private house: one generator entry per type name,
// and the creators its two source files share.
#include <string_view>

#include "ComponentNodeFactory.h"
#include "../node/GuiNodeFactory.h"

namespace tvn::gui {

// How an entry makes its node: from its own element, or as a copy of a
// component of the same widget or of a general component file.
enum class GeneratorKind { Plain, WidgetReference, FileReference };

struct ComponentNodeFactory::ElementGenerator {
    // The type name, byte for byte; its CRC-32 is the entry's key.
    std::string_view name;
    GeneratorKind kind;
    // The node the entry creates.
    GuiNodeFactory::Slot slot;
    // Whether a reference's source is of the entry's type; null for plain
    // entries, which never test a node.
    bool (*accepts)(GuiNode& node);
    // What a failing reference names in its error line; empty for plain
    // entries.
    std::string_view creatorName;
};

// The error line of an element refused for nesting too deep.
void logNestingRefused();

// The creators, by kind. Each answers the new node (not appended) or null,
// having logged why a reference failed.
GuiNode* createPlainElement(const ComponentNodeFactory::ElementGenerator& generator, const GutElement& element,
                            GuiWidget* widget, GuiNode* parent);
GuiNode* createWidgetReference(ComponentNodeFactory& factory, const ComponentNodeFactory::ElementGenerator& generator,
                               const GutElement& element, GuiWidget* widget, GuiNode* parent);
GuiNode* createFileReference(ComponentNodeFactory& factory, const ComponentNodeFactory::ElementGenerator& generator,
                             const GutElement& element, GuiWidget* widget, GuiNode* parent);

} // namespace tvn::gui
