#pragma once
// What the layer effects share with the stage tags that set them up: the
// stage's monochrome colour matrix (the grey of the noise layers, set by the
// `monocro` tag) and the cut of a falldown piece.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirel::app::krkrz {

struct FalldownPiece;

// At start-up a grey matrix: the first three rows each weight the channels
// 19/256, 183/256 and 54/256 (monochrome mode 0 of the colour tags).
const std::array<float, 16>& stageMonochromeMatrix();
void setStageMonochromeMatrix(const std::array<float, 16>& matrix);

// Cuts `pieces[index]` in two at a fraction f = r / 32767 x 0.45 + 0.1
// (single precision, 0.1 to 0.55) of its height (odd `mode`) or width
// (even): the cut, trunc(f x side), becomes a new piece appended at the
// bottom or right end (same copied value, start x and current y its own
// x and y, start time 0, not started) and the piece keeps the rest. The
// first form draws r from the stage's generator (KagRandom).
void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode);
void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode, std::int32_t r);

} // namespace mirel::app::krkrz
