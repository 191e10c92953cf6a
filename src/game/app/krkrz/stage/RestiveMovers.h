#pragma once
// The looping (restive) movers: they run along their path once per period
// forever, keep the layer's depth, and describe themselves as JSON.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/motion/SplineCurve.h"

namespace mirel::app::krkrz {

class RestiveMover : public IMover {
public:
    using Attributes = std::map<std::string, std::string>;

    // A period below 1 ms is 1 ms. The curve is made when `spline` is set
    // and the path has more than two points.
    RestiveMover(std::vector<MovePoint> points, std::vector<std::uint32_t> colours, float accel, std::int32_t period,
                 std::int32_t ignored, bool spline, Attributes attributes);

    void hook() override {}
    bool apply(KAGLayer& layer) override;
    // "name" (the class) and "params" (the tag's attributes as strings).
    void describe(json_t* object) const override;
    std::shared_ptr<IMover> clone() const override;
    // Attributes whose key or value is not UTF-8 are left out.
    void writeParams(json_t* object) const;

protected:
    virtual const char* className() const { return "RestiveMover"; }
    // Where the loop is: the fraction of the period, in [0, 1).
    float loopFraction() const;
    // The first colour of the pair to blend at point `index`: its own, or
    // the last pair when the list is shorter. False with fewer than two.
    bool colourPair(std::size_t index, std::size_t& k) const;

    std::int32_t start_ = 0;
    float accel_ = 0.0f;
    std::int32_t period_ = 1;
    Attributes attributes_;
    std::vector<MovePoint> points_;
    std::vector<std::uint32_t> colours_;
    std::optional<SplineCurve> curve_;
};

class AttachRestiveMover : public RestiveMover {
public:
    using RestiveMover::RestiveMover;
    std::shared_ptr<IMover> clone() const override;

protected:
    const char* className() const override { return "AttachRestiveMover"; }
};

// One key of an attached loop: position, opacity, angle (radians once
// read), scale and the pivot in image pixels.
struct AttachKey {
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t opacity = 0;
    float unused = 0.0f;
    float angle = 0.0f;
    float scale = 0.0f;
    float pivotx = 0.0f;
    float pivoty = 0.0f;
};

// A loop through the keys of the "path" attribute, turning and scaling the
// layer, optionally following the layer named by "target".
class AttachRestiveMover2 : public RestiveMover {
public:
    AttachRestiveMover2(std::vector<MovePoint> points, std::vector<std::uint32_t> colours, float accel,
                        std::int32_t period, std::int32_t ignored, bool spline, Attributes attributes);

    bool apply(KAGLayer& layer) override;
    std::shared_ptr<IMover> clone() const override;
    // Appends a key per "(...)" group: x, y, opacity, an unused value, angle
    // in degrees, scale, pivot x, pivot y, each read as an integer; missing
    // values are 0. An unclosed last group is not read.
    void parsePath(std::string_view text);

    const std::vector<AttachKey>& keys() const { return keys_; }

protected:
    const char* className() const override { return "AttachRestiveMover2"; }

private:
    void followTarget();

    std::vector<AttachKey> keys_;
    std::int32_t attachx_ = 0;
    std::int32_t attachy_ = 0;
};

} // namespace mirel::app::krkrz
