// A 64 MiB body from the loopback TLS server: through Http::perform, and
// through a bare curl_easy_perform of the same URL with the same TLS
// settings, so the request's own cost per byte shows as the ratio of the
// two throughputs.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/net/Http.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/net/CurlApi.h"
#include "net/HttpTestCertificate.h"
#include "net/HttpTestServer.h"

namespace {

using dravel::fw::net::CurlManager;
using dravel::fw::net::Http;

// 64 x 1,048,576 = 67,108,864 bytes: the size the server sends, the size each download must match,
// and the factor of the throughput.
constexpr std::size_t kBodyBytes = 64u << 20;
constexpr long kReceiveBufferBytes = 1L << 20;

// The network started over a scratch data directory holding the test
// authority, and the server answering every request with the body.
class Download {
public:
    // The order matters: the data directory is set first because dataPath() is dereferenced to
    // place the CA bundle, and the bundle is on disk before CurlManager::initialize() runs.
    Download()
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "dravel-bench-XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
        dravel::fw::util::EnginePaths::setDataDirectory(directory_);
        caFile_ = certificate_.writeCaBundle(*dravel::fw::util::EnginePaths::dataPath());
        CurlManager::initialize();
        dravel::test::HttpTestServerOptions options;
        options.certificate = &certificate_;
        body_.assign(kBodyBytes, 'b');
        server_ = std::make_unique<dravel::test::HttpTestServer>(
            [this](const dravel::test::HttpTestRequest&) {
                dravel::test::HttpTestResponse response;
                response.body = body_;
                return response;
            },
            options);
    }
    ~Download()
    {
        // The server goes first, as its handler still uses body_ and its options point at
        // certificate_. The directory is deleted last, once curl is shut down and no longer needs
        // the CA file.
        server_.reset();
        CurlManager::terminate();
        dravel::fw::util::EnginePaths::clearDataDirectory();
        std::filesystem::remove_all(directory_);
    }

    std::string url() const { return server_->url("/body.bin"); }
    const std::string& caFile() const { return caFile_; }

private:
    std::string directory_;
    dravel::test::HttpTestCertificate certificate_;
    std::string caFile_;
    std::string body_;
    std::unique_ptr<dravel::test::HttpTestServer> server_;
};

void HttpPerform64MiB(benchmark::State& state)
{
    Download download;
    for (auto _ : state) {
        // A new object per iteration, so its construction, the growth of its body and its
        // destruction are all inside the timing.
        Http http;
        http.url_ = download.url();
        if (http.perform(Http::RequestLogType::None) != 0 || http.body_.size() != kBodyBytes) {
            state.SkipWithError("download failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
}
// Rates use wall-clock time, since waiting on the socket costs no CPU time and would otherwise
// inflate the throughput.
BENCHMARK(HttpPerform64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl write callback: returning anything other than size * count makes curl abort the
// transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& body = *static_cast<std::vector<std::uint8_t>*>(user);
    body.insert(body.end(), data, data + size * count);
    return size * count;
}

void BareEasyPerform64MiB(benchmark::State& state)
{
    Download download;
    const dravel::fw::net::CurlApi& api = dravel::fw::net::curlApi();
    const std::string url = download.url();
    CURL* easy = api.easyInit();
    for (auto _ : state) {
        std::vector<std::uint8_t> body;
        // Reserved in full, so appendBody never has to reallocate and copy during the transfer.
        body.reserve(kBodyBytes);
        // A reset drops every option but keeps live connections, so all options are set again
        // below and CURLOPT_FRESH_CONNECT is what forces a new connection each time.
        api.easyReset(easy);
        api.easySetopt(easy, CURLOPT_URL, url.c_str());
        api.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        api.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        api.easySetopt(easy, CURLOPT_CAINFO, download.caFile().c_str());
        api.easySetopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
        api.easySetopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        api.easySetopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
        api.easySetopt(easy, CURLOPT_WRITEDATA, &body);
        if (api.easyPerform(easy) != CURLE_OK || body.size() != kBodyBytes) {
            state.SkipWithError("download failed");
            break;
        }
    }
    api.easyCleanup(easy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BareEasyPerform64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
