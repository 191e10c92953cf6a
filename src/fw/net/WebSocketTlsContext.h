#pragma once
// The TLS context of a WebSocket connection. Included by C++17 files too.
#include <memory>
#include <string>

#include <asio/ssl/context.hpp>

namespace dravel::fw::net {

// A client context (any TLS version, no SSL 2 or 3, default workarounds,
// single Diffie-Hellman use) that verifies the peer's chain and its name
// against `host`: with the curl manager's CA bundle or folder when it found
// one, else with OpenSSL's default paths. Null, after
// "websocket tls init failed <%s>\n", when the TLS library refuses.
std::shared_ptr<asio::ssl::context> makeVerifyingTlsContext(const std::string& host);

} // namespace dravel::fw::net
