#pragma once
// A GUI image as the image draw functions take it: the texture an image
// asset draws from (the asset and the texture manager do the loading).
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
