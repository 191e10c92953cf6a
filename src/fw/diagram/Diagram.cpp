/*
 * Parses diagram XML into a Diagram with a Page for each outermost diagram element that loads.
 * parse() checks the syntax and the cell count before the factory makes anything, then walks the
 * elements in document order. loadPage() creates a page and then has it read its own cells. The
 * page record carries the shared document along with the element, which is a pointer into it.
 */
#include "dravel/fw/diagram/Diagram.h"

#include <cstring>

#include <tinyxml2.h>

#include "fw/diagram/XmlWalk.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::diagram {
namespace {

std::size_t countCells(const tinyxml2::XMLDocument& document, std::size_t limit)
{
    std::size_t cells = 0;
    // Counting ends at limit + 1, which is enough for parse() to see that the limit is passed
    // without walking the rest of a huge document.
    for (const tinyxml2::XMLElement* at = document.FirstChildElement(); at != nullptr && cells <= limit;
         at = xml::nextInSubtree(at, nullptr)) {
        if (std::strcmp(at->Name(), "mxCell") == 0) ++cells;
    }
    return cells;
}

} // namespace

Diagram::~Diagram() = default;

std::shared_ptr<Diagram> Diagram::parse(RegexCache& regexCache, const char* text, std::size_t length,
                                        const Factory& factory)
{
    auto document = std::make_shared<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (text == nullptr || document->Parse(text, length) != tinyxml2::XML_SUCCESS) return nullptr;
    if (countCells(*document, kMaxCells) > kMaxCells) {
        orlet::OlLogger::error("<Diagram::parse> more than %zu cells: the document is not read", kMaxCells);
        return nullptr;
    }
    // An empty factory ends the parse just as one that returns null does.
    std::shared_ptr<Diagram> diagram = factory ? factory() : nullptr;
    if (!diagram) return nullptr;

    const tinyxml2::XMLElement* at = document->FirstChildElement();
    while (at != nullptr) {
        if (std::strcmp(at->Name(), "diagram") != 0) {
            at = xml::nextInSubtree(at, nullptr);
            continue;
        }
        // A null page is left out, and the pages after it are still read.
        if (std::shared_ptr<Page> page = diagram->loadPage(regexCache, document, at)) {
            diagram->pages_.push_back(std::move(page));
        }
        // Pages are not searched for further pages: skip the subtree.
        const tinyxml2::XMLElement* next = nullptr;
        // Takes the next sibling of the nearest element that has one, starting with the page
        // itself. Above the top element the parent is the document, for which ToElement() gives
        // null, and the climb ends.
        for (const tinyxml2::XMLElement* up = at; up != nullptr && next == nullptr;) {
            next = up->NextSiblingElement();
            const tinyxml2::XMLNode* parent = up->Parent();
            up = parent != nullptr ? parent->ToElement() : nullptr;
        }
        at = next;
    }
    return diagram;
}

std::shared_ptr<Page> Diagram::loadPage(RegexCache& regexCache, const std::shared_ptr<tinyxml2::XMLDocument>& document,
                                        const tinyxml2::XMLElement* element)
{
    const char* name = element->Attribute("name");
    PageRecord record{element, document, name != nullptr ? name : ""};
    std::shared_ptr<Page> page = createPage(regexCache, record);
    if (page) page->read(regexCache);
    return page;
}

std::shared_ptr<Page> Diagram::createPage(RegexCache&, const PageRecord& record)
{
    return std::make_shared<Page>(record);
}

} // namespace dravel::fw::diagram
