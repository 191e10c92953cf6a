// The operations that keep what they are given until the text images are
// built on the creator.
#include "tvn/gui/GuiFontCreator.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "orlet/OlLogger.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiTextSprite.h"

namespace tvn::gui {

void GuiFontCreator::createFont(std::shared_ptr<GuiFont>& result, const GuiFontRequest& request)
{
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %d %d %d 0x%x", request.size, request.style, request.width, request.flags);
    calls_.push_back("createFont " + request.text + " " + request.fontName + numbers);
    result.reset();
}

std::shared_ptr<GuiTextSprite> GuiFontCreator::createTextSprite(const orlet::OlQID& fontLabel, std::int32_t size,
                                                                std::uint32_t flags, const std::string& text)
{
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, " %d 0x%x", size, flags);
    calls_.push_back("createTextSprite " + text + " " + fontLabel.c_str() + numbers);
    // Kept within the side every GL driver takes, so a long line still gets
    // its block.
    constexpr std::int64_t kMaxSide = 4096;
    const std::int64_t width = std::min<std::int64_t>(std::int64_t{size / 2} * text.size(), kMaxSide);
    const std::int64_t height = std::min<std::int64_t>(size, kMaxSide);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    if (width > 0 && height > 0) {
        const std::vector<std::uint8_t> white(static_cast<std::size_t>(width * height * 4), 0xFF);
        orlet::dw::OlTexture::create(texture, orlet::dw::kTextureRgba8888, static_cast<int>(width),
                                     static_cast<int>(height), white.data(), orlet::dw::kFilterLinear,
                                     orlet::dw::kWrapClamp);
    }
    return std::make_shared<GuiTextSprite>(std::move(texture));
}

} // namespace tvn::gui
