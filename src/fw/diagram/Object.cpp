/*
 * Holds a shape's geometry, label and links to other shapes. Size and offset are read from the XML
 * at each call, but the absolute position is summed over the parents once and then cached, so
 * parents must be set before it is first asked for. Links are stored as unit directions and noted
 * at both ends.
 */
#include "dravel/fw/diagram/Object.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include <tinyxml2.h>

#include "fw/diagram/XmlWalk.h"

namespace dravel::fw::diagram {

namespace {

int clampToInt(std::int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace

Object::Object(const ObjectRecord& record)
    : cell_(record.cell), geometryElement_(record.geometryElement), label_(record.label != nullptr ? record.label : "")
{
}

Object::~Object() = default;

int Object::x() const
{
    return xml::leadingInt(geometryElement_, "x").value_or(0);
}

int Object::y() const
{
    return xml::leadingInt(geometryElement_, "y").value_or(0);
}

int Object::width() const
{
    return xml::leadingInt(geometryElement_, "width").value_or(0);
}

int Object::height() const
{
    return xml::leadingInt(geometryElement_, "height").value_or(0);
}

IntPoint Object::absolutePosition() const
{
    if (absolute_) return *absolute_;
    // Climbs in a loop up to the first cached ancestor; chains are acyclic
    // since the page refuses cycles, and deep ones must not use the stack.
    std::vector<const Object*> chain;
    for (const Object* at = this; at != nullptr && !at->absolute_; at = at->parentObject_) chain.push_back(at);
    // The chain was filled from this object outwards, so it is walked backwards: a parent's
    // absolute_ must be set before its child adds it. With x offsets 100, 20 and 3 from the
    // outside in, the cached values are 100, 120 and 123.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        const Object* object = *at;
        // Summed in 64 bits, since adding two ints could overflow before the clamp.
        std::int64_t ax = object->x();
        std::int64_t ay = object->y();
        if (object->parentObject_ != nullptr) {
            ax += object->parentObject_->absolute_->x;
            ay += object->parentObject_->absolute_->y;
        }
        object->absolute_ = IntPoint{clampToInt(ax), clampToInt(ay)};
    }
    return *absolute_;
}

FloatPoint Object::pointAt(float fx, float fy) const
{
    // One negative fraction, the mark for a value not given, moves both to the centre: (-1, 0.25)
    // becomes (0.5, 0.5).
    if (fx < 0.0f || fy < 0.0f) {
        fx = 0.5f;
        fy = 0.5f;
    }
    const IntPoint origin = absolutePosition();
    return FloatPoint{static_cast<float>(width()) * fx + static_cast<float>(origin.x),
                      static_cast<float>(height()) * fy + static_cast<float>(origin.y)};
}

void Object::addLink(float dx, float dy, Object* target, bool allowRepeat)
{
    const float length = std::sqrt(dx * dx + dy * dy);
    // A non-finite length (a NaN or an overflowed coordinate) has no direction either.
    if (length == 0.0f || !std::isfinite(length)) return;
    // Scaled to length 1: (3, 4) has length 5 and is stored as (0.6, 0.8).
    links_.push_back(Link{target, allowRepeat, dx / length, dy / length});
    // The target is dereferenced here and must not be null; Page::linkRelations() checks both ends
    // before it calls.
    target->incoming_.push_back(this);
}

} // namespace dravel::fw::diagram
