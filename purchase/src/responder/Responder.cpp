/*
 * Prints log text to standard output as given and fills a configuration with localhost and the
 * ports 51515 and 51522.
 */
#include "responder/Responder.h"

#include <cstdio>
#include <cstring>

namespace responder {

void ResponderCommon::log(const char* text)
{
    std::printf("%s", text);
}

void ResponderCommon::configure(Configuration& configuration)
{
    std::snprintf(configuration.host, sizeof(configuration.host), "%s", "localhost");
    configuration.portlow = 51515;
    configuration.porthigh = 51522;
}

} // namespace responder
