#pragma once
// Loads an XML file into a tinyxml2 document through the gui_* functions:
// the library's own file reading would bypass the host's file access, so the
// file is read whole and parsed from memory.
#include <tinyxml2.h>

namespace tvn::gui {

// tinyxml2's result: XML_ERROR_FILE_NOT_FOUND when the file does not open
// (an empty file does not either), XML_ERROR_FILE_READ_ERROR when it cannot be
// read whole, else the parse result.
tinyxml2::XMLError loadGuiXml(tinyxml2::XMLDocument& document, const char* path);

} // namespace tvn::gui
