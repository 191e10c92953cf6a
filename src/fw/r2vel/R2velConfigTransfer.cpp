// The tool's transfer of the engine's "dravel.config": replace, fetch and
// delete. The file is always the one the engine's configuration holder
// reads, below the engine's data folder; the tool sends only its content, so
// no path from outside is ever used. A replacement goes to a flushed
// temporary file that is renamed into place, so a failed write leaves the old
// configuration whole.
#include <memory>
#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/db/DurableFile.h"
#include "fw/r2vel/R2velManager_local.h"

namespace dravel::fw::debug {
namespace {

namespace DravelConfig = util::DravelConfig;
namespace FileUtil = util::FileUtil;
namespace FileControl = util::FileControl;

constexpr std::uint32_t kConfigMode = 0700;

std::string configPath()
{
    return DravelConfig::getInstance().resolvePath();
}

// The document is read again and every frame re-reads its settings before
// the tool hears the reply.
void reloadConfiguration(const R2velManager::FrameCalls& frameCalls)
{
    DravelConfig::reload();
    if (frameCalls.configReloaded) {
        frameCalls.configReloaded();
    }
}

std::int32_t replaceDurably(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    std::int32_t result = db::DurableFile::writeFlushed(temporary, text.data(), text.size());
    if (result == 0) {
        result = FileControl::rename(temporary, path, true);
    }
    if (result < 0) {
        FileControl::unlink(temporary);
    }
    return result;
}

} // namespace

void R2velManager::Local::onSendConfigRequest(const char*, const std::uint8_t* body, std::int32_t size,
                                              std::vector<std::uint8_t>& reply)
{
    const std::string text = bodyText(body, size);
    const std::string path = configPath();
    if (FileUtil::makeParentDirectories(path, kConfigMode) < 0) {
        debugPrint("dravel.config received from DBT failed (path=%s) * create dir failed\n", path.c_str());
        setReplyText(reply, "ng");
        return;
    }
    if (replaceDurably(path, text) < 0) {
        debugPrint("dravel.config received from DBT failed (path=%s)\n", path.c_str());
        setReplyText(reply, "ng");
        return;
    }
    reloadConfiguration(frameCalls);
    debugPrint("dravel.config received from DBT success (path=%s)\n", path.c_str());
    setReplyText(reply, "ok");
}

void R2velManager::Local::onGetConfigRequest(const char*, const std::uint8_t*, std::int32_t,
                                             std::vector<std::uint8_t>& reply)
{
    const std::string path = configPath();
    if (!FileUtil::exists(path)) {
        debugPrint("dravel.config get from DBT failed (path=%s) * file not exist\n", path.c_str());
        setReplyText(reply, "ng");
        return;
    }
    const std::shared_ptr<util::FileBuffer> buffer = FileUtil::readFile(path, 0);
    // An empty file reads as no buffer as well; only its size tells them apart.
    const bool empty = buffer ? buffer->size <= 0 : FileUtil::getFileSize(path) == 0;
    if (empty) {
        debugPrint("dravel.config received from DBT failed (path=%s) * file is empty\n", path.c_str());
        setReplyText(reply, "ng");
        return;
    }
    if (!buffer) {
        debugPrint("dravel.config get from DBT failed (path=%s) * file not readable\n", path.c_str());
        setReplyText(reply, "ng");
        return;
    }
    // The handler holds the receive lock and must not send: the file goes
    // out at the start of the next update, after this acknowledgement.
    postTask([this, buffer] {
        sendLongMessageDirect("STDCMD_GetCfg", buffer->data, buffer->size,
                              [this](const char* command, const std::uint8_t* ack, std::int32_t ackSize) {
                                  onConfigSendComplete(command, ack, ackSize);
                              });
    });
    debugPrint("dravel.config get from DBT success (path=%s)\n", path.c_str());
    setReplyText(reply, "ok");
}

void R2velManager::Local::onConfigSendComplete(const char*, const std::uint8_t* body, std::int32_t size)
{
    debugPrint("dravel.config get from DBT complete (%s)\n", bodyText(body, size).c_str());
}

void R2velManager::Local::onDeleteConfigRequest(const char*, const std::uint8_t*, std::int32_t,
                                                std::vector<std::uint8_t>& reply)
{
    const std::string path = configPath();
    if (!FileUtil::exists(path)) {
        debugPrint("dravel.config deleted from DBT already (path=%s)\n", path.c_str());
        setReplyText(reply, "already");
        return;
    }
    if (FileControl::unlink(path) < 0) {
        debugPrint("dravel.config deleted from DBT failed (path=%s)\n", path.c_str());
        setReplyText(reply, "ng");
        return;
    }
    reloadConfiguration(frameCalls);
    debugPrint("dravel.config deleted from DBT success (path=%s)\n", path.c_str());
    setReplyText(reply, "ok");
}

} // namespace dravel::fw::debug
