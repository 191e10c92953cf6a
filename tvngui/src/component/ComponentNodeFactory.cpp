#include "tvn/gui/ComponentNodeFactory.h"

#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GutDocument.h"

namespace tvn::gui {

ComponentNodeFactory::ComponentNodeFactory(GuiManager& /*manager*/) {}

ComponentNodeFactory::~ComponentNodeFactory()
{
    noteTeardown("ComponentNodeFactory");
}

ComponentNode* ComponentNodeFactory::generateElement(const char* typeName, const GutElement& element, GuiWidget* widget,
                                                     std::int32_t extra)
{
    auto found = creators_.find(gutKey(typeName));
    if (found == creators_.end()) {
        orlet::OlLogger::warn("GenerateElement::未対応 %s", typeName != nullptr ? typeName : "");
        return nullptr;
    }
    return found->second(element, widget, extra);
}

} // namespace tvn::gui
