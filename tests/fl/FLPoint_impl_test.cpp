// The runtime's point and its text form.
#include "dravel/flcore/FLPoint_impl.h"

#include <gtest/gtest.h>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::geom {
namespace {

TEST(FlPoint, DescribesItsCoordinates)
{
    // A new point starts at the origin without being given coordinates.
    const flcore::fl_shared_ptr<FLPoint_impl> point = flcore::fl_make_shared<FLPoint_impl>();
    EXPECT_EQ(point->toString().text(), "(x=0, y=0)");
    const struct {
        FLNumber x;
        FLNumber y;
        const char* text;
    } cases[] = {
        {1.5, -2, "(x=1.5, y=-2)"},
        {3, 4, "(x=3, y=4)"},
        {0.1, 1.0 / 3.0, "(x=0.1, y=0.3333333333333333)"},
        {1e16, -1.5e-10, "(x=1e+16, y=-1.5e-10)"},
    };
    // One point is reused for all cases, so its text must be built from the current x and y each
    // time. The third case rounds 1/3 to sixteen digits.
    for (const auto& c : cases) {
        point->x = c.x;
        point->y = c.y;
        EXPECT_EQ(point->toString().text(), c.text);
    }
    EXPECT_EQ(point->typeOf().text(), "object");
}

} // namespace
} // namespace dravel::fl::flash::geom
