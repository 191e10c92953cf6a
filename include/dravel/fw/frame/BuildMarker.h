#pragma once
// The build environment named by the 16-byte marker file "inf.dat" beside the
// executable: the MD5 digest of the salt, a project identifier, the platform
// "win" and a marker name. The reader tries every project of the list with
// every row of the marker table, in order, and takes the first match.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dravel/fw/util/MD5.h"

namespace dravel::fw::frame {

struct BuildMarkerRow {
    std::string_view markerName;
    std::string_view environment;
};

// "relsteam" and "rel" name the release environment; the first one also
// marks a store build.
inline constexpr std::array<BuildMarkerRow, 5> kBuildMarkerTable = {{
    {"relsteam", "rel"},
    {"rel", "rel"},
    {"dev", "dev"},
    {"stg", "stg"},
    {"qa", "qa"},
}};

inline constexpr std::string_view kBuildMarkerFileName = "/inf.dat";
inline constexpr std::string_view kBuildMarkerPlatform = "win";
inline constexpr std::string_view kStoreBuildMarkerName = "relsteam";

// What a marker identifies. A new record keeps the values its creator gave
// until a marker matches.
struct BuildEnvironment {
    std::string serverenv_;
    std::string projectname_;
    bool steamBuild_ = false;
};

// The marker file's bytes for `project` and `markerName`.
MD5::Digest computeBuildMarker(std::string_view project, std::string_view markerName);

// Reads `executableDirectory` + "/inf.dat" and fills `record` from the first
// matching project and row. A missing file, a size other than 16 and an
// unidentified environment or project are assertion failures that are logged;
// the record then keeps what it had.
void identifyBuildEnvironment(BuildEnvironment& record, std::string_view executableDirectory);

// The server environment ("rel", "dev", "stg", "qa") of the marker beside
// the executable, or empty when none is identified.
std::string identifyServerEnvironment(std::string_view executableDirectory);

} // namespace dravel::fw::frame
