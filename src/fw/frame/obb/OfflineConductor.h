#pragma once
// The discovery answer of a machine without a discovery server: the
// conductor's values come from a local configuration file ("/root/
// conductor.conf" under the data directory), one section per application,
// language, environment, platform and version.
#include <deque>
#include <memory>
#include <string>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/util/ConductorBase.h"

namespace dravel::fw::frame::obb {

class offlineconductor final : public conductor::ConductorBase {
public:
    // Loads the file at `path`; a missing or broken file leaves every lookup
    // empty.
    explicit offlineconductor(const std::string& path);

    const char* getValue(const char* section, const char* key) override;
    // At most one value: a setting's first.
    std::int32_t findValue(const char* section, const char* key, const char** values, std::int32_t capacity) override;
    // The local file plans no maintenance.
    void getOverrideText(std::int64_t now, std::int64_t& maintenanceTime, char* text, std::int32_t capacity,
                         const conductor::OverrideRequest& request) override;

private:
    std::string lookUp(const char* section, const char* key) const;

    std::unique_ptr<util::ConfigFile> file_;
    // Every text handed out lives as long as the conductor; a deque keeps
    // the earlier ones in place as it grows.
    std::deque<std::string> texts_;
};

} // namespace dravel::fw::frame::obb
