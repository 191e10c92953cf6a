/*
 * Turns a layout path into the flat entry array that the readers walk. load drops the previous
 * contents, picks a file by extension or by trying both forms, and hands it to loadXml or
 * loadBinary. The XML path parses with tinyxml2, counts the elements, allocates the array once and
 * fills it in pre-order, linking entries by index distances. Entries keep pointers into the parsed
 * document, so that document must live as long as they do.
 */
#include "GutDocument.h"

#include <tinyxml2.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "GutBinary_local.h"
#include "orlet/OlCrc32.h"
#include "orlet/OlLogger.h"
#include "../file/GuiXmlFile.h"
#include "../file/GuiFileAccess.h"

namespace tvn::gui {
namespace {

// Counts the given element, its following siblings and all their descendants; null gives 0.
// flattenXml must visit exactly the same elements, because this count sizes the array it fills.
std::uint32_t countElements(const tinyxml2::XMLElement* first)
{
    std::uint32_t count = 0;
    for (const tinyxml2::XMLElement* e = first; e != nullptr; e = e->NextSiblingElement()) {
        count += 1 + countElements(e->FirstChildElement());
    }
    return count;
}

// A name that does not fit the path buffer would be cut into another file's
// name, so it is treated as not there.
bool fits(const std::string& path)
{
    return path.size() < GutDocument::kPathBufferSize;
}

} // namespace

std::uint32_t gutKey(const char* text)
{
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    return orlet::calcCrc32(text, static_cast<std::int32_t>(std::strlen(text)));
}

std::string_view gutStripExtension(std::string_view path)
{
    // The match is case-sensitive and at most one extension is removed, so "a.gut.xml" becomes
    // "a.gut". The returned view points into the caller's text.
    for (std::string_view extension : {".gut", ".gutb", ".xml"}) {
        if (path.ends_with(extension)) {
            return path.substr(0, path.size() - extension.size());
        }
    }
    return path;
}

// Constructor and destructor are defined here because unique_ptr needs the complete
// tinyxml2::XMLDocument and GutBinaryContext types, which the header only declares.
GutDocument::GutDocument() = default;

GutDocument::~GutDocument()
{
    destroy();
}

void GutDocument::destroy()
{
    // Entries point into the source, so they go first.
    entries_.reset();
    entryCount_ = 0;
    xml_.reset();
    binary_.reset();
    kind_ = 0;
}

const GutElement* GutDocument::findRoot(std::uint32_t key) const
{
    // Only the top-level entries are compared, since the walk follows sibling distances and never
    // descends. The first match wins.
    for (const GutElement* e = getFirstEntry(); e != nullptr; e = e->getNextSibling()) {
        if (e->nameKey_ == key) {
            return e;
        }
    }
    return nullptr;
}

int GutDocument::load(const char* path, bool useExtension)
{
    // The old contents go before the path is checked, so a refused path also leaves the document
    // empty.
    destroy();
    if (path == nullptr || std::strlen(path) >= kPathBufferSize) {
        return kFileNotFound;
    }
    const std::string named = path;
    // The extension starts at the last '.' after the first character.
    const std::size_t dot = named.size() > 1 ? named.find_last_of('.') : std::string::npos;
    // An extension is required even when useExtension is false, because the base name is cut at
    // this dot. A path such as ".gut" has its dot at 0 and is refused.
    if (dot == std::string::npos || dot == 0) {
        return kFileNotFound;
    }
    const std::string base = named.substr(0, dot);

    // Once the named file exists its result is final and the other form is not tried. A named file
    // that does not exist falls through to the search by base name.
    if (useExtension && GuiFileAccess::exists(path)) {
        const std::string extension = named.substr(dot);
        if (extension == ".gut" || extension == ".xml") {
            return loadXml(path);
        }
        if (extension == ".gutb") {
            return loadBinary(path);
        }
        return kFileNotFound;
    }

    const std::string xmlName = base + ".gut";
    if (fits(xmlName) && GuiFileAccess::exists(xmlName.c_str())) {
        if (loadXml(xmlName.c_str()) == kSuccess) {
            return kSuccess;
        }
        // Clears the parser and kind_ that the failed XML attempt left, so the document counts as
        // empty if there is no binary file either. The XML error code is dropped here.
        destroy();
    }
    const std::string binaryName = base + ".gutb";
    // Checked separately because this name is one character longer: with a base of 507 characters
    // ".gut" gives 511 and fits, ".gutb" gives 512 and does not.
    if (fits(binaryName) && GuiFileAccess::exists(binaryName.c_str())) {
        return loadBinary(binaryName.c_str());
    }
    return kFileNotFound;
}

int GutDocument::loadXml(const char* path)
{
    // Entities are decoded and whitespace is kept, so spaces around a word become part of its text
    // and change its key.
    xml_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    kind_ = 1;
    std::vector<char> text;
    if (const int read = readGuiXmlText(path, text); read != tinyxml2::XML_SUCCESS) {
        return read;
    }
    if (countXmlElements(std::string_view(text.data(), text.size())) > kMaxEntries) {
        orlet::OlLogger::error("[tvngui] %s: more than %u entries, not loaded", path, kMaxEntries);
        return kTooManyEntries;
    }
    if (const int result = xml_->Parse(text.data(), text.size()); result != tinyxml2::XML_SUCCESS) {
        return result;
    }
    const tinyxml2::XMLElement* first = xml_->FirstChildElement();
    // A document without elements still loads successfully, with no entry array and a null first
    // entry.
    entryCount_ = countElements(first);
    if (entryCount_ != 0) {
        entries_ = std::make_unique<GutElement[]>(entryCount_);
        flattenXml(first, 0);
    }
    return kSuccess;
}

// tinyxml2 refuses documents nested deeper than its own element depth limit,
// which bounds this recursion.
std::uint32_t GutDocument::flattenXml(const tinyxml2::XMLElement* first, std::uint32_t index)
{
    GutElement* previous = nullptr;
    for (const tinyxml2::XMLElement* element = first; element != nullptr; element = element->NextSiblingElement()) {
        GutElement& entry = entries_[index];
        if (previous != nullptr) {
            // The distance spans the whole subtree between two siblings. If B at index 1 has one
            // child at 2, its next sibling lands at 3 and B stores 2; the last sibling keeps 0.
            previous->siblingDistance_ = static_cast<std::uint32_t>(&entry - previous);
        }
        previous = &entry;
        entry.xml_ = element;
        entry.kind_ = 1;
        entry.nameKey_ = gutKey(element->Name());
        entry.valueKey_ = gutKey(element->GetText());

        std::size_t attributeCount = 0;
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            ++attributeCount;
        }
        if (attributeCount != 0) {
            // The cells are counted first so that the array never has to grow, which would break
            // the next_ pointers between them. The last cell's next_ stays null.
            entry.attributes_ = std::make_unique<GutAttribute[]>(attributeCount);
            std::size_t cell = 0;
            for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next(), ++cell) {
                entry.attributes_[cell].xml_ = a;
                entry.attributes_[cell].kind_ = 1;
                if (cell + 1 < attributeCount) {
                    entry.attributes_[cell].next_ = &entry.attributes_[cell + 1];
                }
            }
        }

        ++index;
        if (const tinyxml2::XMLElement* child = element->FirstChildElement()) {
            // In pre-order the first child directly follows its parent, so the distance is 1
            // whenever there is a child.
            entry.firstChildDistance_ = 1;
            // The call returns the first index after the subtree, which is where this element's
            // next sibling goes.
            index = flattenXml(child, index);
        }
    }
    return index;
}

} // namespace tvn::gui
