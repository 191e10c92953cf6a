#pragma once
// One page (`diagram` element) of a draw.io document: its root cell, its
// boxes and its arrows, read in a fixed order: cells, arrow parents, box
// parents (`linkObjects`), then the arrows become links.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/diagram/CellRef.h"
#include "dravel/fw/diagram/Object.h"
#include "dravel/fw/diagram/Relation.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace dravel::fw::diagram {

// What the diagram hands its `createPage`. The page keeps the document alive
// since every text of the page points into it.
struct PageRecord {
    const tinyxml2::XMLElement* element = nullptr;
    std::shared_ptr<tinyxml2::XMLDocument> document;
    std::string name; // the `name` attribute, or empty
};

class Page {
public:
    explicit Page(PageRecord record);
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Reads the page's cells and links them; called once by the diagram.
    void read(RegexCache& regexCache);

    const PageRecord& record() const { return record_; }
    const std::string& name() const { return record_.name; }
    // The page's root cell (the first cell of the page), or null.
    const CellRef* rootCell() const { return rootCell_ ? &*rootCell_ : nullptr; }
    // The first object read with each id; later ones with the same id are
    // only in `objects()`.
    const std::map<std::string, Object*, std::less<>>& objectsById() const { return objectsById_; }
    Object* findObject(std::string_view id) const;
    // Every object in page order (`Object::index()` is the position here).
    const std::vector<Object*>& objects() const { return objects_; }
    const std::vector<std::shared_ptr<Relation>>& relations() const { return relations_; }
    // The steps linking the parents took (objects visited and links made):
    // a few for each object whatever the shape of the parent chains.
    std::size_t linkSteps() const { return linkSteps_; }

protected:
    // Makes the object for a vertex, or null when this page kind does not
    // want it (the cell is then tried as an arrow). A plain page takes all.
    virtual std::shared_ptr<Object> createObject(RegexCache& regexCache, const ObjectRecord& record);
    // Gives the objects their parents (linkParents). A plain page links
    // every object whose `parent` names an object.
    virtual void linkObjects();
    // Gives children[i] the parent parents[i] (null: none) and lists it
    // under its id there (an existing entry stays), in that order. A link
    // that would close a cycle with the links made before it is refused (a
    // cycle would make positions climb forever): in each cycle of the given
    // links, the last in order. A parent that is not among `children` must
    // not have one of them as an ancestor. Linear in the objects; the result
    // tells which links were refused.
    std::vector<bool> linkParents(const std::vector<Object*>& children, const std::vector<Object*>& parents);

private:
    void readCandidate(RegexCache& regexCache, const tinyxml2::XMLElement* element);
    void resolveRelationParents();
    void linkRelations();

    PageRecord record_;
    std::optional<CellRef> rootCell_;
    std::map<std::string, Object*, std::less<>> objectsById_;
    std::vector<Object*> objects_;
    std::vector<std::shared_ptr<Object>> ownedObjects_;
    std::vector<std::shared_ptr<Relation>> relations_;
    std::size_t linkSteps_ = 0;
};

} // namespace dravel::fw::diagram
