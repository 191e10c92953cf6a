#pragma once
// Small draw.io documents for the diagram reader's tests, and reading them
// into plain pages.
#include <memory>
#include <string>
#include <string_view>

#include "dravel/fw/diagram/Diagram.h"

namespace dravel::test::diagramxml {

namespace diagram = dravel::fw::diagram;

inline std::shared_ptr<diagram::Diagram> readDiagram(std::string_view xml)
{
    diagram::RegexCache regexCache;
    return diagram::Diagram::parse(regexCache, xml.data(), xml.size(),
                                   [] { return std::make_shared<diagram::Diagram>(); });
}

// One page named `name` holding the editor's cells "0" and "1", then `cells`.
inline std::string onePage(std::string_view cells, std::string_view name = "p")
{
    return "<mxfile><diagram name=\"" + std::string(name) +
           "\"><mxGraphModel><root><mxCell id=\"0\"/><mxCell id=\"1\" parent=\"0\"/>" + std::string(cells) +
           "</root></mxGraphModel></diagram></mxfile>";
}

inline std::string box(std::string_view id, int x, int y, int width, int height, std::string_view parent = "1")
{
    return "<mxCell id=\"" + std::string(id) + "\" value=\"" + std::string(id) + "\" vertex=\"1\" parent=\"" +
           std::string(parent) + "\"><mxGeometry x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" as=\"geometry\"/></mxCell>";
}

// An edge cell; `geometryInside` goes inside its mxGeometry (waypoints).
inline std::string edge(std::string_view id, std::string_view source, std::string_view target, std::string_view style,
                        std::string_view geometryInside = "", std::string_view parent = "1")
{
    return "<mxCell id=\"" + std::string(id) + "\" value=\"\" edge=\"1\" parent=\"" + std::string(parent) +
           "\" source=\"" + std::string(source) + "\" target=\"" + std::string(target) + "\" style=\"" +
           std::string(style) + "\"><mxGeometry relative=\"1\" as=\"geometry\">" + std::string(geometryInside) +
           "</mxGeometry></mxCell>";
}

// The only page of a one-page document, or null. The page keeps its document
// and objects alive on its own.
inline std::shared_ptr<diagram::Page> readOnePage(std::string_view xml)
{
    const std::shared_ptr<diagram::Diagram> read = readDiagram(xml);
    if (!read || read->pages().size() != 1) return nullptr;
    return read->pages()[0];
}

} // namespace dravel::test::diagramxml
