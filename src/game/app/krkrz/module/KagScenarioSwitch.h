#pragma once
// The `Kag` module's scenario choice: which scenario file is current, the
// return points of calls and route starts, the crossings of file borders by
// the page navigation, and the read marks of passed files.
//
// Units: KagScenarioSwitch.cpp (current scenario, loads, return points, file
// crossings) | KagScenarioRead.cpp (read marks, plain script files).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

class KagScenario;
class ScenarioSpan;

// A file to go back to: the scenario object (loaded again when resumed),
// its file name and the amount added to the start line it resumes at.
struct KagReturnPoint {
    std::shared_ptr<KagScenario> scenario;
    std::string fileName;
    std::int32_t mode = 0;
};

namespace Kag {

// The first file of the kestle route's first day, which the page navigation
// enters after the prologue's third day.
std::string kestleFirstDayScenario();

// Makes `scenario` current (empty clears it), with the stage reset that
// goes with the change: the light one from one scenario to another, the
// full one for the first scenario or for clearing.
void setScenario(std::shared_ptr<KagScenario> scenario);
// Return points a call may stack; as many as a save's call stack restores.
inline constexpr std::size_t kMaxCallDepth = 64;
// LoadScenario: the call would go deeper than kMaxCallDepth.
inline constexpr std::int32_t kCallRefused = -1;

// Loads `name` unless it is current; with `returnSpan` a return point to
// the current file at the span's line is kept. 1 once the scenario has
// loaded (or when there is none), 0 while it loads, kCallRefused (logged
// at error level, nothing loads) when kMaxCallDepth return points are
// kept already.
std::int32_t LoadScenario(const std::string& name, const ScenarioSpan* returnSpan, std::int32_t startLine);
// Loads the first file of a route start: types 0 to 2 the kestle route,
// 3 the prologue, 4 an epilogue, 5 and 6 a hint corner, 7 and above a
// prologue day (`index` into the configured list). True once loaded.
bool startRouteScenario(std::uint32_t type, std::int32_t index);
// The jump to another file: refuses names without ".ks". Of the return
// points, those before the first one whose file name contains `name` stay
// and the last takes that one's place; without such a one none stay.
bool setNextScenario(const std::string& name);
// The page navigation's crossings into the file before or after the current
// one: the last return point when there is one, else the flow log's
// neighbour. False when there is none.
bool openPreviousScenario();
bool openNextScenario();
// Resumes the last return point at `offset` + its mode and drops it.
void loadScenarioFile(std::int32_t offset);
// Called when the timeline reaches the end of the file: 1 ends the flow,
// 2 goes on in a resumed file; 0 while the timeline recorder records.
std::int32_t onScenarioEnd();
// Every file chosen by a load: saves the context and logs the switch; with
// `flag`, a prologue file of a later day queues the prologue start.
void onScenarioFileChosen(const std::string& previous, const std::string& next, bool flag);
// Hands the flow chart node that `name` ("chapter-id...") stands for to the
// flow tracker.
void loadChapterFlowchart(const std::string& name);

// The return points, the last one resumed first.
const std::vector<KagReturnPoint>& pendingScenarios();
void pushReturnPoint(KagReturnPoint point);
// Forgets every return point.
void clearPendingScenarios();

// --- read marks and plain files (KagScenarioRead.cpp) ---------------------

// Marks the file read in the system read map (once, value 1), notes the
// last episode and tells a running debug story bot.
void markScenarioRead(const std::string& name);
// Logs one warning naming the script `name` when its bytes hold what the
// reading below passes over in silence: a UTF-16 byte-order mark (the text
// becomes one line), a NUL with text after it (the text ends there) or CR
// line ends without any LF (one line).
void warnOfOddText(const std::string& name, std::string_view bytes);
// A plain file's text up to its first NUL (warnOfOddText tells of oddities), every line ended by "\n" and a
// UTF-8 byte-order mark at the start of any line dropped; empty when the
// file cannot be read.
std::string readTextFile(const std::string& path);

} // namespace Kag
} // namespace mirel::app::krkrz
