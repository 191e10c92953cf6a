#pragma once
// dvtool kag run --switches: after the first call of each command, the
// line "<t> <command> key=value ..." (t: ms on the scenario clock since the
// first command ran; attributes in map order without "__line__"), then one
// line "<name> <value>" per system mode switch in this fixed order:
//   demo           the scenario's demo mode (0/1)
//   demobit        the demo bit of the save-block mask (0/1)
//   textspeed      the current text layer's fixed text speed (%g; 0 without one)
//   wipeoffset     the wipe-offset mode (0/1)
//   antiquake      the anti-quake bit of the draw options (0/1)
//   nocamerareset  the no-camera-reset mode (0/1)
//   condgating     the colour-condition gating switch (0/1)
//   nopicture      "nopicflag" of the system progress (0/1)
//   bgmnonstop     the BGM non-stop mode (0/1)
//   texturemag     the texture-magnification switch (0/1)
// and "queued <id>" for each achievement unlock the command queued.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace mirel::app::krkrz {
struct ScenarioData;
}

namespace dvtool {

class SwitchReport {
public:
    // Installs itself as the schedules' call observer; the caller removes it.
    void observe();

private:
    void onFirstCall(const mirel::app::krkrz::ScenarioData& command);

    std::optional<std::int32_t> start_;
    std::size_t queuedSeen_ = 0;
};

} // namespace dvtool
