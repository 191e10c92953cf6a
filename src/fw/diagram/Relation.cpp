/*
 * Answers what a connector says about its arrows, routing, repetition and waypoints, reading the
 * style text or the XML again at each call. Its XML elements are kept as pointers, so the document
 * must outlive it. Waypoints are offsets from the parent object, so they come out right only once
 * that parent and its own parents are set.
 */
#include "dravel/fw/diagram/Relation.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <tinyxml2.h>

#include "dravel/fw/diagram/StyleText.h"
#include "fw/diagram/XmlWalk.h"

namespace dravel::fw::diagram {

namespace {

// A fraction as "%f" reads it; empty, non-numeric and non-finite values
// (which would give no direction) are not given.
float parseFraction(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    // strtof stops at the first character it cannot use, so "0.5abc" gives 0.5, while "" and "nan"
    // give -1, which Object::pointAt() takes as not given.
    if (end == start || !std::isfinite(value)) return -1.0f;
    return value;
}

bool styleHas(const char* style, std::string_view key, std::string_view value)
{
    std::string found;
    return StyleText::getValue(style, key, found) && found == value;
}

IntPoint readPoint(const tinyxml2::XMLElement* point, const Object* parent)
{
    std::int64_t x = xml::leadingInt(point, "x").value_or(0);
    std::int64_t y = xml::leadingInt(point, "y").value_or(0);
    // A point at (10, 5) in a parent at (100, 200) becomes (110, 205). The sum is 64 bits wide so
    // that it can be clamped afterwards.
    if (parent != nullptr) {
        const IntPoint origin = parent->absolutePosition();
        x += origin.x;
        y += origin.y;
    }
    auto clamp = [](std::int64_t v) { return static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v); };
    return IntPoint{clamp(x), clamp(y)};
}

} // namespace

Relation::Relation(const RelationRecord& record)
    : cell_(record.cell),
      geometryElement_(record.geometryElement),
      firstPointElement_(record.firstPointElement),
      source_(record.source),
      target_(record.target),
      style_(record.style)
{
}

Relation::~Relation() = default;

bool Relation::orthogonal() const
{
    return styleHas(style_, "edgeStyle", "orthogonalEdgeStyle");
}

bool Relation::startArrow() const
{
    std::string value;
    // A style without this key has no start arrow, the reverse of endArrow().
    return StyleText::getValue(style_, "startArrow", value) && value != "none";
}

bool Relation::endArrow() const
{
    // The end arrow is there unless the style says "none" outright, so a missing key means an
    // arrow.
    return !styleHas(style_, "endArrow", "none");
}

bool Relation::allowRepeat() const
{
    const char* value = cell_.findProperty("allowRepeat");
    // Repeats are allowed by default. A bare mxCell has no properties, so it ends here too.
    if (value == nullptr || value[0] == '\0') return true;
    // A value without a leading integer ("yes") reads as 0.
    return std::strtol(value, nullptr, 10) != 0;
}

EndFractions Relation::readEndFractions() const
{
    EndFractions fractions;
    std::vector<std::string> values;
    // All four keys must be present. If one is missing, the values found are dropped and the
    // fractions keep their initial values.
    if (StyleText::getValues(style_, {"exitX", "exitY", "entryX", "entryY"}, values)) {
        fractions.exitX = parseFraction(values[0]);
        fractions.exitY = parseFraction(values[1]);
        fractions.entryX = parseFraction(values[2]);
        fractions.entryY = parseFraction(values[3]);
    }
    return fractions;
}

std::optional<Waypoints> Relation::readWaypoints() const
{
    if (firstPointElement_ == nullptr) return std::nullopt;
    Waypoints points;
    points.first = readPoint(firstPointElement_, parentObject_);
    const tinyxml2::XMLElement* last = firstPointElement_;
    for (const tinyxml2::XMLElement* at = last->NextSiblingElement(); at != nullptr; at = at->NextSiblingElement()) {
        last = at;
    }
    // A single waypoint serves as both first and last, and is read only once.
    points.last = last == firstPointElement_ ? points.first : readPoint(last, parentObject_);
    return points;
}

} // namespace dravel::fw::diagram
