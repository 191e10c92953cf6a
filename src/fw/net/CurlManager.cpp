#include "dravel/fw/net/CurlManager.h"

#include <array>
#include <csignal>
#include <memory>
#include <mutex>

#include <jansson.h>

#include "CurlApi.h"
#include "dravel/fw/net/TransUtil.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::net {
namespace {

constexpr const char* kCaDirectory = "/root/ssl";
constexpr const char* kCaFileName = "/cacert.pem";

// Written on the main thread in start-up and shutdown only, while no
// transfer runs; transfer threads read them in between.
std::int32_t sCurlInitCount = 0;
bool sCurlIsInitialized_ = false;
SslUsing sCurlSslUsing = SslUsing::VerifyWithPathAndFile;
// Set by setSslUsing before start-up; start-up keeps that mode instead of
// verifying against what it finds.
bool sCurlSslUsingChosen = false;
std::string sCurlCaPath;
std::string sCurlCaFile;
std::string sCurlCaBlob;
CURLSH* sCurlShare = nullptr;
// Index = libcurl's lock-data kind; 0 (none) is never locked.
std::unique_ptr<std::array<std::mutex, CURL_LOCK_DATA_LAST>> sCurlShareMutexes;

void* jsonAllocate(std::size_t size)
{
    return orlet::OlMemoryProvider::allocate(size, 0);
}

void jsonFree(void* block)
{
    orlet::OlMemoryProvider::deallocate(block);
}

// A bundle that exists only inside a mounted pack cannot be named to the TLS
// library as a path: its bytes are handed over instead.
void findCaBundle()
{
    const std::optional<std::string> data = util::EnginePaths::dataPath();
    const std::string directory = data ? *data + kCaDirectory : std::string();
    const std::string file = data ? directory + kCaFileName : std::string();
    if (!directory.empty() && util::FileControl::isDirectory(directory)) {
        sCurlCaPath = directory;
    }
    if (file.empty() || !util::FileUtil::exists(file)) {
        return;
    }
    if (util::FileControl::getFileSize(file) >= 0) {
        sCurlCaFile = file;
        return;
    }
    if (const std::shared_ptr<util::FileBuffer> bytes = util::FileUtil::readFile(file, 0)) {
        sCurlCaBlob.assign(reinterpret_cast<const char*>(bytes->data), static_cast<std::size_t>(bytes->size));
    }
}

bool isShareKind(int data)
{
    return data > CURL_LOCK_DATA_NONE && data < CURL_LOCK_DATA_LAST;
}

} // namespace

void CurlManager::initialize()
{
    if (sCurlInitCount != 0) {
        return;
    }
    if (!loadCurlApi()) {
        return;
    }
    sCurlInitCount = 1;
    const CurlApi& api = curlApi();
    json_set_alloc_funcs(&jsonAllocate, &jsonFree);

    const SslUsing mode = sCurlSslUsingChosen ? sCurlSslUsing : SslUsing::VerifyWithPathAndFile;
    setSslUsing(mode);
    sCurlCaFile.clear();
    sCurlCaBlob.clear();
    findCaBundle();

    DRAVEL_ASSERT(!sCurlIsInitialized_);
    sCurlIsInitialized_ = true;
    // Transfers run on workers with signals off, so a peer that closes during
    // a TLS write would raise SIGPIPE and end the process; ignored, the write
    // fails with EPIPE and the transfer reports its error.
    std::signal(SIGPIPE, SIG_IGN);
    api.globalInit(sCurlSslUsing != SslUsing::Disabled ? CURL_GLOBAL_ALL : CURL_GLOBAL_WIN32);

    sCurlShareMutexes = std::make_unique<std::array<std::mutex, CURL_LOCK_DATA_LAST>>();
    sCurlShare = api.shareInit();
    DRAVEL_ASSERT(sCurlShare);
    if (sCurlShare != nullptr) {
        api.shareSetopt(sCurlShare, CURLSHOPT_LOCKFUNC, &CurlManager::lockShare);
        api.shareSetopt(sCurlShare, CURLSHOPT_UNLOCKFUNC, &CurlManager::unlockShare);
        api.shareSetopt(sCurlShare, CURLSHOPT_USERDATA, nullptr);
        api.shareSetopt(sCurlShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        if (sCurlSslUsing != SslUsing::Disabled) {
            api.shareSetopt(sCurlShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        }
        api.shareSetopt(sCurlShare, CURLSHOPT_UNSHARE, CURL_LOCK_DATA_COOKIE);
    }
    trans::TransUtil::initialize();
}

void CurlManager::terminate()
{
    if (sCurlInitCount == 0) {
        return;
    }
    sCurlInitCount = 0;
    trans::TransUtil::terminate();
    DRAVEL_ASSERT(sCurlIsInitialized_);
    sCurlIsInitialized_ = false;
    const CurlApi& api = curlApi();
    if (sCurlShare != nullptr) {
        api.shareCleanup(sCurlShare);
        sCurlShare = nullptr;
    }
    api.globalCleanup();
    sCurlSslUsingChosen = false;
}

bool CurlManager::isInitialized()
{
    return sCurlIsInitialized_;
}

void CurlManager::setSslUsing(SslUsing mode)
{
    DRAVEL_ASSERT(!sCurlIsInitialized_);
    sCurlSslUsing = mode;
    sCurlSslUsingChosen = true;
    sCurlCaPath.clear();
}

SslUsing CurlManager::getSslUsing()
{
    return sCurlSslUsing;
}

const std::string& CurlManager::getCaPath()
{
    return sCurlCaPath;
}

const std::string& CurlManager::getCaFile()
{
    return sCurlCaFile;
}

void CurlManager::applyTrustStore(CURL* handle)
{
    const CurlApi& api = curlApi();
    const SslUsing mode = sCurlSslUsing;
    // An empty path would stop the library from using the system's store.
    const bool withPath = mode == SslUsing::VerifyWithPath || mode == SslUsing::VerifyWithPathAndFile;
    const bool withFile = mode == SslUsing::VerifyWithFile || mode == SslUsing::VerifyWithPathAndFile;
    if (withPath && !sCurlCaPath.empty()) {
        api.easySetopt(handle, CURLOPT_CAPATH, sCurlCaPath.c_str());
    }
    if (withFile && !sCurlCaFile.empty()) {
        api.easySetopt(handle, CURLOPT_CAINFO, sCurlCaFile.c_str());
    } else if (withFile && !sCurlCaBlob.empty()) {
        curl_blob blob{const_cast<char*>(sCurlCaBlob.data()), sCurlCaBlob.size(), CURL_BLOB_COPY};
        api.easySetopt(handle, CURLOPT_CAINFO_BLOB, &blob);
    }
}

const std::string& CurlManager::getCaBlob()
{
    return sCurlCaBlob;
}

CURLSH* CurlManager::getShare()
{
    return sCurlShare;
}

void CurlManager::lockShare(CURL*, curl_lock_data data, curl_lock_access, void*)
{
    DRAVEL_ASSERT(data > CURL_LOCK_DATA_NONE && data < CURL_LOCK_DATA_LAST);
    if (isShareKind(data) && sCurlShareMutexes) {
        (*sCurlShareMutexes)[static_cast<std::size_t>(data)].lock();
    }
}

void CurlManager::unlockShare(CURL*, curl_lock_data data, void*)
{
    DRAVEL_ASSERT(data > CURL_LOCK_DATA_NONE && data < CURL_LOCK_DATA_LAST);
    if (isShareKind(data) && sCurlShareMutexes) {
        (*sCurlShareMutexes)[static_cast<std::size_t>(data)].unlock();
    }
}

} // namespace dravel::fw::net
