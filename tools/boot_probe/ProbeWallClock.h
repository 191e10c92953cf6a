#pragma once
// The probe's wall clock for --utc: it starts at the given time and moves
// with the host's clock, so what a run shows of the time (a save's date)
// is the same on every run.
#include <cstdint>
#include <string_view>

namespace boot_probe {

// "YYYY-MM-DDTHH:MM:SS" (a trailing "Z" allowed), read as UTC, into
// milliseconds since 1970; false for anything else.
bool parseUtcTime(std::string_view text, std::int64_t& milliseconds);

// The engine's wall clock gives `startMs` plus the time on the running
// host's stepped clock (only a stepped host's clock starts with the run).
void installSteppedWallClock(std::int64_t startMs);
// With the stepped wall clock installed: it reads `nowMs` at this moment
// and moves on from there, so a step that shows the time (a save) shows the
// same however many frames the waits before it took.
void setSteppedWallClock(std::int64_t nowMs);

} // namespace boot_probe
