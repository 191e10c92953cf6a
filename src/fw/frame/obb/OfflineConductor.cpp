/*
 * Answers a conductor's lookups from one configuration file, loaded once in the constructor.
 * getValue and findValue both ask lookUp, which gives the same empty text for a failed load, a
 * null or empty name and an absent key. What they hand out points into strings kept in texts_.
 */
#include "fw/frame/obb/OfflineConductor.h"

namespace dravel::fw::frame::obb {

offlineconductor::offlineconductor(const std::string& path) : file_(std::make_unique<util::ConfigFile>("conductor"))
{
    file_->setPath(path);
    file_->load();
}

std::string offlineconductor::lookUp(const char* section, const char* key) const
{
    if (!file_->isLoaded() || section == nullptr || key == nullptr || *section == '\0' || *key == '\0') {
        return {};
    }
    const char* value = file_->findValue(section, key);
    return value != nullptr ? value : "";
}

const char* offlineconductor::getValue(const char* section, const char* key)
{
    // Even an empty answer is stored, so the caller gets a valid pointer to an empty text, never
    // null.
    return texts_.emplace_back(lookUp(section, key)).c_str();
}

std::int32_t offlineconductor::findValue(const char* section, const char* key, const char** values,
                                         std::int32_t capacity)
{
    std::string value = lookUp(section, key);
    if (value.empty() || capacity <= 0 || values == nullptr) {
        return 0;
    }
    values[0] = texts_.emplace_back(std::move(value)).c_str();
    return 1;
}

void offlineconductor::getOverrideText(std::int64_t, std::int64_t&, char* text, std::int32_t capacity,
                                       const conductor::OverrideRequest&)
{
    if (text != nullptr && capacity > 0) {
        text[0] = '\0';
    }
}

} // namespace dravel::fw::frame::obb
