/*
 * Holds the stage's one monochrome matrix and cuts falldown pieces in two. The matrix is a single
 * static handed out by reference, so a new setting shows through references taken earlier. A cut
 * shrinks the piece in place and appends the rest, with a random number from KagRandom unless the
 * caller supplies one.
 */
#include "game/app/krkrz/stage/KAGStageEffects.h"

#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/stage/KAGLayer.h"

namespace mirel::app::krkrz {
namespace {

// 19 + 183 + 54 is 256, so the weights add up to 1 and white stays white.
constexpr float kGreyR = 19.0f / 256.0f;
constexpr float kGreyG = 183.0f / 256.0f;
constexpr float kGreyB = 54.0f / 256.0f;

// Column by column, as the renderer reads it: each output channel weighs the
// input's red, green and blue alike.
std::array<float, 16>& monochromeMatrix()
{
    static std::array<float, 16> matrix{kGreyR, kGreyR, kGreyR, 0, kGreyG, kGreyG, kGreyG, 0,
                                        kGreyB, kGreyB, kGreyB, 0, 0,      0,      0,      1};
    return matrix;
}

} // namespace

const std::array<float, 16>& stageMonochromeMatrix()
{
    return monochromeMatrix();
}

void setStageMonochromeMatrix(const std::array<float, 16>& matrix)
{
    monochromeMatrix() = matrix;
}

void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode)
{
    splitFalldownPiece(pieces, index, mode, KagRandom::next());
}

void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode, std::int32_t r)
{
    const float fraction = static_cast<float>(r) / 32767.0f * 0.45f + 0.1f;
    FalldownPiece& kept = pieces[index];
    FalldownPiece cut = kept;
    if ((mode & 1) != 0) {
        // With r 0, a piece at y 20 and 100 high gives up 10: it keeps 90 and the cut starts at y
        // 110.
        const auto side = static_cast<std::int32_t>(fraction * static_cast<float>(kept.height));
        kept.height -= side;
        cut.y = kept.y + kept.height;
        cut.height = side;
    } else {
        const auto side = static_cast<std::int32_t>(fraction * static_cast<float>(kept.width));
        kept.width -= side;
        cut.x = kept.x + kept.width;
        cut.width = side;
    }
    cut.startx = cut.x;
    cut.currenty = cut.y;
    cut.starttime = 0;
    cut.started = false;
    // `kept` refers into the vector: the append comes last.
    pieces.push_back(cut);
}

} // namespace mirel::app::krkrz
