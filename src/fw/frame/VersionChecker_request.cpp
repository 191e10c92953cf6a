// The version checker's patch-information request: the discovery query with
// the checker's question, its answer read as a patch environment.
#include "dravel/fw/frame/VersionChecker.h"

#include <memory>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {

// Meant to be called repeatedly: 0 means not finished, call again; the two constants end the
// request.
int VersionChecker::requestPatchInfo()
{
    if (host_.isOfflineApplication()) {
        return kNoPatchInformation;
    }
    if (retryMenu_ >= 0) {
        // While the retry message is unanswered no new query is made.
        if (menu::MenuApi::getResult(retryMenu_) < 0) {
            return 0;
        }
        menu::MenuApi::closeMenu(retryMenu_);
        retryMenu_ = -1;
    }
    std::string answer;
    const int result = host_.queryServer(queryKey_, answer);
    if (result == 0) {
        return 0;
    }
    if (result < 0) {
        debugPrint("VersionChecker::requestPatchInfo query failed %d\n", result);
        // The failure is not returned. The caller keeps getting 0, and once the message is
        // answered the same call queries again.
        retryMenu_ = menu::MenuApi::openRetryError(result, -result);
        return 0;
    }
    auto environment = std::make_shared<util::ConfigFile>("patchenv");
    // An answer that cannot be read, or that lacks pt/pe, ends the request without a retry
    // message.
    if (!environment->load(answer) || environment->findValue("pt", "pe") == nullptr) {
        return kNoPatchInformation;
    }
    setPatchEnvironment(std::move(environment));
    return kPatchInformationRead;
}

} // namespace dravel::fw::frame
