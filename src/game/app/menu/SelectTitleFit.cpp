/*
 * Gives a select's title its extra width and cuts it down to three lines. The width is a
 * difference of line width ratios from the text configuration. The cut alternates between wrapping
 * the tagged title and erasing a break tag from it, so every new wrap starts from the title itself
 * and not from text that already has line feeds. Laying out and counting are left to the two
 * callbacks.
 */
#include "game/app/menu/SelectTitleFit.h"

#include <memory>
#include <string_view>

#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KagTextWindow.h"

namespace mirel::app::menu {
namespace {

constexpr std::uint32_t kMostLines = 3;
constexpr float kExtraWidthScale = 400.0f;
// The text block the select reads its line width from.
constexpr std::int32_t kMessageMode = 0;

// The earliest of the two break tags, erased; false when there is neither.
bool eraseEarliestBreak(std::string& title)
{
    // npos is the largest size_t, so the first tag found passes `found < at`, and a tag that is
    // not found fails it.
    static constexpr std::string_view kBreaks[] = {"[r]", "[lr]"};
    std::size_t at = std::string::npos;
    std::size_t length = 0;
    for (const std::string_view tag : kBreaks) {
        const std::size_t found = title.find(tag);
        if (found < at) {
            at = found;
            length = tag.size();
        }
    }
    if (at == std::string::npos) {
        return false;
    }
    title.erase(at, length);
    return true;
}

} // namespace

float selectTitleExtraWidth(const krkrz::KAGTextConfig& config)
{
    const float own = config.applyForScreen(kMessageMode).lineWidthRatio;
    const float japanese =
        config.selectWindow(kMessageMode, krkrz::KAGTextConfig::kJapanese, krkrz::KAGTextConfig::currentScreenShape())
            .lineWidthRatio;
    // With ratios 0.9 and 0.8 the title window gains about 40; a language narrower than Japanese
    // gives a negative width.
    return kExtraWidthScale * (own - japanese);
}

float selectTitleExtraWidth()
{
    const std::shared_ptr<const krkrz::KAGTextConfig> config = krkrz::Kag::textConfig();
    return config ? selectTitleExtraWidth(*config) : 0.0f;
}

std::string fitSelectTitle(std::string title, const std::function<std::string(const std::string&)>& wrap,
                           const std::function<std::uint32_t(const std::string&)>& countLines)
{
    std::string wrapped = wrap(title);
    // The order of the two conditions matters: the erase changes the title, so it may run just
    // when the count is still too high. Each pass removes one tag, which ends the loop.
    while (countLines(wrapped) > kMostLines && eraseEarliestBreak(title)) {
        wrapped = wrap(title);
    }
    // "\n\nAB" becomes "AB", and a text of nothing but line feeds becomes empty. Line feeds
    // further in stay.
    const std::size_t first = wrapped.find_first_not_of('\n');
    return first == std::string::npos ? std::string() : wrapped.substr(first);
}

} // namespace mirel::app::menu
