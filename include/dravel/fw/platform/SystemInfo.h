#pragma once
// The machine the engine runs on, as one record of texts. On Linux the values
// come from /etc/os-release, uname, /proc/meminfo, /sys/class/dmi/id and, for
// the graphics memory, the current GL context.
#include <cstdint>
#include <string>
#include <string_view>

namespace dravel::fw::platform {

// Where collect reads from; tests point it at fixture files.
struct SystemInfoSources {
    std::string osReleasePath = "/etc/os-release";
    std::string fallbackOsReleasePath = "/usr/lib/os-release";
    std::string meminfoPath = "/proc/meminfo";
    std::string dmiDirectory = "/sys/class/dmi/id";
};

struct SystemInfo {
    std::string platform;        // "Linux"
    std::string model;           // "-"
    std::string manufacturer;    // firmware's system vendor, or empty
    std::string productName;     // firmware's product name, or empty
    std::string family;          // firmware's product family, or empty
    std::string osVersion;       // getOsDescription()
    std::string cpuType;         // "x86(64bit)" on x86-64
    std::string cpuArchitecture; // getProcessorArchitectureName of the machine
    std::string memory;          // total physical memory, "<MiB>MB"
    std::string reserved;        // empty
    std::string videoMemory;     // getVideoMemoryMB(), "<MiB>MB"
    std::int32_t ppi = 0;        // 300

    // Fills `info`; a value that cannot be read stays empty ("0MB" for the
    // memory). Never fails.
    static void collect(SystemInfo& info);
    static void collect(SystemInfo& info, const SystemInfoSources& sources);
};

// "<name> Version <kernel release> Build <kernel version>", with the name
// from os-release; computed on the first call and kept (at most 511 bytes).
// "Linux Unknown" when nothing could be read.
std::string getOsDescription();

// Megabytes of graphics memory the current GL context reports; 64 when no
// context is current or it reports nothing.
std::int32_t getVideoMemoryMB();

// The architecture names by code: 0 "PROCESSOR_ARCHITECTURE_INTEL" ... 9
// "PROCESSOR_ARCHITECTURE_AMD64", 10 "PROCESSOR_ARCHITECTURE_IA32_ON_WIN64",
// 0xFFFF "PROCESSOR_ARCHITECTURE_UNKNOWN"; "Unknown" for other codes.
const char* getProcessorArchitectureName(std::uint32_t code);

// --- the parts, for tests ---

// The architecture code of a uname machine text ("x86_64" 9, "i686" 0, ...);
// 0xFFFF when it is not one of the table's.
std::uint32_t processorArchitectureCode(std::string_view machine);
// Megabytes from a byte count: bytes / 1 MiB, or 64 below 1 MiB.
std::int32_t videoMemoryMBFromBytes(std::uint64_t bytes);
// MemTotal of a /proc/meminfo text in MiB; 0 when it is missing.
std::int64_t parseMemTotalMiB(std::string_view meminfo);
// PRETTY_NAME (else NAME) of an os-release text, quotes and escapes removed;
// empty when neither is there.
std::string parseOsReleaseName(std::string_view osRelease);
// The description text of the three parts; "Linux Unknown" when all are
// empty; cut to at most 511 bytes on a character boundary.
std::string formatOsDescription(std::string_view name, std::string_view release, std::string_view build);

} // namespace dravel::fw::platform

namespace dravel::fw::platform {

// The deployment version text: the bytes of `executableDirectory` +
// "/dep.dat" up to the first NUL, at most 255 of them. Read through the
// engine file API on the first call that finds it; from then on every call
// returns that text. Empty while the file is missing or empty.
std::string getVersionText(std::string_view executableDirectory);

} // namespace dravel::fw::platform
