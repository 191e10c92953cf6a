/*
 * Collects a description of the machine from uname, the firmware and os-release text files,
 * meminfo and the graphics driver. SystemInfo::collect drives it: small readers fetch the texts,
 * and separate parsing functions turn them into fields. A source that cannot be read does not stop
 * the collection but leaves an empty, zero or fallback value. The operating system text is built
 * once per process and shared by later calls.
 */
#include "dravel/fw/platform/SystemInfo.h"
#include "SystemInfo_local.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>

namespace dravel::fw::platform {
namespace {

// A fixed value that is reported as it stands; no display is asked.
constexpr std::int32_t kScreenPpi = 300;
// The firmware texts are kept as short as the registry reads they replace.
constexpr std::size_t kMaxFirmwareText = 255;
// In bytes, not characters; formatOsDescription cuts to it.
constexpr std::size_t kMaxOsDescription = 511;

// Returns at most limit bytes, or an empty string if the file cannot be opened.
std::string readText(const std::string& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text;
    text.resize(limit);
    in.read(text.data(), static_cast<std::streamsize>(limit));
    // A file shorter than limit puts the stream into a failed state, but gcount still tells how
    // many bytes arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Reads to the end without asking for a size, which files under /proc report as 0. An unopenable
// file gives an empty string.
std::string readWholeText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Works on the end only; leading spaces stay.
std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string firmwareText(const SystemInfoSources& sources, const char* name)
{
    return trimmed(readText(sources.dmiDirectory + "/" + name, kMaxFirmwareText));
}

// os-release values are shell-style: quoted, with backslash escapes.
std::string unquote(std::string_view value)
{
    // At least two characters are required so that a lone quote is not taken for both the opening
    // and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Drops the backslash and keeps the character after it, so a\"b becomes a"b. A backslash
        // at the very end has nothing to escape and is kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        }
        text.push_back(value[i]);
    }
    return text;
}

// Returns the first line that starts with the key directly followed by '='. Comparing from the
// line start keeps "NAME" from matching "PRETTY_NAME=", and the '=' test keeps it from matching
// "NAME_X=". A missing key and an empty value both give an empty string.
std::string osReleaseValue(std::string_view text, std::string_view key)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            return unquote(line.substr(key.size() + 1));
        }
        at = end + 1;
    }
    return {};
}

std::string cpuTypeOf(std::string_view machine)
{
    if (machine == "x86_64") {
        return "x86(64bit)";
    }
    if (machine == "aarch64") {
        return "arm(64bit)";
    }
    return std::string(machine);
}

} // namespace

// The code is the index into the table, so the order of the names must not change. 0xFFFF lies
// outside it and has its own name.
const char* getProcessorArchitectureName(std::uint32_t code)
{
    static constexpr const char* kNames[] = {
        "PROCESSOR_ARCHITECTURE_INTEL", "PROCESSOR_ARCHITECTURE_MIPS",          "PROCESSOR_ARCHITECTURE_ALPHA",
        "PROCESSOR_ARCHITECTURE_PPC",   "PROCESSOR_ARCHITECTURE_SHX",           "PROCESSOR_ARCHITECTURE_ARM",
        "PROCESSOR_ARCHITECTURE_IA64",  "PROCESSOR_ARCHITECTURE_ALPHA64",       "PROCESSOR_ARCHITECTURE_MSIL",
        "PROCESSOR_ARCHITECTURE_AMD64", "PROCESSOR_ARCHITECTURE_IA32_ON_WIN64",
    };
    if (code < std::size(kNames)) {
        return kNames[code];
    }
    return code == 0xFFFF ? "PROCESSOR_ARCHITECTURE_UNKNOWN" : "Unknown";
}

// Maps a uname machine name to an index of the table above: "x86_64" gives 9, the AMD64 entry.
// Names not listed give 0xFFFF.
std::uint32_t processorArchitectureCode(std::string_view machine)
{
    struct Entry {
        std::string_view machine;
        std::uint32_t code;
    };
    static constexpr Entry kMachines[] = {
        {"x86_64", 9}, {"i386", 0}, {"i486", 0}, {"i586", 0}, {"i686", 0},   {"mips", 1},
        {"alpha", 2},  {"ppc", 3},  {"sh4", 4},  {"arm", 5},  {"armv7l", 5}, {"ia64", 6},
    };
    for (const Entry& entry : kMachines) {
        if (entry.machine == machine) {
            return entry.code;
        }
    }
    return 0xFFFF;
}

// Rounds down to whole MiB. Less than one MiB, including the 0 that getVideoMemoryMB passes when
// it learned nothing, becomes 64.
std::int32_t videoMemoryMBFromBytes(std::uint64_t bytes)
{
    constexpr std::uint64_t kMiB = 1024 * 1024;
    constexpr std::int32_t kFallbackMB = 64;
    return bytes >= kMiB ? static_cast<std::int32_t>(bytes / kMiB) : kFallbackMB;
}

// Turns the KiB figure into whole MiB: "MemTotal:   16384 kB" gives 16. Returns 0 if the first
// occurrence of the key is not at the start of a line.
std::int64_t parseMemTotalMiB(std::string_view meminfo)
{
    static constexpr std::string_view kKey = "MemTotal:";
    std::size_t at = meminfo.find(kKey);
    if (at == std::string_view::npos || (at != 0 && meminfo[at - 1] != '\n')) {
        return 0;
    }
    at += kKey.size();
    while (at < meminfo.size() && meminfo[at] == ' ') {
        ++at;
    }
    std::int64_t kib = 0;
    for (; at < meminfo.size() && meminfo[at] >= '0' && meminfo[at] <= '9'; ++at) {
        kib = kib * 10 + (meminfo[at] - '0');
        // Tested after each digit, so kib stays far below the limit of the type and the next
        // multiplication by ten cannot overflow.
        if (kib > (std::int64_t{1} << 50)) {
            return 0; // no machine has that much; the text is not a meminfo
        }
    }
    return kib / 1024;
}

// PRETTY_NAME wins; NAME is used if it is absent or empty.
std::string parseOsReleaseName(std::string_view osRelease)
{
    std::string name = osReleaseValue(osRelease, "PRETTY_NAME");
    return name.empty() ? osReleaseValue(osRelease, "NAME") : name;
}

std::string formatOsDescription(std::string_view name, std::string_view release, std::string_view build)
{
    if (name.empty() && release.empty() && build.empty()) {
        return "Linux Unknown";
    }
    std::string text = std::string(name) + " Version " + std::string(release) + " Build " + std::string(build);
    if (text.size() > kMaxOsDescription) {
        std::size_t cut = kMaxOsDescription;
        // text[cut] is the first byte to be dropped. If it continues a character, the cut moves
        // back to that character's first byte: for a two-byte character at 510 and 511, cut goes
        // from 511 to 510 and the whole character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut; // do not split a UTF-8 sequence
        }
        text.resize(cut);
    }
    return text;
}

// Builds the text on the first call, also when several threads arrive together, and returns the
// stored string afterwards. The reference is valid as long as this object lives.
const std::string& OsDescription::text()
{
    std::call_once(once_, [this] {
        std::string name = parseOsReleaseName(readWholeText(sources_.osReleasePath));
        if (name.empty()) {
            name = parseOsReleaseName(readWholeText(sources_.fallbackOsReleasePath));
        }
        // Without uname only the distribution's name is left. Without that name the kernel's own
        // system name takes its place.
        struct utsname system {};
        text_ = ::uname(&system) != 0
                    ? formatOsDescription(name, {}, {})
                    : formatOsDescription(name.empty() ? system.sysname : name, system.release, system.version);
    });
    return text_;
}

std::string getOsDescription()
{
    static OsDescription description{SystemInfoSources{}};
    return description.text();
}

void SystemInfo::collect(SystemInfo& info)
{
    collect(info, SystemInfoSources{});
}

// The osVersion field comes from the shared process-wide text, so sources does not affect it;
// firmware texts and memory are read from sources. Video memory needs a current GL context on the
// calling thread, otherwise the fallback of 64 is reported.
void SystemInfo::collect(SystemInfo& info, const SystemInfoSources& sources)
{
    struct utsname system {};
    // Remembered because the machine field is used twice below. If uname failed, the CPU type
    // stays empty and the architecture becomes the unknown name.
    const bool haveSystem = ::uname(&system) == 0;
    info.platform = "Linux";
    info.model = std::string("-"); // a move: the literal assignment trips a false GCC 12 -Wrestrict
    info.osVersion = getOsDescription();
    info.cpuType = haveSystem ? cpuTypeOf(system.machine) : std::string();
    info.cpuArchitecture =
        getProcessorArchitectureName(haveSystem ? processorArchitectureCode(system.machine) : 0xFFFF);
    info.manufacturer = firmwareText(sources, "sys_vendor");
    info.productName = firmwareText(sources, "product_name");
    info.family = firmwareText(sources, "product_family");
    info.memory = std::to_string(parseMemTotalMiB(readWholeText(sources.meminfoPath))) + "MB";
    info.reserved.clear();
    info.videoMemory = std::to_string(getVideoMemoryMB()) + "MB";
    info.ppi = kScreenPpi;
}

} // namespace dravel::fw::platform
