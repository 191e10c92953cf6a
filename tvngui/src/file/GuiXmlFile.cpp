/*
 * Reads XML through the gui_* streams and counts elements in raw text without building a document.
 * Loading copies the whole file into a vector and parses it only if that read succeeded, so read
 * and parse failures share one tinyxml2 result. The count checks no syntax.
 */
#include "GuiXmlFile.h"

#include <cstdint>
#include <utility>

#include "GuiFileFunctions.h"

namespace tvn::gui {

tinyxml2::XMLError readGuiXmlText(const char* path, std::vector<char>& text)
{
    const GuiFileHandle file(gui_fopen(path, "rb"));
    if (file == nullptr) {
        return tinyxml2::XML_ERROR_FILE_NOT_FOUND;
    }
    const std::int64_t length = gui_fseek(file.get(), 0, 2);
    if (length < 0 || gui_fseek(file.get(), 0, 0) != 0) {
        return tinyxml2::XML_ERROR_FILE_READ_ERROR;
    }
    text.resize(static_cast<std::size_t>(length));
    // One element of the full length makes the read all or nothing; length is above 0 because
    // gui_fopen refuses empty files.
    if (gui_fread(text.data(), text.size(), 1, file.get()) != 1) {
        return tinyxml2::XML_ERROR_FILE_READ_ERROR;
    }
    return tinyxml2::XML_SUCCESS;
}

std::size_t countXmlElements(std::string_view text)
{
    // What a markup opening skips to: its own end.
    static constexpr std::pair<std::string_view, std::string_view> kSkipped[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}, {"</", ">"}};
    std::size_t elements = 0;
    std::size_t at = text.find('<');
    while (at != std::string_view::npos) {
        std::size_t next = at + 1;
        bool element = true;
        // First match wins: the comment and CDATA entries must precede the shorter declaration
        // opening, or a ">" inside them would end the skip early.
        for (const auto& [opening, end] : kSkipped) {
            if (text.substr(at).starts_with(opening)) {
                const std::size_t found = text.find(end, at + opening.size());
                // An unclosed opening skips the remaining text, ending the scan.
                next = found == std::string_view::npos ? text.size() : found + end.size();
                element = false;
                break;
            }
        }
        elements += element ? 1 : 0;
        at = text.find('<', next);
    }
    return elements;
}

tinyxml2::XMLError loadGuiXml(tinyxml2::XMLDocument& document, const char* path)
{
    // Cleared first, so a failed read leaves no earlier content.
    document.Clear();
    std::vector<char> text;
    if (const tinyxml2::XMLError result = readGuiXmlText(path, text); result != tinyxml2::XML_SUCCESS) {
        return result;
    }
    return document.Parse(text.data(), text.size());
}

} // namespace tvn::gui
