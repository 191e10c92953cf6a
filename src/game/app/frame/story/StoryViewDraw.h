#pragma once
// The KAG layers drawn into the story layout's views: shared by the story
// and shrine frames, whose draws differ only in when they run.
namespace mirel::app::menu {
class MenuStory;
}

namespace mirel::app::frame::story {

// The game and text passes (the window picture held back while the message
// window is hidden), the game target bound to the layout's image views and
// the text target to its font views, then the timeline recorder's pending
// frame callback. The GUI library draws on the same context before and
// after: its state is unknown to the renderer's record.
void drawKagIntoStoryViews(menu::MenuStory& overlay);

} // namespace mirel::app::frame::story
