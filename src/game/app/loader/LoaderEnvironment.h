#pragma once
// Values the loader reads from the game frame and the engine main frame.
//
// Stand-ins: the game's main frame (developer_support, the large-image
// limit) and the engine main frame (pack folder, physical memory text) own
// these values; they plug in here. The resolution divisor is read from the
// game main frame itself. Process-wide, set on the main thread at start-up,
// read from the loader's threads.
#include <cstdint>
#include <string>

namespace mirel::app::loader::environment {

// The game frame's `developer_support` switch; on unless set otherwise.
bool isDeveloperSupport();
void setDeveloperSupport(bool on);

// Divisors above 128 do not fit the 8-bit field the text layer divides by.
inline constexpr std::int32_t kMaxResolutionDivide = 7;
// 1 << `setting` for 1 to kMaxResolutionDivide; 1 for any other value.
std::uint8_t divisorOfSetting(std::int32_t setting);

// The divisor of the last setting given to setResolutionDivide: the game
// main frame publishes its `resolutionDivisor_` here when it reads its
// developer keys, tools and tests set it directly. An atomic, since the
// loader's worker threads read it while the main thread starts up.
std::int32_t resolutionDivisor();
void setResolutionDivide(std::int32_t setting);

// The game frame's large-image limit switch: images wider or taller than
// 4096 pixels are shrunk to fit while it is on. Off at start.
bool isLargeImageLimit();
void setLargeImageLimit(bool on);

// The engine main frame's pack folder; empty until set.
std::string packFolder();
void setPackFolder(const std::string& folder);

// The engine main frame's physical-memory text ("<MiB>MB"), as the system
// information reports it; a text set here replaces the machine's own.
std::string physicalMemoryText();
void setPhysicalMemoryText(const std::string& text);
void clearPhysicalMemoryText();

} // namespace mirel::app::loader::environment
