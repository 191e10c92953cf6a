#pragma once
// A rendered text: the texture that holds one line of text as the font
// creator drew it. Shared by whoever shows it (the on-screen log keeps one a
// line); the texture goes with the last holder, on the GL thread.
#include <utility>

#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace tvn::gui {

class GuiTextSprite {
public:
    explicit GuiTextSprite(orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture) : texture_(std::move(texture)) {}

    // Null when nothing could be rendered.
    orlet::dw::OlTexture* getTexture() const { return texture_.get(); }

private:
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
};

} // namespace tvn::gui
