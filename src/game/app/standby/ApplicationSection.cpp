/*
 * Gives the configuration an application section name only while it has none, so a name set
 * earlier stays.
 */
#include "game/app/standby/ApplicationSection.h"

#include "dravel/fw/config/DravelConfig.h"

namespace mirel::app::standby {

void nameApplicationSection()
{
    namespace DravelConfig = dravel::fw::util::DravelConfig;
    if (DravelConfig::getAppSectionName().empty()) {
        DravelConfig::setAppSectionName(kApplicationSection);
    }
}

} // namespace mirel::app::standby
