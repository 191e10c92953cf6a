#pragma once
// The build marker's fixed values, generated once (tools/constants/build_marker.py)
// and shared by the root frame and the marker writer mkinf: a marker written
// with other values identifies no environment.
#include <array>
#include <cstddef>
#include <string_view>

namespace dravel::fw::frame::BuildMarkerConstants {

inline constexpr std::size_t kSaltLength = 1280;
inline constexpr std::size_t kProjectCount = 2;

// ASCII text digested before the project identifier.
extern const char kSalt[kSaltLength + 1];
// Project identifiers in the order they are tried; the first is the
// application id.
extern const std::array<std::string_view, kProjectCount> kProjects;

} // namespace dravel::fw::frame::BuildMarkerConstants
