#pragma once
// What the live-service client reads of the program that hosts it: the
// server environment (configured and effective), the application's id and
// the machine's description. The root frame answers for the player; tools
// and tests hand the client their own.
#include <cstdint>
#include <string>

#include "dravel/fw/frame/WebViewRequest.h"

namespace dravel::fw::kuv {

struct KuvDeviceTexts {
    std::string machineId;
    std::string machineVendor;
    std::string machineName;
    std::string machineModel;
    std::string osName;
    std::string osArchitecture;
    std::string cpuName;
    std::string memory;
    std::string gpu;
    std::string videoRam;
};

class KuvHost {
public:
    // `server_env` as configured; it picks the endpoints.
    virtual std::string configuredServerEnv() = 0;
    // The effective environment (overrides and the patch information).
    virtual std::string effectiveServerEnv() = 0;
    virtual std::string applicationId() = 0;
    // The language of the moment: 0 Japanese, the web pages' "/en" otherwise.
    virtual std::int32_t languageIndex() = 0;
    virtual KuvDeviceTexts deviceTexts() = 0;
    // A live-service page in the in-game browser; `listener` hears its
    // events (4 once it has closed). A host without a browser opens nothing.
    virtual void openWebViewRequest(const frame::WebViewRequest& request, const std::string& url,
                                    frame::WebViewListener listener) = 0;

protected:
    ~KuvHost() = default;
};

} // namespace dravel::fw::kuv
