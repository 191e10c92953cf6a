#pragma once
// Loads an XML file into a tinyxml2 document through the gui_* functions:
// the library's own file reading would bypass the host's file access, so the
// file is read whole and parsed from memory.
#include <tinyxml2.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace tvn::gui {

// Reads the whole file through the gui_* functions: XML_SUCCESS,
// XML_ERROR_FILE_NOT_FOUND when it does not open or XML_ERROR_FILE_READ_ERROR
// when it cannot be read whole.
tinyxml2::XMLError readGuiXmlText(const char* path, std::vector<char>& text);

// The elements (start tags) of an XML text, counted without parsing it:
// comments, CDATA sections, declarations and processing instructions hold
// none. Lets a reader refuse a file beyond its limit before the parse spends
// memory on it.
std::size_t countXmlElements(std::string_view text);

// tinyxml2's result: XML_ERROR_FILE_NOT_FOUND when the file does not open
// (an empty file does not either), XML_ERROR_FILE_READ_ERROR when it cannot be
// read whole, else the parse result.
tinyxml2::XMLError loadGuiXml(tinyxml2::XMLDocument& document, const char* path);

} // namespace tvn::gui
