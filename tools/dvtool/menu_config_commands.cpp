// dvtool menu sliderround / menu resolutions: how the configuration menu
// takes a slider's value (its hundredths and the value it stores) and which
// window sizes it offers for the largest monitor's size.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "game/app/menu/MenuConfig.h"

namespace dvtool {
namespace {

using mirel::app::menu::MenuConfig;

// Declared ahead because each Command below holds its function's address, while the function's
// body needs that Command for usageError.
int runSliderRound(const Arguments& args);
int runResolutions(const Arguments& args);

const Command kSliderRound{
    "menu sliderround", "VALUE...",
    "prints the hundredths and the stored value the configuration menu takes of each slider VALUE", runSliderRound};
const Command kResolutions{"menu resolutions", "WIDTH HEIGHT",
                           "prints the window sizes the configuration menu offers for a monitor of that size",
                           runResolutions};
const RegisterCommand kRegisterSliderRound(kSliderRound);
const RegisterCommand kRegisterResolutions(kResolutions);

// Values are taken one at a time, so when a later one is no number, the lines of those before it
// are already printed.
int runSliderRound(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kSliderRound);
    }
    for (const std::string& text : args) {
        float value = 0.0f;
        if (!parseFloat(text, value)) {
            return usageError(kSliderRound);
        }
        const std::int32_t hundredths = MenuConfig::sliderHundredths(value);
        // The stored value is the hundredths times 0.01: 57 hundredths print as "57 0.57".
        std::printf("%d %.2f\n", static_cast<int>(hundredths), static_cast<double>(hundredths) * 0.01);
    }
    return kExitOk;
}

int runResolutions(const Arguments& args)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The full 32-bit range is let through, so zero and negative sizes also reach
    // highestResolutionFor.
    if (args.size() != 2 || !parseInt32(args[0], INT32_MIN, INT32_MAX, width) ||
        !parseInt32(args[1], INT32_MIN, INT32_MAX, height)) {
        return usageError(kResolutions);
    }
    // This is an index into resolutions(), not a count, so the loop includes it: 2 prints rows 0,
    // 1 and 2, then "highest 2". A negative index would print no sizes, only the last line.
    const std::int32_t highest = MenuConfig::highestResolutionFor(width, height);
    for (std::int32_t i = 0; i <= highest; ++i) {
        const MenuConfig::Resolution& r = MenuConfig::resolutions()[static_cast<std::size_t>(i)];
        std::printf("%d %dx%d\n", static_cast<int>(i), static_cast<int>(r.width), static_cast<int>(r.height));
    }
    std::printf("highest %d\n", static_cast<int>(highest));
    return kExitOk;
}

} // namespace
} // namespace dvtool
