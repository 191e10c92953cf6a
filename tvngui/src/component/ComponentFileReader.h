#pragma once
// What reads a general component file for GeneralComponentManager. The menu
// loader is the reader; the component files are handed it so that they need
// nothing of the menus.
#include <string_view>

namespace tvn::gui {

class ComponentNode;
class GuiWidget;

class ComponentFileReader {
public:
    // The component a "components/" file describes, or null.
    virtual ComponentNode* loadComponentFile(std::string_view name, GuiWidget* widget) = 0;

protected:
    ~ComponentFileReader() = default;
};

} // namespace tvn::gui
