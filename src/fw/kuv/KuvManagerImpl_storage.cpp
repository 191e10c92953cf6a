// The service's file storage: one save text per user and game, uploaded and
// fetched synchronously on the caller's thread.
#include <ctime>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvRequests.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

// The downloaded file holds save data.
constexpr std::uint32_t kDownloadMode = 0600;

} // namespace

std::int32_t KuvManagerImpl::saveToKuvGame(const char* text)
{
    savedatauploader request(apiUrl("/contents/file_manage/upload/" + contentsid_), accessTokenCopy());
    request.fileContents = text != nullptr ? text : "";
    request.customDate = std::to_string(static_cast<std::int64_t>(std::time(nullptr)));
    debugPrint("send time str %s\n", request.customDate.c_str());
    // A JSON string: Base64 comes out unchanged, any other text stays valid.
    request.appendPostData("{\"file_contents\":" + jsonQuoted(request.fileContents) +
                           ",\"file_custom_date\":" + jsonQuoted(request.customDate) + "}");
    return request.run();
}

std::int32_t KuvManagerImpl::downloadFile(const char* path)
{
    get_api request(apiUrl("/contents/file_manage/download/" + contentsid_), false, accessTokenCopy());
    const std::int32_t result = request.run();
    if (result < 0) return result;
    std::string text = request.bodyText();
    // The service answers the stored text as a JSON string.
    if (text.size() > 2 && text.front() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return util::FileUtil::writeFile(path != nullptr ? path : "", text.data(), text.size(), kDownloadMode);
}

} // namespace dravel::fw::kuv
