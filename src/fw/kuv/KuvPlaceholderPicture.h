#pragma once
// The picture of a user whose profile picture could not be downloaded: a PNG
// of 110 x 110 pixels, written by tools/constants/kuv_placeholder_picture.py.
#include <cstddef>
#include <cstdint>

namespace dravel::fw::kuv {

extern const std::uint8_t kPlaceholderPicture[];
extern const std::size_t kPlaceholderPictureSize;

} // namespace dravel::fw::kuv
