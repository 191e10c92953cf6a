#pragma once
// The `Kag` module's scenario choice: which scenario file is current, the
// return points of calls and route starts, the crossings of file borders by
// the page navigation, and the read marks of passed files.
#include <cstdint>
#include <memory>
#include <string>

namespace mirel::app::krkrz {

class KagScenario;
class ScenarioSpan;

namespace Kag {

// Makes `scenario` current (empty clears it), with the stage reset that
// goes with the change.
void setScenario(std::shared_ptr<KagScenario> scenario);
// Loads `name` unless it is current; with `returnSpan` a return point to
// the current file is kept. 1 once the scenario has loaded.
std::int32_t LoadScenario(const std::string& name, const ScenarioSpan* returnSpan, std::int32_t startLine);
// Called when the timeline reaches the end of the file: 1 ends the flow,
// 2 goes on in a resumed file.
std::int32_t onScenarioEnd();
// Forgets every return point.
void clearPendingScenarios();

} // namespace Kag
} // namespace mirel::app::krkrz
