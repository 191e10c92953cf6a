#pragma once
// Small view definitions for the view tests: pages of boxes (bare cells, or
// `object` cells when they carry properties) and edges, read into a view
// configuration and built into views.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewBuilder.h"

namespace dravel::test::viewxml {

namespace view = dravel::fw::view;

inline std::string page(std::string_view name, std::string_view cells)
{
    return "<diagram name=\"" + std::string(name) +
           "\"><mxGraphModel><root><mxCell id=\"0\"/><mxCell id=\"1\" parent=\"0\"/>" + std::string(cells) +
           "</root></mxGraphModel></diagram>";
}

inline std::string document(const std::vector<std::string>& pages)
{
    std::string text = "<mxfile>";
    for (const std::string& p : pages) text += p;
    return text + "</mxfile>";
}

// A 10 × 10 box at (x, y); `properties` (attributes text) makes it an
// `object` cell.
inline std::string box(std::string_view id, std::string_view label, std::string_view parent = "1", int x = 0, int y = 0,
                       std::string_view properties = "")
{
    const std::string geometry = "<mxGeometry x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                                 "\" width=\"10\" height=\"10\" as=\"geometry\"/>";
    if (!properties.empty()) {
        return "<object label=\"" + std::string(label) + "\" id=\"" + std::string(id) + "\" " +
               std::string(properties) + "><mxCell vertex=\"1\" parent=\"" + std::string(parent) + "\">" + geometry +
               "</mxCell></object>";
    }
    return "<mxCell id=\"" + std::string(id) + "\" value=\"" + std::string(label) + "\" vertex=\"1\" parent=\"" +
           std::string(parent) + "\">" + geometry + "</mxCell>";
}

// An arrow between box centres.
inline std::string edge(std::string_view id, std::string_view source, std::string_view target)
{
    return "<mxCell id=\"" + std::string(id) + "\" value=\"\" style=\"\" edge=\"1\" parent=\"1\" source=\"" +
           std::string(source) + "\" target=\"" + std::string(target) +
           "\"><mxGeometry relative=\"1\" as=\"geometry\"/></mxCell>";
}

inline std::shared_ptr<view::ConfigData> readConfig(std::string_view xml)
{
    fw::diagram::RegexCache regexCache;
    return view::ConfigData::read(regexCache, xml.data(), xml.size());
}

// The views built from `xml` with `factory`, by name; the configuration is
// gone when this returns, as after a service's load.
inline view::ViewBuilder::ViewTable buildViews(std::string_view xml, view::ViewBuilder::ViewFactory factory = {})
{
    view::ViewBuilder::ViewTable table;
    const std::shared_ptr<view::ConfigData> config = readConfig(xml);
    if (config) {
        view::ViewBuilder builder(std::move(factory), table);
        builder.buildViews(*config);
    }
    return table;
}

} // namespace dravel::test::viewxml
