#pragma once
// Path rules of texture, asset and atlas names: paths are handled in 512-byte
// buffers, and a name a layout supplies is joined under the root only when it
// cannot leave it.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tvn::gui {

// Longest path or stem the texture code handles (a 512-byte buffer).
inline constexpr std::size_t kMaxTexturePath = 511;

// True for a relative name that stays where it is joined: not empty, no
// leading '/' or '\', no ".." piece (between '/' or '\' separators).
bool isConfinedName(std::string_view name);

// `out` = the pieces joined; false (and `out` empty) when the result would be
// longer than kMaxTexturePath.
bool joinTexturePath(std::string& out, std::initializer_list<std::string_view> pieces);

} // namespace tvn::gui
