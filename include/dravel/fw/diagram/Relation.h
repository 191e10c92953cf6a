#pragma once
// An arrow of a diagram page as read from its cell; the page turns it into
// links between the objects it joins.
#include <optional>

#include "dravel/fw/diagram/CellRef.h"
#include "dravel/fw/diagram/Object.h"

namespace dravel::fw::diagram {

// What the page reader hands a page's `createRelation`.
struct RelationRecord {
    CellRef cell;
    const tinyxml2::XMLElement* geometryElement = nullptr;
    const tinyxml2::XMLElement* firstPointElement = nullptr; // first waypoint, or null
    const char* source = nullptr;
    const char* target = nullptr;
    const char* style = nullptr;
};

// Where the arrow leaves its source and enters its target, as fractions of
// the boxes; -1 stands for not given.
struct EndFractions {
    float exitX = -1.0f;
    float exitY = -1.0f;
    float entryX = -1.0f;
    float entryY = -1.0f;
};

// Absolute positions of the first and last waypoint (equal for one point).
struct Waypoints {
    IntPoint first;
    IntPoint last;
};

class Relation {
public:
    explicit Relation(const RelationRecord& record);
    virtual ~Relation();
    Relation(const Relation&) = delete;
    Relation& operator=(const Relation&) = delete;

    const CellRef& cell() const { return cell_; }
    const char* source() const { return source_; }
    const char* target() const { return target_; }
    const char* style() const { return style_; }
    const tinyxml2::XMLElement* geometryElement() const { return geometryElement_; }
    Object* parentObject() const { return parentObject_; }

    // "edgeStyle=orthogonalEdgeStyle".
    bool orthogonal() const;
    // A `startArrow` other than "none": the arrow also leads back.
    bool startArrow() const;
    // False only for "endArrow=none".
    bool endArrow() const;
    // The `allowRepeat` property: absent or empty is true; otherwise its
    // leading integer decides, 0 (also for no number, "yes") being false.
    bool allowRepeat() const;

    // The four keys count only when all four are in the style ("%f"; an
    // empty or non-numeric value is -1).
    EndFractions readEndFractions() const;
    // Waypoints relative to the parent object's absolute position; nullopt
    // when the geometry has no `Array as="points"` with an `mxPoint`.
    std::optional<Waypoints> readWaypoints() const;

private:
    friend class Page;

    CellRef cell_;
    const tinyxml2::XMLElement* geometryElement_;
    const tinyxml2::XMLElement* firstPointElement_;
    const char* source_;
    const char* target_;
    const char* style_;
    Object* parentObject_ = nullptr;
};

} // namespace dravel::fw::diagram
