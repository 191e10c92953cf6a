#pragma once
// The message window back to its plain display after a resize or a start:
// shared by the story and shrine frames.
namespace mirel::app::frame::story {

// The window picture is drawn again (its draw suppression cleared) and
// visible, and the current text layer's glyph scale is 1.0. Nothing is made
// when the module has no text layer or window picture yet.
void resetTextWindowDisplay();

} // namespace mirel::app::frame::story
