#pragma once
// A GUI image: what the image draw functions take their texture from.
//
// Stand-in: the GUI framework's image resource (with its loading and texture
// manager) plugs in here; until then it only holds its texture.
#include <utility>

#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace tvn::gui {

class GuiImageResource {
public:
    explicit GuiImageResource(orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture) : texture_(std::move(texture)) {}

    const orlet::dw::OlRefPtr<orlet::dw::OlTexture>& texture() const { return texture_; }

private:
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
};

} // namespace tvn::gui
