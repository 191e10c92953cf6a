// Reads the input as a command text of a view definition, as the parameters
// of a known command and as the value of command-map properties: whatever the bytes, parsing neither
// recurses per byte nor throws, every type and parameter kind is one of the
// tables', and no parameter value holds a ":" or "," (the separators end
// it).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/ViewBuilder.h"

namespace {

namespace view = dravel::fw::view;

constexpr int kLastCommandType = 13;
constexpr int kLastParameterKind = 6;

void checkCommand(const view::Command& command)
{
    if (static_cast<int>(command.type()) > kLastCommandType) std::abort();
    for (const view::CommandParameter& parameter : command.parameters()) {
        if (parameter.kind > kLastParameterKind) std::abort();
        if (parameter.value.find_first_of(":,") != std::string::npos) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const view::System vocabulary;
    // Property values are C strings in a definition.
    const std::string text(reinterpret_cast<const char*>(data), size);
    view::ViewBuilder::ViewTable views;
    const view::ViewBuilder builder({}, views, &vocabulary);
    if (const auto command = view::Command::create(builder, text)) checkCommand(*command);
    // The same bytes as the parameter list of a known command.
    const auto click = view::Command::create(builder, "Click:" + text);
    if (click == nullptr) std::abort();
    checkCommand(*click);

    const std::vector<dravel::fw::diagram::Property> properties = {
        {"onDecide", text.c_str()}, {"onButtonClicked", text.c_str()}, {"onDecide", ""}, {"focus", text.c_str()}};
    const auto map = view::CommandMap::create(builder, properties);
    if (map == nullptr) std::abort();
    for (const view::ViewEvent event : {view::ViewEvent::onDecide, view::ViewEvent::onButtonClicked}) {
        if (const view::Command* command = map->find(event)) checkCommand(*command);
    }
    return 0;
}
