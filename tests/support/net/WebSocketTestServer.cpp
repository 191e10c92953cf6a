/*
 * Runs a TLS WebSocket server on a loopback port and lets a script, looked up by the connection's
 * path, decide the handshake, the greeting and the replies. The library calls State's handlers on
 * one runner thread, while the test sets scripts and reads the records from its own, so one mutex
 * guards what both use. The constructor registers the handlers and listens before it starts the
 * thread; the destructor stops the server and joins it.
 */
#include "WebSocketTestServer.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <asio/buffer.hpp>
#include <asio/socket_base.hpp>
#include <websocketpp/config/asio.hpp>
#include <websocketpp/server.hpp>

#include "HttpTestCertificate.h"

namespace dravel::test {
namespace {

using Server = websocketpp::server<websocketpp::config::asio_tls>;

std::string pathOf(const std::string& resource)
{
    // "/chat?id=1" gives "/chat"; without a '?' the whole resource stays.
    return resource.substr(0, resource.find('?'));
}

} // namespace

struct WebSocketTestServer::State {
    // Kept by reference and read for each new TLS connection, so the certificate must outlive the
    // server.
    const HttpTestCertificate& certificate;
    Server server;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, WebSocketTestScript> scripts;
    std::vector<Headers> handshakes;
    int opened = 0;
    std::map<std::string, std::vector<int>> closeCodes;
    std::map<std::string, int> pongs;
    std::thread runner;

    explicit State(const HttpTestCertificate& certificate) : certificate(certificate) {}

    // Returns a copy, so setScript can replace the entry while a handler still works with it. It
    // locks the mutex itself, so a caller must not hold it: onValidate and onOpen end their locked
    // blocks first. A path without a script gets the defaults.
    WebSocketTestScript scriptFor(websocketpp::connection_hdl handle)
    {
        const std::string path = pathOf(server.get_con_from_hdl(handle)->get_resource());
        std::lock_guard lock(mutex);
        const auto found = scripts.find(path);
        return found != scripts.end() ? found->second : WebSocketTestScript{};
    }

    std::shared_ptr<asio::ssl::context> onTlsInit(websocketpp::connection_hdl)
    {
        auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
        context->use_certificate_chain(asio::buffer(certificate.leafPem()));
        context->use_private_key(asio::buffer(certificate.leafKeyPem()), asio::ssl::context::pem);
        return context;
    }

    bool onValidate(websocketpp::connection_hdl handle)
    {
        const Server::connection_ptr connection = server.get_con_from_hdl(handle);
        {
            std::lock_guard lock(mutex);
            const auto& headers = connection->get_request().get_headers();
            // Recorded before the decision, so refused handshakes are listed too.
            handshakes.emplace_back(headers.begin(), headers.end());
        }
        const WebSocketTestScript script = scriptFor(handle);
        // `refuse` wins over `accept`, which gets the full resource with its query; with neither
        // set the client is let in. A refused one gets status 403 and does not reach onOpen.
        if (!script.refuse && (!script.accept || script.accept(connection->get_resource()))) return true;
        connection->set_status(websocketpp::http::status_code::forbidden);
        return false;
    }

    // Room in the kernel for a whole ping flood (4 MiB, where the system
    // allows that much), so the server's write never waits on a slow client:
    // the library's TLS stream stops reading while a write waits, and a
    // server and a client both waiting to write would never read again.
    void onTcpConnected(websocketpp::connection_hdl handle)
    {
        std::error_code ignored;
        server.get_con_from_hdl(handle)->get_socket().lowest_layer().set_option(
            asio::socket_base::send_buffer_size(4 << 20), ignored);
    }

    void onOpen(websocketpp::connection_hdl handle)
    {
        {
            std::lock_guard lock(mutex);
            ++opened;
        }
        const WebSocketTestScript script = scriptFor(handle);
        std::error_code ignored;
        // Pings go first, then the flood messages, the greeting and the close. Errors are ignored
        // during the flood, as the client may leave in the middle of it.
        for (int i = 0; i < script.floodPings; ++i) server.ping(handle, "", ignored);
        const std::string flood(script.floodBytes, 'f');
        for (int i = 0; i < script.floodMessages; ++i) {
            server.send(handle, flood, websocketpp::frame::opcode::text, ignored);
        }
        for (const std::string& message : script.greeting) {
            server.send(handle, message, websocketpp::frame::opcode::text);
        }
        if (script.closeAfterGreeting) server.close(handle, websocketpp::close::status::normal, "bye");
    }

    void onClose(websocketpp::connection_hdl handle)
    {
        const Server::connection_ptr connection = server.get_con_from_hdl(handle);
        std::lock_guard lock(mutex);
        // The code the client's side sent, listed per path in the order the connections closed.
        closeCodes[pathOf(connection->get_resource())].push_back(connection->get_remote_close_code());
    }

    void onPong(websocketpp::connection_hdl handle, std::string)
    {
        const Server::connection_ptr connection = server.get_con_from_hdl(handle);
        std::lock_guard lock(mutex);
        ++pongs[pathOf(connection->get_resource())];
    }

    void onMessage(websocketpp::connection_hdl handle, Server::message_ptr message)
    {
        // Looked up for each message, so a script set later also applies to connections already
        // open.
        const WebSocketTestScript script = scriptFor(handle);
        std::error_code ignored;
        // `answer` comes before `echo` and may give no text or several. An echo keeps the opcode,
        // so binary stays binary; with neither, the message is swallowed.
        if (script.answer) {
            for (const std::string& text : script.answer(message->get_payload())) {
                server.send(handle, text, websocketpp::frame::opcode::text, ignored);
            }
        } else if (script.echo) {
            server.send(handle, message->get_payload(), message->get_opcode(), ignored);
        }
    }
};

WebSocketTestServer::WebSocketTestServer(const HttpTestCertificate& certificate)
    : state_(std::make_unique<State>(certificate))
{
    using namespace std::placeholders;
    Server& server = state_->server;
    // Silences the library's own logging, which would mix with the test output.
    server.clear_access_channels(websocketpp::log::alevel::all);
    server.clear_error_channels(websocketpp::log::elevel::all);
    server.init_asio();
    // The handlers keep a plain pointer to the State, which stays valid because the destructor
    // joins the runner before the State is freed.
    server.set_tls_init_handler(std::bind(&State::onTlsInit, state_.get(), _1));
    server.set_validate_handler(std::bind(&State::onValidate, state_.get(), _1));
    server.set_tcp_post_init_handler(std::bind(&State::onTcpConnected, state_.get(), _1));
    server.set_open_handler(std::bind(&State::onOpen, state_.get(), _1));
    server.set_message_handler(std::bind(&State::onMessage, state_.get(), _1, _2));
    server.set_close_handler(std::bind(&State::onClose, state_.get(), _1));
    server.set_pong_handler(std::bind(&State::onPong, state_.get(), _1, _2));
    server.listen(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::error_code error;
    // Port 0 let the system choose, so the real port is known only after listen. It is set before
    // the runner starts and not changed again, so port() and url() read it without the lock.
    state_->port = server.get_local_endpoint(error).port();
    if (error) throw std::runtime_error("websocket test server: " + error.message());
    // Queued before run, which would return at once without work.
    server.start_accept();
    state_->runner = std::thread([this] { state_->server.run(); });
}

WebSocketTestServer::~WebSocketTestServer()
{
    // stop makes run return, and join then waits for the handler in progress; a std::thread
    // destroyed while joinable would end the process.
    state_->server.stop();
    state_->runner.join();
}

void WebSocketTestServer::setScript(const std::string& path, WebSocketTestScript script)
{
    std::lock_guard lock(state_->mutex);
    state_->scripts[path] = std::move(script);
}

int WebSocketTestServer::port() const
{
    return state_->port;
}

std::string WebSocketTestServer::url(std::string_view path) const
{
    // The path is appended as given, so it needs its own leading slash.
    return "wss://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

std::vector<int> WebSocketTestServer::closeCodes(const std::string& path) const
{
    std::lock_guard lock(state_->mutex);
    // find is used because operator[] would add an entry for each path asked about; an unseen path
    // gives an empty list.
    const auto found = state_->closeCodes.find(path);
    return found != state_->closeCodes.end() ? found->second : std::vector<int>{};
}

int WebSocketTestServer::pongs(const std::string& path) const
{
    std::lock_guard lock(state_->mutex);
    const auto found = state_->pongs.find(path);
    return found != state_->pongs.end() ? found->second : 0;
}

std::vector<WebSocketTestServer::Headers> WebSocketTestServer::handshakes() const
{
    std::lock_guard lock(state_->mutex);
    return state_->handshakes;
}

int WebSocketTestServer::opened() const
{
    // Counts completed handshakes only, so it can be smaller than the number of recorded ones.
    std::lock_guard lock(state_->mutex);
    return state_->opened;
}

} // namespace dravel::test
