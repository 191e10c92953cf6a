// The colour-matrix modes, the draw colour matrix built from them and the
// saturation matrix.
#include <gtest/gtest.h>

#include "../GuiDrawRecorder.h"
#include "../manager/GuiManagerTestSeam.h"
#include "tvn/gui/GuiManager.h"

namespace tvn::gui {
namespace {

using dravel::test::makeInitializedManager;
using dravel::test::ManagerPtr;

// Element (row, column) of a column-major matrix.
float colorCell(const Matrix4& matrix, int row, int column)
{
    return matrix.m[static_cast<std::size_t>(column * 4 + row)];
}

TEST(ColorMatrix, StoredModesAndIdentityOtherwise)
{
    ManagerPtr manager = makeInitializedManager();
    EXPECT_EQ(manager->getColorMatrixMode(), 0);
    // Row r′ of each mode: the weight of green, and alpha passing through.
    const struct {
        std::int32_t mode;
        float redFromGreen;
        float blueFromGreen;
    } stored[] = {{1, 1.052583f, -0.048116f}, {2, 0.860646f, 0.042940f}, {3, -0.076749f, 0.691367f}};
    for (const auto& c : stored) {
        manager->setColorMatrixMode(c.mode);
        EXPECT_EQ(manager->getColorMatrixMode(), c.mode);
        const Matrix4 matrix = manager->getColorMatrix();
        EXPECT_EQ(colorCell(matrix, 0, 1), c.redFromGreen) << c.mode;
        EXPECT_EQ(colorCell(matrix, 2, 1), c.blueFromGreen) << c.mode;
        EXPECT_EQ(colorCell(matrix, 3, 3), 1.0f) << c.mode;
        EXPECT_EQ(colorCell(matrix, 3, 0), 0.0f) << c.mode;
        EXPECT_EQ(colorCell(matrix, 0, 3), 0.0f) << c.mode;
    }
    for (const std::int32_t mode : {0, 4, 7, -1}) {
        manager->setColorMatrixMode(mode);
        EXPECT_EQ(manager->getColorMatrix().m, Matrix4::identity().m) << mode;
    }
}

class DrawColorMatrix : public test::GuiDrawRecorder {
protected:
    ManagerPtr manager_ = makeInitializedManager();
};

TEST_F(DrawColorMatrix, GivenMatrixActsAfterTheModeMatrix)
{
    Matrix4 given = Matrix4::identity();
    given.m[0] = 2.0f;  // red doubled
    given.m[15] = 0.5f; // alpha halved

    manager_->setColorMatrixMode(1);
    manager_->setDrawColorMatrix(given);
    const orlet::dw::Matrix44& product = queue_->getState().colorMatrix;
    // given × mode: the mode's red row doubled, its other rows unchanged.
    EXPECT_FLOAT_EQ(product.at(0, 1), 2.0f * 1.052583f);
    EXPECT_FLOAT_EQ(product.at(0, 0), 2.0f * 0.152286f);
    EXPECT_FLOAT_EQ(product.at(1, 0), 0.114503f);
    EXPECT_FLOAT_EQ(product.at(3, 3), 0.5f);

    for (const std::int32_t mode : {0, 5}) {
        manager_->setColorMatrixMode(mode);
        manager_->setDrawColorMatrix(given);
        EXPECT_EQ(queue_->getState().colorMatrix.m, given.m) << mode;
    }
}

TEST(SaturationMatrix, SvgSaturateInTheUpperThreeByThree)
{
    ManagerPtr manager = makeInitializedManager();
    const Matrix4* grey = manager->setSaturationMatrix(0.0f);
    // Every output channel is the luminance: rows equal to the weights.
    const float weights[3] = {0.213f, 0.715f, 0.072f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_FLOAT_EQ(colorCell(*grey, row, column), weights[column]) << row << column;
        }
    }
    EXPECT_FLOAT_EQ(colorCell(*grey, 3, 3), 1.0f);

    const Matrix4* half = manager->setSaturationMatrix(0.5f);
    EXPECT_FLOAT_EQ(colorCell(*half, 0, 0), 0.213f + 0.787f * 0.5f);
    EXPECT_FLOAT_EQ(colorCell(*half, 1, 0), 0.213f - 0.213f * 0.5f);
    EXPECT_FLOAT_EQ(colorCell(*half, 1, 1), 0.715f + 0.285f * 0.5f);
    EXPECT_FLOAT_EQ(colorCell(*half, 2, 2), 0.072f + 0.928f * 0.5f);

    // One shared matrix: the next call overwrites what the last returned.
    const Matrix4* full = manager->setSaturationMatrix(1.0f);
    EXPECT_EQ(full, grey);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(colorCell(*grey, row, column), row == column ? 1.0f : 0.0f, 1e-6f) << row << column;
        }
    }
}

} // namespace
} // namespace tvn::gui
