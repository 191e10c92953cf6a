#include "GuiTexture.h"

#include <utility>

namespace tvn::gui {

namespace {

// What the accounting counts a pixel of each format index as; the GL upload
// may differ (the single-channel format is widened to RGBA).
constexpr std::int64_t kBytesPerPixelOfFormat[orlet::dw::kTextureFormatCount] = {4, 2, 2, 3, 2, 2, 2, 2};

} // namespace

GuiTexture::GuiTexture(std::string name, std::string path, orlet::dw::OlRefPtr<orlet::dw::OlTexture> placeholder,
                       GuiManager* manager)
    : name_(std::move(name)), path_(std::move(path)), texture_(std::move(placeholder)), manager_(manager)
{
}

GuiTexture::~GuiTexture() = default;

std::int64_t GuiTexture::getDataSize() const
{
    if (!texture_ || format_ < 0 || format_ >= orlet::dw::kTextureFormatCount) {
        return 0;
    }
    return std::int64_t{texture_->getWidth()} * texture_->getHeight() * kBytesPerPixelOfFormat[format_];
}

void GuiTexture::install(orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture, std::int32_t format, std::string path,
                         std::int32_t scale, std::int32_t variant, std::uint8_t kind, bool convert16,
                         bool clearAlphaZero)
{
    format_ = format;
    scale_ = scale;
    variant_ = variant;
    path_ = std::move(path);
    setKind(kind);
    texture_ = std::move(texture);
    convert16_ = convert16;
    clearAlphaZero_ = clearAlphaZero;
}

} // namespace tvn::gui
