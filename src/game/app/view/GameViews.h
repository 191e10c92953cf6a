#pragma once
// The game's view classes, one per screen the view definition names.
//
// Stand-in: the system menus and galleries plug their views in here. Until
// then each is a plain game view; the story view takes the shortcut keys.
// The windows' views are in WindowViews.h.
#include "game/app/view/ViewBase.h"
#include "game/app/view/WindowViews.h"

namespace mirel::app::view {

class StoryView final : public ViewBase {
public:
    bool acceptsShortcuts() const override { return true; }
};
class StorymenuView final : public ViewBase {};
class HistoryView final : public ViewBase {};
class PlayView final : public ViewBase {};
class TitleView final : public ViewBase {};
class ConfigView final : public ViewBase {};
class GalleryView final : public ViewBase {};
class PictureView final : public ViewBase {};
class MovieView final : public ViewBase {};
class MusicView final : public ViewBase {};
class TalvekView final : public ViewBase {};
class WeaponView final : public ViewBase {};
class EndingListView final : public ViewBase {};
class LibraryView final : public ViewBase {};
class LoadView final : public ViewBase {};
class SaveView final : public ViewBase {};
class KeyGuideView final : public ViewBase {};
class FlowchartView final : public ViewBase {};
class SpecialView final : public ViewBase {};

} // namespace mirel::app::view
