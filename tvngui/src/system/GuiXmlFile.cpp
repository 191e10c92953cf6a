/*
 * Reads a whole XML file into a buffer and has tinyxml2 parse it, reporting every failure as a
 * tinyxml2 error code.
 */
#include "GuiXmlFile.h"

#include <vector>

#include "tvn/gui/GuiFileFunctions.h"

namespace tvn::gui {

tinyxml2::XMLError loadGuiXml(tinyxml2::XMLDocument& document, const char* path)
{
    // Cleared before the file is opened, so a failed load does not leave the previous content
    // behind.
    document.Clear();
    const GuiFileHandle file(gui_fopen(path, "rb"));
    if (file == nullptr) {
        return tinyxml2::XML_ERROR_FILE_NOT_FOUND;
    }
    const std::int64_t length = gui_fseek(file.get(), 0, 2);
    if (length < 0 || gui_fseek(file.get(), 0, 0) != 0) {
        return tinyxml2::XML_ERROR_FILE_READ_ERROR;
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    if (gui_fread(text.data(), text.size(), 1, file.get()) != 1) {
        return tinyxml2::XML_ERROR_FILE_READ_ERROR;
    }
    return document.Parse(text.data(), text.size());
}

} // namespace tvn::gui
