#pragma once
// A natural cubic spline through path points in the plane, parameterised by
// normalised chord length from 0 to 1. Only x and y are curved.
#include <vector>

#include "game/app/krkrz/motion/IMover.h"

namespace mirel::app::krkrz {

class SplineCurve {
public:
    explicit SplineCurve(const std::vector<MovePoint>& points);

    void copy(const SplineCurve& other) { *this = other; }
    // x (or y) of the curve at t; past the last knot the last piece goes on.
    float evaluate(float t, bool forY) const;

    const std::vector<float>& knots() const { return knots_; }

private:
    static std::vector<float> solveCoefficients(const std::vector<float>& knots, const std::vector<float>& values);

    std::vector<MovePoint> points_;
    std::vector<float> knots_;
    // One sixth of the second derivative at each knot.
    std::vector<float> mx_;
    std::vector<float> my_;
};

} // namespace mirel::app::krkrz
