#pragma once
// What the picture gallery reads of the picture table and the progress: the
// six categories and the tabs progress allows, which pictures count as open,
// the pages' picture lists with the number range of each category, and the
// walks over picture numbers (the versions of a picture, the next open one,
// the base a version belongs to). Rows come from the game's packs, so every
// count read from them is clamped before it indexes anything.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dravel/epk/autogen/PICTURE_DATA.h"

namespace mirel::app::menu::picture {

using Row = std::shared_ptr<const dravel::epk::autogen::PICTURE_DATA>;

inline constexpr std::int32_t kTypeMax = 6;
// A variant list holds the base and at most 17 versions.
inline constexpr std::int32_t kTexinfoSabunMax = 18;

// The UISTRING key of a category's tab caption; null outside 0 to 5.
const char* captionKey(std::int32_t category);
// The categories whose tab exists for the game-clear word, in tab order.
std::vector<std::int32_t> buildCategoryList(std::uint32_t gameclear);
// The system-wide game-clear word (0 without progress).
std::uint32_t systemGameClear();

// The progress's open bit, "c04" following "c04b" (which opens it for
// good), else the debug switch.
bool isGalleryPictureOpen(const char* name);

// The picture number of a row (its id read as a decimal number).
std::int32_t pictureNumber(const Row& row);
// The row's file name; empty for a row without one.
const char* fileName(const Row& row);
// The versions of a base row ("rows", at least 1, at most 18).
std::int32_t versionCount(const Row& row);

// The pages of the tabs: per tab index the base rows of its category by
// picture number, and the smallest and largest number of the category
// (versions included; 0 while it has none).
struct PicturePages {
    std::map<std::int32_t, std::vector<Row>> picturelist;
    std::map<std::int32_t, std::int32_t> minid;
    std::map<std::int32_t, std::int32_t> maxid;
};
PicturePages buildPages(const std::vector<std::int32_t>& categorylist);
// Tab 0, or the prologue's tab (category 3) when picture 1 is closed.
std::int32_t firstTab(const std::vector<std::int32_t>& categorylist);

// The picture a thumbnail shows: the base when open, else its first open
// version, else -1.
std::int32_t thumbnailId(const Row& base);
// The number of version v of the base when that row is open, else -1.
std::int32_t versionId(const Row& base, std::int32_t version);
// The base or one of its versions is open.
bool anyVersionOpen(const Row& base);
// From `current`, the next open picture number in `direction` (+1 or -1),
// wrapping within lo..hi; `current` itself when no other is open.
std::int32_t nextOpenPicture(std::int32_t current, std::int32_t direction, std::int32_t lo, std::int32_t hi);
// The base row of a picture number (its own row when it is a base, else the
// nearest lower base); null when none down to number 1.
Row findBaseRow(std::int32_t id);

} // namespace mirel::app::menu::picture
