#pragma once
// A box of a diagram page: its cell, geometry, parent and children, and the
// directed links (focus moves) that lead away from it and towards it.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dravel/fw/diagram/CellRef.h"

namespace dravel::fw::diagram {

class Object;

// What the page reader hands a page's `createObject`.
struct ObjectRecord {
    CellRef cell;
    const tinyxml2::XMLElement* geometryElement = nullptr;
    const char* label = ""; // `label` or `value`, never null
};

// One move away from an object: a unit vector in page coordinates (x to the
// right, y downwards).
struct Link {
    Object* target;
    bool allowRepeat;
    float dx;
    float dy;
};

struct IntPoint {
    int x;
    int y;
};

struct FloatPoint {
    float x;
    float y;
};

class Object {
public:
    explicit Object(const ObjectRecord& record);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const CellRef& cell() const { return cell_; }
    const char* id() const { return cell_.id; }
    const char* label() const { return label_; }
    const tinyxml2::XMLElement* geometryElement() const { return geometryElement_; }

    // Geometry as decimal integers: the leading integer of the text counts
    // ("12.5" is 12); a missing `x` or `y` is 0.
    int x() const;
    int y() const;
    int width() const;
    int height() const;

    // Own position plus the parents' up the chain, computed once.
    IntPoint absolutePosition() const;
    // The absolute point at the fractions of the box; a negative fraction
    // makes both 0.5 (the centre).
    FloatPoint pointAt(float fx, float fy) const;

    // Adds a link along (dx, dy) normalised; a zero vector adds nothing.
    void addLink(float dx, float dy, Object* target, bool allowRepeat);

    // The parent the page gave the object (Page::linkParents), and the
    // children under their ids.
    Object* parentObject() const { return parentObject_; }
    const std::map<std::string, Object*, std::less<>>& children() const { return children_; }
    const std::vector<Link>& links() const { return links_; }
    const std::vector<Object*>& incoming() const { return incoming_; }
    // The object's position in its page's `objects()`.
    std::size_t index() const { return index_; }

private:
    friend class Page;

    CellRef cell_;
    const tinyxml2::XMLElement* geometryElement_;
    const char* label_;
    std::map<std::string, Object*, std::less<>> children_;
    std::vector<Link> links_;
    std::vector<Object*> incoming_;
    Object* parentObject_ = nullptr;
    std::size_t index_ = 0;
    mutable std::optional<IntPoint> absolute_;
};

} // namespace dravel::fw::diagram
