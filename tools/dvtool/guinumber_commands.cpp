// dvtool gui number: the text a numerical node shows after one of its
// setters, from a node of its own (no widget, manager or GL needed).
#include "guinumber_commands.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "../../tvngui/src/node/NumericalNode.h"

namespace dvtool {
namespace {

// Calls the setter the arguments from `at` on name; false when they name
// none or its values are wrong.
bool applyNumberSetter(const Arguments& args, std::size_t at, tvn::gui::NumericalNode& node)
{
    const std::size_t count = args.size() - at;
    const std::string& setter = args[at];
    std::int32_t first = 0;
    std::int32_t second = 0;
    float amount = 0.0f;
    if (setter == "value" && count == 2 && parseInt32(args[at + 1], INT32_MIN, INT32_MAX, first)) {
        node.setNumberValue(first);
    } else if (setter == "text" && count == 2) {
        node.setNumber(args[at + 1].c_str());
    } else if (setter == "fraction" && count == 3 && parseInt32(args[at + 1], INT32_MIN, INT32_MAX, first) &&
               parseInt32(args[at + 2], INT32_MIN, INT32_MAX, second)) {
        node.setFraction(first, second);
    } else if (setter == "separated" && count == 3 && parseInt32(args[at + 1], INT32_MIN, INT32_MAX, first) &&
               parseInt32(args[at + 2], INT32_MIN, INT32_MAX, second)) {
        node.setSeparatedNumber(first, second);
    } else if (setter == "price" && count == 3 && parseInt32(args[at + 1], INT32_MIN, INT32_MAX, first) &&
               parseFloat(args[at + 2], amount)) {
        node.setPrice(first, amount);
    } else {
        return false;
    }
    return true;
}

} // namespace

int runGuiNumber(const Arguments& args, const Command& command)
{
    tvn::gui::NumericalNode node;
    // args[0] is "number"; the options come before the setter.
    std::size_t at = 1;
    for (; at < args.size() && args[at].rfind("--", 0) == 0; ++at) {
        std::int32_t figures = 0;
        if (args[at] == "--zero-padding") {
            node.setZeroPadding(true);
        } else if (args[at] == "--figures" && at + 1 < args.size() && parseInt32(args[at + 1], 0, 255, figures)) {
            node.setNumFigure(static_cast<std::uint8_t>(figures));
            ++at;
        } else {
            return usageError(command);
        }
    }
    if (at >= args.size()) {
        return usageError(command);
    }
    attachStderrSink();
    if (!applyNumberSetter(args, at, node)) {
        return usageError(command);
    }
    std::printf("%s\n", node.getText());
    return std::fflush(stdout) == 0 ? kExitOk : failure("cannot write to stdout");
}

} // namespace dvtool
