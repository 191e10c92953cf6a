#include "game/app/krkrz/motion/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mirel::app::krkrz {
namespace {

// Keeps the knots strictly increasing through repeated points.
constexpr float kRepeatedPointStep = 0.00001f;

} // namespace

SplineCurve::SplineCurve(const std::vector<MovePoint>& points) : points_(points)
{
    const std::size_t n = points_.size();
    if (n == 0) {
        return;
    }
    knots_.assign(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        const float dx = points_[i].x - points_[i - 1].x;
        const float dy = points_[i].y - points_[i - 1].y;
        float t = knots_[i - 1] + std::sqrt(dx * dx + dy * dy);
        if (t == knots_[i - 1]) {
            // Past a length of 256 the step is below float's spacing and
            // would leave the knots equal (a zero interval: NaN everywhere).
            t = std::max(knots_[i - 1] + kRepeatedPointStep, std::nextafter(knots_[i - 1], INFINITY));
        }
        knots_[i] = t;
    }
    if (n > 1) {
        const float last = knots_[n - 1];
        for (std::size_t i = 1; i < n; ++i) {
            // Dividing can round two neighbouring knots together again.
            knots_[i] = std::max(knots_[i] / last, std::nextafter(knots_[i - 1], INFINITY));
        }
    }
    std::vector<float> xs(n);
    std::vector<float> ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = points_[i].x;
        ys[i] = points_[i].y;
    }
    mx_ = solveCoefficients(knots_, xs);
    my_ = solveCoefficients(knots_, ys);
}

// Natural ends (M first = M last = 0); the inner rows
// h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = s[i] - s[i-1]
// are solved by forward elimination and back substitution.
std::vector<float> SplineCurve::solveCoefficients(const std::vector<float>& knots, const std::vector<float>& values)
{
    const std::size_t n = values.size();
    std::vector<float> m(n, 0.0f);
    if (n < 3) {
        return m;
    }
    const auto h = [&knots](std::size_t i) { return knots[i + 1] - knots[i]; };
    const auto slope = [&](std::size_t i) { return (values[i + 1] - values[i]) / h(i); };
    std::vector<float> diagonal(n, 0.0f);
    std::vector<float> right(n, 0.0f);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        diagonal[i] = 2.0f * (h(i - 1) + h(i));
        right[i] = slope(i) - slope(i - 1);
    }
    for (std::size_t i = 2; i + 1 < n; ++i) {
        const float factor = h(i - 1) / diagonal[i - 1];
        diagonal[i] -= factor * h(i - 1);
        right[i] -= factor * right[i - 1];
    }
    for (std::size_t i = n - 2; i >= 1; --i) {
        m[i] = (right[i] - h(i) * m[i + 1]) / diagonal[i];
    }
    return m;
}

float SplineCurve::evaluate(float t, bool forY) const
{
    const std::size_t n = points_.size();
    if (n == 0) {
        return 0.0f;
    }
    if (n == 1) {
        return forY ? points_[0].y : points_[0].x;
    }
    // First knot at or after t.
    std::size_t low = 0;
    std::size_t high = n;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (knots_[middle] >= t) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    std::size_t k = low == 0 ? 0 : low - 1;
    if (k > n - 2) {
        k = n - 2;
    }
    const std::vector<float>& m = forY ? my_ : mx_;
    const float a = forY ? points_[k].y : points_[k].x;
    const float b = forY ? points_[k + 1].y : points_[k + 1].x;
    const float h = knots_[k + 1] - knots_[k];
    const float u = t - knots_[k];
    return a + u * ((b - a) / h - (2.0f * m[k] + m[k + 1]) * h) + 3.0f * m[k] * u * u +
           (m[k + 1] - m[k]) / h * u * u * u;
}

} // namespace mirel::app::krkrz
