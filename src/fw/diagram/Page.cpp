/*
 * Turns the XML of one page into shapes and the links between them. read() finds the root cell,
 * sorts the cells after it into objects and relations, and then connects them by id. Connecting
 * waits until all cells are read, because an id may name a cell further down. Object parents are
 * set before the links, whose directions need absolute positions that are cached on first use.
 * ownedObjects_ keeps the shapes alive behind the raw pointers used elsewhere.
 */
#include "dravel/fw/diagram/Page.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include <re2/re2.h>
#include <tinyxml2.h>

#include "dravel/fw/diagram/RegexCache.h"
#include "fw/diagram/XmlWalk.h"

namespace dravel::fw::diagram {

namespace {

// The candidate after `element`: its next sibling, else the next sibling of
// the nearest ancestor below the page element that has one. Candidates are
// never descended into.
const tinyxml2::XMLElement* nextCandidate(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* page)
{
    // The page element is tested before its sibling is asked for, which keeps the walk from
    // running on into the next page.
    for (const tinyxml2::XMLElement* at = element; at != nullptr && at != page;) {
        if (const tinyxml2::XMLElement* sibling = at->NextSiblingElement()) return sibling;
        const tinyxml2::XMLNode* parent = at->Parent();
        at = parent != nullptr ? parent->ToElement() : nullptr;
    }
    return nullptr;
}

// The direction of a link whose arrow leaves `from` at (fx, fy) towards `to`
// at (tx, ty): by waypoint, by the side it leaves (orthogonal), else straight.
FloatPoint linkVector(const std::optional<IntPoint>& waypoint, bool orthogonal, const Object& from, float fx, float fy,
                      const Object& to, float tx, float ty)
{
    const FloatPoint start = from.pointAt(fx, fy);
    // With a waypoint the far end has no say: from (10, 10) past a waypoint at (10, 50) the
    // direction is (0, 40). addLink() brings it to length 1.
    if (waypoint) {
        return FloatPoint{static_cast<float>(waypoint->x) - start.x, static_cast<float>(waypoint->y) - start.y};
    }
    const FloatPoint end = to.pointAt(tx, ty);
    // y grows downwards, so fy 0 is the top edge and leads up, as (0, -1). fy is tested before fx:
    // an arrow at the corner (1, 0) leaves through the top, not to the right.
    if (orthogonal) {
        // Exact comparisons on the values as read: -1 (not given) takes none.
        if (fy == 0.0f) return FloatPoint{0.0f, -1.0f};
        if (fy == 1.0f) return FloatPoint{0.0f, 1.0f};
        if (fx == 0.0f) return FloatPoint{-1.0f, 0.0f};
        if (fx == 1.0f) return FloatPoint{1.0f, 0.0f};
        // No edge was named, as with (0.5, 0.5), so the arrow goes down if the target point is
        // lower and up otherwise, also at equal height.
        return end.y > start.y ? FloatPoint{0.0f, 1.0f} : FloatPoint{0.0f, -1.0f};
    }
    return FloatPoint{end.x - start.x, end.y - start.y};
}

} // namespace

Page::Page(PageRecord record) : record_(std::move(record)) {}

Page::~Page() = default;

Object* Page::findObject(std::string_view id) const
{
    auto found = objectsById_.find(id);
    return found != objectsById_.end() ? found->second : nullptr;
}

void Page::read(RegexCache& regexCache)
{
    const tinyxml2::XMLElement* page = record_.element;
    const re2::RE2* cellName = regexCache.get("object|mxCell");
    const tinyxml2::XMLElement* root = page;
    // The first match in document order, the page element included, becomes the root. If the
    // pattern is null nothing matches, the walk ends with root null, and the page stays empty.
    while (root != nullptr && !(cellName != nullptr && re2::RE2::FullMatch(root->Name(), *cellName))) {
        root = xml::nextInSubtree(root, page);
    }
    if (root != nullptr) {
        // The root is kept apart from the objects, so a shape whose parent is the root finds no
        // parent object and counts as outermost.
        if (CellRef cell = CellRef::read(regexCache, root)) rootCell_ = cell;
        for (const tinyxml2::XMLElement* at = nextCandidate(root, page); at != nullptr; at = nextCandidate(at, page)) {
            readCandidate(regexCache, at);
        }
    }
    resolveRelationParents();
    linkObjects();
    linkRelations();
}

void Page::readCandidate(RegexCache& regexCache, const tinyxml2::XMLElement* element)
{
    const CellRef cell = CellRef::read(regexCache, element);
    if (!cell) return;
    const tinyxml2::XMLElement* cellElement = cell.cellElement;
    const tinyxml2::XMLElement* geometry = xml::findNamed(cellElement, cellElement, "mxGeometry");
    if (geometry == nullptr) return;

    const char* text =
        cell.objectElement != nullptr ? cell.objectElement->Attribute("label") : cellElement->Attribute("value");
    // Only missing attributes are ruled out, so a shape with an empty label still counts. A cell
    // that fails this test, or for which createObject() returns null, is tried as a relation
    // below.
    if (text != nullptr && geometry->Attribute("width") != nullptr && geometry->Attribute("height") != nullptr &&
        cell.parent != nullptr) {
        if (std::shared_ptr<Object> object = createObject(regexCache, ObjectRecord{cell, geometry, text})) {
            // The index is the object's place in objects_ and so is taken before the push_back.
            object->index_ = objects_.size();
            // With a repeated id the first object keeps the entry. The later one is still stored
            // in objects_, but lookups by id do not reach it.
            objectsById_.emplace(object->id(), object.get());
            objects_.push_back(object.get());
            ownedObjects_.push_back(std::move(object));
            return;
        }
    }

    RelationRecord record{cell,
                          geometry,
                          nullptr,
                          cellElement->Attribute("source"),
                          cellElement->Attribute("target"),
                          cellElement->Attribute("style")};
    // Both ends and the style are required here, because linkRelations() and the style lookups use
    // them without a null test.
    if (record.source == nullptr || record.target == nullptr || record.style == nullptr) return;
    const tinyxml2::XMLElement* array = xml::findNamed(geometry, geometry, "Array");
    // With a second argument Attribute() returns null unless the value equals it.
    if (array != nullptr && array->Attribute("as", "points")) {
        record.firstPointElement = xml::findNamed(array, geometry, "mxPoint");
    }
    relations_.push_back(std::make_shared<Relation>(record));
}

std::shared_ptr<Object> Page::createObject(RegexCache&, const ObjectRecord& record)
{
    return std::make_shared<Object>(record);
}

void Page::resolveRelationParents()
{
    for (const std::shared_ptr<Relation>& relation : relations_) {
        // A parent that is no object on this page leaves parentObject_ null, and waypoints are
        // then read without an added origin.
        if (relation->cell().parent != nullptr) relation->parentObject_ = findObject(relation->cell().parent);
    }
}

void Page::linkObjects()
{
    std::vector<Object*> children;
    std::vector<Object*> parents;
    for (const auto& [id, object] : objectsById_) {
        if (object->cell().parent == nullptr) continue;
        if (Object* parent = findObject(object->cell().parent)) {
            // Both lists grow together: the same index in each makes up one link.
            children.push_back(object);
            parents.push_back(parent);
        }
    }
    // A refused parent leaves the object without one.
    linkParents(children, parents);
}

// Sets the parent of each child unless that would close a cycle, with work that grows in line with
// the number of links. The two lists must be equally long, and a null parent makes no link. The
// result holds true at the index of each refused link.
std::vector<bool> Page::linkParents(const std::vector<Object*>& children, const std::vector<Object*>& parents)
{
    constexpr std::size_t kNone = SIZE_MAX;
    const std::size_t count = children.size();
    std::unordered_map<const Object*, std::size_t> positions;
    positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) positions.emplace(children[i], i);
    // The position of each link's parent among the children: the links form
    // chains that end outside them or in a cycle.
    std::vector<std::size_t> next(count, kNone);
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = parents[i] != nullptr ? positions.find(parents[i]) : positions.end();
        if (found != positions.end()) next[i] = found->second;
    }
    // Made one by one, a link closes a cycle when all the others of its cycle
    // were made before it: the last of each cycle is refused. Each chain is
    // walked once, up to where an earlier walk ended.
    enum : std::uint8_t { kUnseen, kOnWalk, kWalked };
    std::vector<std::uint8_t> state(count, kUnseen);
    std::vector<bool> refused(count, false);
    std::vector<std::size_t> walk;
    for (std::size_t start = 0; start < count; ++start) {
        std::size_t at = start;
        while (at != kNone && state[at] == kUnseen) {
            state[at] = kOnWalk;
            walk.push_back(at);
            at = next[at];
            // Counts the work done: one for each position walked and one for each link made, so a
            // call adds at most twice the number of children.
            ++linkSteps_;
        }
        // Ending on a position of the current walk means a new cycle, and what came before that
        // position only leads into it. With next = {1, 2, 1} the walk from 0 is 0, 1, 2 and
        // returns to 1. The cycle is 1, 2, and link 2, its highest, is refused.
        if (at != kNone && state[at] == kOnWalk) {
            const auto cycle = std::find(walk.begin(), walk.end(), at);
            refused[*std::max_element(cycle, walk.end())] = true;
        }
        // A later walk that runs into these positions stops there and does not report the same
        // cycle twice.
        for (const std::size_t walked : walk) state[walked] = kWalked;
        walk.clear();
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Leaving out one link turns a cycle into a plain chain, which Object::absolutePosition()
        // needs for its climb to end.
        if (parents[i] == nullptr || refused[i]) continue;
        children[i]->parentObject_ = parents[i];
        parents[i]->children_.emplace(children[i]->id(), children[i]);
        ++linkSteps_;
    }
    return refused;
}

void Page::linkRelations()
{
    for (const std::shared_ptr<Relation>& relation : relations_) {
        Object* source = findObject(relation->source());
        Object* target = findObject(relation->target());
        // A relation with an unknown end stays in relations_ but links nothing.
        if (source == nullptr || target == nullptr) continue;
        const bool orthogonal = relation->orthogonal();
        const bool allowRepeat = relation->allowRepeat();
        const EndFractions end = relation->readEndFractions();
        const std::optional<Waypoints> waypoints = relation->readWaypoints();
        // The start arrow points at the source, so the link runs from target to source. The ends
        // swap their fractions, and the last waypoint is used because it is the first one met from
        // the target.
        if (relation->startArrow()) {
            const FloatPoint v = linkVector(waypoints ? std::optional(waypoints->last) : std::nullopt, orthogonal,
                                            *target, end.entryX, end.entryY, *source, end.exitX, end.exitY);
            target->addLink(v.x, v.y, source, allowRepeat);
        }
        // The two arrows are handled separately: a relation with both makes a link each way, one
        // with neither makes none.
        if (relation->endArrow()) {
            const FloatPoint v = linkVector(waypoints ? std::optional(waypoints->first) : std::nullopt, orthogonal,
                                            *source, end.exitX, end.exitY, *target, end.entryX, end.entryY);
            source->addLink(v.x, v.y, target, allowRepeat);
        }
    }
}

} // namespace dravel::fw::diagram
