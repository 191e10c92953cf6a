#include "tvn/gui/ImageAssetMap.h"

#include <gtest/gtest.h>

#include "orlet/OlQID.h"

namespace {

TEST(ImageAssetMap, LabelsOrderByUnsignedHalves)
{
    tvn::gui::ImageAssetLabelLess less;
    // Byte 7 is the top byte of the first half, byte 8 the low byte of the
    // second.
    const orlet::OlQID low("aaaaaaa\x7f");
    const orlet::OlQID high("aaaaaaa\x80");
    const orlet::OlQID secondHalf("aaaaaaa\x7f\x01");
    EXPECT_TRUE(less(low, high)) << "bytes compare unsigned";
    EXPECT_TRUE(less(secondHalf, high)) << "the first half decides first";
    EXPECT_TRUE(less(low, secondHalf));
    EXPECT_FALSE(less(low, low));
}

} // namespace
