#pragma once
// Which opening-movie file fits the machine: the game ships each opening in
// three sizes, chosen by the physical memory.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::media {

// The megabytes of a memory text ("<MiB>MB", as the system information
// gives it): its leading number, 0 when there is none.
std::int64_t memoryMegabytes(std::string_view memoryText);

// A name containing "thumb" (a gallery thumbnail movie) is used as it is.
// Otherwise "<base><suffix>.ogv": base the first of "op01", "op02", "op03"
// that the name contains (none when it contains none), suffix "h" from
// 2049 MB, "" from 1025 MB, else "s".
std::string movieFileName(std::string_view name, std::int64_t memoryMegabytes);

} // namespace mirel::app::media
