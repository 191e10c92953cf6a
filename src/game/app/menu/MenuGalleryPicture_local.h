/*
 * Holds the names used to look nodes up in the gallery's layout and to match its animation labels,
 * button signals and focus views, so the split sources cannot drift apart in spelling. Nothing
 * here runs.
 */
#pragma once
// The node, widget and view names the picture gallery's layout provides,
// shared by its split sources.
namespace mirel::app::menu::picturenodes {

inline constexpr const char* kRoot = "menu_root";
inline constexpr const char* kTab = "tab";
// A printf pattern, like kPage below: the number must be filled in before the name can be looked
// up.
inline constexpr const char* kToggle = "toggle%d";
inline constexpr const char* kPage = "page%d";
inline constexpr const char* kThumbnailList = "lst_thumbnail";
inline constexpr const char* kThumbnailItem = "lit_thumbnail";
inline constexpr const char* kVariantList = "lst_sabun";
inline constexpr const char* kVariantItem = "lit_sabun";
inline constexpr const char* kThumbnailImage = "img_thumbnail";
inline constexpr const char* kSelect = "select";
inline constexpr const char* kFocus = "focus";
inline constexpr const char* kVariantWidget = "menu_sabun";
inline constexpr const char* kPictureWidget = "menu_picture";
inline constexpr const char* kBackWidget = "menu_back";
inline constexpr const char* kSignalWidget = "menu_signal";
inline constexpr const char* kListSignals = "component_1";
// showSignals compares this pointer, not its text, so pass this constant and never an equal
// literal.
inline constexpr const char* kViewerSignals = "component_2";
inline constexpr const char* kPictureBase = "picture_base";
inline constexpr const char* kPictureOrigin = "picture_origin";
// Given to the duplicated viewer node; onEndAnimation knows the clone by this name.
inline constexpr const char* kClone = "picture_dupli";
inline constexpr const char* kImageView = "srlview_imgfull";
inline constexpr const char* kFullImage = "img_picture";
inline constexpr const char* kBackdrop = "imgback";
inline constexpr const char* kInStart = "in_start";
inline constexpr const char* kOutStart = "out_start";
inline constexpr const char* kBackSignal = "to_back";
inline constexpr const char* kPageView = "picture";
inline constexpr const char* kVariantView = "picture_sabun";
inline constexpr const char* kFullView = "picture_full1";

} // namespace mirel::app::menu::picturenodes
