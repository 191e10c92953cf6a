#pragma once
// Damaged save containers are moved aside rather than deleted, so that a
// person can still recover what is in them: "<name>.bad.<UTC time>" for the
// container and the same name with ".pre" for its previous generation. Only
// the newest few pairs stay.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dravel::fw::db::DamagedPair {

inline constexpr std::size_t kKeptPairs = 3;

// Renames `path` and `previousPath` (each when it exists) aside under one
// time stamp, logs it and drops the oldest pairs beyond kKeptPairs. 0, or
// the rename's error (nothing is removed then).
std::int32_t keepAside(std::string_view path, std::string_view previousPath);

} // namespace dravel::fw::db::DamagedPair
