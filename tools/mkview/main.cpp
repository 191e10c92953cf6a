// mkview: writes OUT.xml, a view definition in the diagram editor's
// uncompressed XML, from the compact description SOURCE (see ViewSource.h).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <tinyxml2.h>

#include "ViewSource.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Prints the message and returns the failure code, so main can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "mkview: %s\n", message.c_str());
    return kExitFailed;
}

// Appends one cell under root, in call order. The document owns the new elements, and tinyxml2
// copies the attribute text, so the cell need not outlive the call.
void writeCell(tinyxml2::XMLElement* root, const mkview::Cell& cell)
{
    // Cells with properties take the editor's `object` form: id, label and
    // properties on the object, the rest on its `mxCell`.
    tinyxml2::XMLElement* holder = root;
    const bool objectForm = !cell.properties.empty();
    if (objectForm) {
        holder = root->InsertNewChildElement("object");
        holder->SetAttribute("label", cell.label.c_str());
        // Written before the id: SetAttribute overwrites an attribute of the same name, so a
        // property called id cannot replace the cell's own.
        for (const auto& [name, value] : cell.properties) holder->SetAttribute(name.c_str(), value.c_str());
        holder->SetAttribute("id", cell.id.c_str());
    }
    tinyxml2::XMLElement* mxCell = holder->InsertNewChildElement("mxCell");
    // Without an object around it, the mxCell carries the id itself and holds the label in its
    // value attribute.
    if (!objectForm) {
        mxCell->SetAttribute("id", cell.id.c_str());
        mxCell->SetAttribute("value", cell.label.c_str());
    }
    mxCell->SetAttribute("style", cell.style.c_str());
    // Marks the cell as exactly one of the two kinds, which also decides the geometry below.
    mxCell->SetAttribute(cell.edge ? "edge" : "vertex", "1");
    mxCell->SetAttribute("parent", cell.parent.c_str());
    if (cell.edge) {
        mxCell->SetAttribute("source", cell.source.c_str());
        mxCell->SetAttribute("target", cell.target.c_str());
    }
    tinyxml2::XMLElement* geometry = mxCell->InsertNewChildElement("mxGeometry");
    if (cell.edge) {
        geometry->SetAttribute("relative", "1");
        // The point list is written only when there are points, so a plain edge has no empty
        // Array.
        if (!cell.points.empty()) {
            tinyxml2::XMLElement* array = geometry->InsertNewChildElement("Array");
            array->SetAttribute("as", "points");
            for (const auto& [x, y] : cell.points) {
                tinyxml2::XMLElement* point = array->InsertNewChildElement("mxPoint");
                point->SetAttribute("x", x.c_str());
                point->SetAttribute("y", y.c_str());
            }
        }
    } else {
        geometry->SetAttribute("x", cell.x.c_str());
        geometry->SetAttribute("y", cell.y.c_str());
        geometry->SetAttribute("width", cell.width.c_str());
        geometry->SetAttribute("height", cell.height.c_str());
    }
    geometry->SetAttribute("as", "geometry");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: mkview SOURCE OUT.xml\n", stderr);
        return kExitUsage;
    }
    // Binary mode passes line ends through unchanged; the parser treats a carriage return as a
    // blank.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(std::string("cannot read ") + argv[1]);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto pages = mkview::parseViewSource(text, error);
    // The error already starts with the line number, so the message reads like SOURCE:3: unclosed
    // quote. Nothing has been written at this point, and an existing output file stays as it was.
    if (!pages) return fail(std::string(argv[1]) + ":" + error);

    tinyxml2::XMLDocument document;
    // The XML declaration has to come before the root element.
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* file = document.NewElement("mxfile");
    document.InsertEndChild(file);
    int pageNumber = 0;
    for (const mkview::PageSource& page : *pages) {
        tinyxml2::XMLElement* diagram = file->InsertNewChildElement("diagram");
        // Ids count from page-1 in source order and do not depend on the name, so two pages may
        // share a name.
        diagram->SetAttribute("id", ("page-" + std::to_string(++pageNumber)).c_str());
        diagram->SetAttribute("name", page.name.c_str());
        tinyxml2::XMLElement* root = diagram->InsertNewChildElement("mxGraphModel")->InsertNewChildElement("root");
        // Each page starts with the same two cells: 0 at the top and 1 as the layer beneath it.
        // They are written before the page's own cells because a cell without parent= refers to 1.
        // Both ids are therefore taken on each page.
        root->InsertNewChildElement("mxCell")->SetAttribute("id", "0");
        tinyxml2::XMLElement* layer = root->InsertNewChildElement("mxCell");
        layer->SetAttribute("id", "1");
        layer->SetAttribute("parent", "0");
        for (const mkview::Cell& cell : page.cells) writeCell(root, cell);
    }
    // The tree is built in full before this one write, whose result covers both opening and
    // writing the file.
    if (document.SaveFile(argv[2]) != tinyxml2::XML_SUCCESS) return fail(std::string("cannot write ") + argv[2]);
    return kExitOk;
}
