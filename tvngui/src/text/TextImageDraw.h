#pragma once
// Drawing a measured text request into its sprite: the six layers set up,
// every glyph drawn with its colour, offsets and effects, ruby over its base
// text, and the sprite finished with its textures made on the GUI thread.
#include <string_view>

#include "TextImageLayout.h"

namespace tvn::gui {

class FontContext;

// Runs on the thread that renders the request, after measuring and sizing
// (never for a measure-only request). `context` holds the faces of
// `request.style`; `layout` and `text` are what measuring used, and the ruby
// anchors it appended to the sprite's ruby block are read back in order.
// The texture task goes to the GUI system's queue 0 (run at once when called
// on that queue's thread); without a GUI system the textures are not made.
void drawTextImage(FontContext& context, const FontRequest& request, const FontMeasures& measures,
                   std::u16string_view text, const TextLayout& layout);

} // namespace tvn::gui
