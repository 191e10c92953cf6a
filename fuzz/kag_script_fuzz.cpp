// Compiles the input as a KAG script and cuts every text line with
// parseTextLine: whatever the bytes, nothing crashes, the script ends at its
// first NUL, and every span carries a line of the script, in line order, in
// its "__line__".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace {

using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::ScenarioSpan;

void checkSpans(const KagScenario& scenario)
{
    const auto lineCount = static_cast<std::int32_t>(scenario.lines()->size());
    std::int32_t previous = -1;
    for (auto* span = static_cast<ScenarioSpan*>(scenario.track()->head()); span != nullptr; span = span->nextSpan()) {
        const std::string* stamped = span->parameter("__line__");
        // A block running to the end carries the line count itself.
        if (span->line() <= previous || span->line() > lineCount || stamped == nullptr ||
            *stamped != std::to_string(span->line())) {
            std::abort();
        }
        previous = span->line();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto scenario = std::make_shared<KagScenario>("fuzz.ks", KagScenario::kNoStartLine, nullptr);
    scenario->onLoaded(text.c_str());
    if (scenario->lines()->size() > std::strlen(text.c_str()) + 1) {
        std::abort();
    }
    checkSpans(*scenario);

    const mirel::app::krkrz::RKsData& lines = *scenario->lines();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (line.empty() || line[0] == '*' || line[0] == ';' || line[0] == '@') {
            continue;
        }
        KagScenario::parseTextLine(
            line,
            [](const std::string& run, bool) {
                if (run.empty() || run.size() > mirel::app::krkrz::kMaxKagItem) std::abort();
            },
            [](const std::string& name, const KAGAttributeMap& attributes) {
                if (name.size() > mirel::app::krkrz::kMaxKagItem || attributes.count("ishead") != 1) std::abort();
            });
    }
    return 0;
}
