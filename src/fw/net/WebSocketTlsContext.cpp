/*
 * Builds the TLS client context for one WebSocket host. Trusted authorities are loaded first, then
 * peer verification and the host name check are switched on. An exception anywhere in that
 * sequence becomes a logged report and a null pointer, so a caller must test the result.
 */
#include "WebSocketTlsContext.h"

#include <exception>

#include <asio/buffer.hpp>
#include <asio/ssl/host_name_verification.hpp>

#include "WebSocket_local.h"
#include "dravel/fw/net/CurlManager.h"

namespace dravel::fw::net {
namespace {

// The authorities HTTPS requests trust: the bundle under the data path (its
// bytes when it lives only in a pack) and the folder beside it.
void loadAuthorities(asio::ssl::context& context)
{
    const std::string& file = CurlManager::getCaFile();
    const std::string& blob = CurlManager::getCaBlob();
    const std::string& folder = CurlManager::getCaPath();
    // The file wins over the in-memory bytes, which are used only when no file is named; the
    // folder is added to either.
    if (!file.empty()) {
        context.load_verify_file(file);
    } else if (!blob.empty()) {
        context.add_certificate_authority(asio::buffer(blob));
    }
    if (!folder.empty()) context.add_verify_path(folder);
    if (file.empty() && blob.empty() && folder.empty()) context.set_default_verify_paths();
}

} // namespace

std::shared_ptr<asio::ssl::context> makeVerifyingTlsContext(const std::string& host)
{
    try {
        auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
        context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3 | asio::ssl::context::single_dh_use);
        loadAuthorities(*context);
        context->set_verify_mode(asio::ssl::verify_peer);
        // Chain verification alone would accept a valid certificate issued for another host, so
        // the name is matched as well.
        context->set_verify_callback(asio::ssl::host_name_verification(host));
        return context;
    } catch (const std::exception& error) {
        webSocketReport("websocket tls init failed <%s>\n", error.what());
        return nullptr;
    }
}

} // namespace dravel::fw::net
