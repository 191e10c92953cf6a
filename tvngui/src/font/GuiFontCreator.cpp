/*
 * Records font requests as lines of text in calls_, in the order they arrive, and loads no font:
 * the load methods answer false and createFont leaves its result empty. Text sprites are the
 * exception, as they get a plain white texture whose size follows from the font size and the text
 * length. Separately, a small list keeps one float per label.
 */
#include "tvn/gui/GuiFontCreator.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "orlet/OlLogger.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiTextSprite.h"

namespace tvn::gui {

GuiFontCreator::GuiFontCreator(std::int32_t /*workerCount*/) {}

GuiFontCreator::~GuiFontCreator() = default;

bool GuiFontCreator::loadFont(const orlet::OlQID& label, const char* path)
{
    // Null is written as an empty string, since appending a null pointer to a std::string is
    // undefined.
    calls_.push_back(std::string("loadFont ") + label.c_str() + " " + (path != nullptr ? path : ""));
    return false;
}

// The data is not read or kept, so the caller may free it after the call; only its size and source
// name are recorded.
bool GuiFontCreator::loadFontFromMemory(const orlet::OlQID& label, const void* /*data*/, std::size_t size,
                                        const char* sourceName)
{
    calls_.push_back(std::string("loadFontFromMemory ") + label.c_str() + " " + std::to_string(size) + " " +
                     (sourceName != nullptr ? sourceName : ""));
    return false;
}

void GuiFontCreator::unloadFont(const orlet::OlQID& label)
{
    calls_.push_back(std::string("unloadFont ") + label.c_str());
}

void GuiFontCreator::createFont(std::shared_ptr<GuiFont>& result, const GuiFontRequest& request)
{
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %d %d %d 0x%x", request.size, request.style, request.width, request.flags);
    calls_.push_back("createFont " + request.text + " " + request.fontName + numbers);
    // Clears whatever the caller held before, so an older font is not mistaken for the result.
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
    // Each byte of text counts as half the font size, rounded down: size 24 with 5 bytes gives 60
    // x 24. A character of three UTF-8 bytes therefore takes three places. Empty text or a size
    // below 2 leaves no area.
    const std::int64_t width = std::min<std::int64_t>(std::int64_t{size / 2} * text.size(), kMaxSide);
    const std::int64_t height = std::min<std::int64_t>(size, kMaxSide);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    if (width > 0 && height > 0) {
        // Four bytes of 0xFF per pixel make opaque white. At the largest size, 4096 x 4096, this
        // temporary buffer is 64 MiB.
        const std::vector<std::uint8_t> white(static_cast<std::size_t>(width * height * 4), 0xFF);
        orlet::dw::OlTexture::create(texture, orlet::dw::kTextureRgba8888, static_cast<int>(width),
                                     static_cast<int>(height), white.data(), orlet::dw::kFilterLinear,
                                     orlet::dw::kWrapClamp);
    }
    // The sprite is made even when no texture was, so the caller gets a non-null sprite holding a
    // null texture.
    return std::make_shared<GuiTextSprite>(std::move(texture));
}

void GuiFontCreator::initialize()
{
    // A second call is logged but adds no further line to calls_.
    if (initialized_) {
        orlet::OlLogger::info("[tvngui] GuiFontCreator already initialized.");
        return;
    }
    initialized_ = true;
    calls_.push_back("initialize");
}

// The file check is not called. byName only chooses the word that starts the recorded line.
void GuiFontCreator::loadFontConfig(const std::string& rootOrName, std::int32_t languageIndex,
                                    const std::function<bool(const char*)>& /*fileCheck*/, bool byName)
{
    calls_.push_back(std::string(byName ? "loadFontConfigByName " : "loadFontConfig ") + rootOrName + " " +
                     std::to_string(languageIndex));
}

void GuiFontCreator::loadProhibitedFile(const std::string& rootPath)
{
    calls_.push_back("loadProhibitedFile " + rootPath + "/font/prohibited.xml");
}

void GuiFontCreator::setLabelFloat(const orlet::OlQID& label, float value)
{
    // An existing entry is changed in place, which keeps one entry per label; the lookup relies on
    // that, as it stops at the first match.
    for (LabelFloat& entry : labelFloats_) {
        if (entry.label == label) {
            entry.value = value;
            return;
        }
    }
    labelFloats_.push_back({label, value});
}

float GuiFontCreator::getLabelFloat(const orlet::OlQID& label) const
{
    for (const LabelFloat& entry : labelFloats_) {
        if (entry.label == label) {
            return entry.value;
        }
    }
    // A label that was not set reads the same as one set to 0, so callers cannot tell the two
    // apart.
    return 0.0f;
}

} // namespace tvn::gui
