/*
 * Carries one broker connection from TLS set-up to teardown. The calls must run in order: open,
 * consume, then publish and receive as often as needed, then close. Two flags record how much of
 * the connection still stands, and close reads them to decide which goodbyes to send. Failures
 * pass through fail, which stores the step and the reason, while replyText turns a reply into
 * words and also answers a broker's close. Frames that are not deliveries go from receive to
 * takeFrame.
 */
#include "AmqpSession.h"

#include <amqp_ssl_socket.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "dravel/fw/net/CurlManager.h"

namespace dravel::fw::net {
namespace {

// Channel 0 belongs to the connection itself in AMQP, so work starts at 1.
constexpr amqp_channel_t kChannel = 1;
constexpr std::chrono::seconds kConnectTimeout{10};

// The first reason the peer's chain failed in this thread's handshake: the
// library frees the TLS state before it reports the failure.
thread_local std::string t_verifyFailure;

int noteVerifyFailure(int ok, X509_STORE_CTX* context)
{
    // The verdict is returned unchanged, so this records a failure without overruling it. Later
    // failures in the same handshake do not replace the first.
    if (ok == 0 && t_verifyFailure.empty()) {
        t_verifyFailure = X509_verify_cert_error_string(X509_STORE_CTX_get_error(context));
    }
    return ok;
}

timeval toTimeval(std::chrono::milliseconds wait)
{
    timeval value{};
    // 1500 ms becomes 1 s and 500000 us; the microseconds must stay below one million.
    value.tv_sec = static_cast<time_t>(wait.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((wait.count() % 1000) * 1000);
    return value;
}

std::string bytesText(const amqp_bytes_t& bytes)
{
    // AMQP strings carry a length and no terminating NUL.
    return std::string(static_cast<const char*>(bytes.bytes), bytes.len);
}

std::string brokerWords(std::uint16_t code, const amqp_bytes_t& text)
{
    return std::to_string(code) + " " + bytesText(text);
}

// The authorities HTTPS requests trust (the bundle under the data path, its
// bytes when it lives only in a pack, and the folder beside it), else the
// system's; the peer's name is checked as part of its chain.
bool trustAuthorities(SSL_CTX* context, const std::string& host, std::string& why)
{
    // The file wins over the bytes, and the folder is added to either. The system's authorities
    // are used only when all three are empty, and only an unreadable file stops the set-up here.
    const std::string& file = CurlManager::getCaFile();
    const std::string& blob = CurlManager::getCaBlob();
    const std::string& folder = CurlManager::getCaPath();
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    if (!file.empty()) {
        if (SSL_CTX_load_verify_locations(context, file.c_str(), nullptr) != 1) {
            why = "authorities unreadable: " + file;
            return false;
        }
    } else if (!blob.empty()) {
        BIO* bio = BIO_new_mem_buf(blob.data(), static_cast<int>(blob.size()));
        // Reading past the last certificate fails, which is how the loop ends; a null BIO ends it
        // at once. The store takes its own reference, so each certificate is freed here.
        while (X509* cert = bio != nullptr ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr) {
            X509_STORE_add_cert(store, cert);
            X509_free(cert);
        }
        BIO_free(bio);
        // The failed last read leaves an entry in OpenSSL's error queue, which could be taken for
        // the reason of a later failure.
        ERR_clear_error();
    }
    if (!folder.empty()) SSL_CTX_load_verify_locations(context, nullptr, folder.c_str());
    if (file.empty() && blob.empty() && folder.empty()) SSL_CTX_set_default_verify_paths(context);
    X509_STORE_set_verify_cb(store, noteVerifyFailure);
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(context);
    // A certificate for "w*.example.com" is refused, while one for "*.example.com" can still
    // match.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // The first call accepts only a literal address; any other text fails there and is set as a
    // host name instead.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1 &&
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1) {
        why = "unusable host name";
        return false;
    }
    return true;
}

std::string statusText(int status)
{
    return amqp_error_string2(status);
}

} // namespace

AmqpSession::AmqpSession(const AmqpSettings& settings) : settings_(settings) {}

AmqpSession::~AmqpSession()
{
    close();
}

bool AmqpSession::fail(const std::string& step, const std::string& why)
{
    // Returning false lets a bool step end with "return fail(...)"; the steps that return int call
    // it for the stored text alone.
    error_ = step + ": " + why;
    return false;
}

bool AmqpSession::open()
{
    if (settings_.host.empty()) return fail("connect", "no host");
    connection_ = amqp_new_connection();
    if (connection_ == nullptr) return fail("connect", "out of memory");
    amqp_socket_t* socket = amqp_ssl_socket_new(connection_);
    if (socket == nullptr) return fail("connect", "TLS socket refused");
    std::string why;
    // The context must be filled before the socket opens, because the handshake runs inside that
    // call. From here on a failed step leaves connection_ set, and close frees it.
    if (!trustAuthorities(static_cast<SSL_CTX*>(amqp_ssl_socket_get_context(socket)), settings_.host, why)) {
        return fail("connect", why);
    }
    amqp_ssl_socket_set_verify_peer(socket, 1);
    // The chain's verification holds the name (host names and addresses).
    amqp_ssl_socket_set_verify_hostname(socket, 0);

    // The text is kept per thread and outlives a session, so an earlier handshake's reason must be
    // cleared.
    t_verifyFailure.clear();
    timeval timeout = toTimeval(kConnectTimeout);
    const int status = amqp_socket_open_noblock(socket, settings_.host.c_str(), settings_.port, &timeout);
    if (status != AMQP_STATUS_OK) {
        std::string text = statusText(status);
        if (!t_verifyFailure.empty()) text += " (" + t_verifyFailure + ")";
        return fail("connect", text);
    }
    // Set before the login, so that a broker which accepts the connection but stays silent cannot
    // hold the thread without end.
    amqp_set_handshake_timeout(connection_, &timeout);
    amqp_set_rpc_timeout(connection_, &timeout);
    const amqp_rpc_reply_t login =
        amqp_login(connection_, settings_.vhost.c_str(), 0, settings_.frameMax, settings_.heartbeat,
                   AMQP_SASL_METHOD_PLAIN, settings_.user.c_str(), settings_.password.c_str());
    if (login.reply_type != AMQP_RESPONSE_NORMAL) return fail("login", replyText(login));
    // Set only now, since before the login there is no AMQP connection to say goodbye to.
    open_ = true;
    amqp_channel_open(connection_, kChannel);
    if (!checkReply("channel")) return false;
    channel_ = true;
    return true;
}

bool AmqpSession::consume()
{
    const amqp_bytes_t queue = amqp_cstring_bytes(settings_.queue.c_str());
    // The four zeros mean not passive, not durable, not exclusive and not auto-deleted. A broker
    // that already holds the queue with different properties refuses the declaration.
    amqp_queue_declare(connection_, kChannel, queue, 0, 0, 0, 0, amqp_empty_table);
    // The connection keeps only the latest reply, so each step is checked before the next request.
    if (!checkReply("queue declare")) return false;
    amqp_queue_bind(connection_, kChannel, queue, amqp_cstring_bytes(settings_.exchange.c_str()),
                    amqp_cstring_bytes(settings_.routingKey.c_str()), amqp_empty_table);
    if (!checkReply("queue bind")) return false;
    // The 1 turns acknowledgement off: the broker forgets a message once it is sent, so one lost
    // afterwards is not delivered again.
    amqp_basic_consume(connection_, kChannel, queue, amqp_empty_bytes, 0, 1, 0, amqp_empty_table);
    return checkReply("consume");
}

bool AmqpSession::publish(const std::string& text)
{
    amqp_basic_properties_t properties{};
    // The flag marks the content type as present; without it the field would not be sent.
    properties._flags = AMQP_BASIC_CONTENT_TYPE_FLAG;
    properties.content_type = amqp_cstring_bytes("application/json");
    amqp_bytes_t body;
    body.len = text.size();
    body.bytes = const_cast<char*>(text.data());
    const int status = amqp_basic_publish(connection_, kChannel, amqp_cstring_bytes(settings_.exchange.c_str()),
                                          amqp_cstring_bytes(settings_.routingKey.c_str()), 0, 0, &properties, body);
    // An OK status means the message was handed to the connection, not that the broker took it. A
    // refusal arrives later as a channel close, which receive reports.
    if (status == AMQP_STATUS_OK) return true;
    open_ = false;
    return fail("publish", statusText(status));
}

int AmqpSession::receive(std::string& body, std::chrono::milliseconds wait)
{
    // Frees memory kept for earlier frames. Nothing here still points into it, because bodies and
    // reasons are copied into strings.
    amqp_maybe_release_buffers(connection_);
    amqp_envelope_t envelope;
    timeval timeout = toTimeval(wait);
    const amqp_rpc_reply_t reply = amqp_consume_message(connection_, &envelope, &timeout, 0);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) {
        // Copied before the envelope, which owns the bytes, is destroyed.
        body = bytesText(envelope.message.body);
        amqp_destroy_envelope(&envelope);
        return 1;
    }
    if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
        if (reply.library_error == AMQP_STATUS_TIMEOUT) return 0;
        // Something other than a delivery came first.
        if (reply.library_error == AMQP_STATUS_UNEXPECTED_STATE) return takeFrame(wait);
    }
    open_ = false;
    fail("connection lost", replyText(reply));
    return -1;
}

int AmqpSession::takeFrame(std::chrono::milliseconds wait)
{
    // Results mean the same as in receive: 0 lets the caller go on waiting, -1 ends the session.
    amqp_frame_t frame;
    timeval timeout = toTimeval(wait);
    const int status = amqp_simple_wait_frame_noblock(connection_, &frame, &timeout);
    if (status == AMQP_STATUS_TIMEOUT) return 0;
    if (status != AMQP_STATUS_OK) {
        open_ = false;
        fail("connection lost", statusText(status));
        return -1;
    }
    if (frame.frame_type != AMQP_FRAME_METHOD) return 0;
    switch (frame.payload.method.id) {
    case AMQP_BASIC_RETURN_METHOD: {
        amqp_message_t message;
        // A returned message follows its method as separate frames; they are read away so that
        // they do not turn up in the next wait.
        if (amqp_read_message(connection_, frame.channel, &message, 0).reply_type == AMQP_RESPONSE_NORMAL) {
            amqp_destroy_message(&message);
        }
        return 0;
    }
    case AMQP_CHANNEL_CLOSE_METHOD: {
        // The decoded method lies in the library's memory, so its reason is copied into the error
        // text first. Only the channel ends here: open_ stays set, and close still says goodbye to
        // the connection.
        const auto* closed = static_cast<const amqp_channel_close_t*>(frame.payload.method.decoded);
        fail("channel closed by the broker", brokerWords(closed->reply_code, closed->reply_text));
        amqp_channel_close_ok_t ok{};
        amqp_send_method(connection_, frame.channel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        channel_ = false;
        return -1;
    }
    case AMQP_CONNECTION_CLOSE_METHOD: {
        const auto* closed = static_cast<const amqp_connection_close_t*>(frame.payload.method.decoded);
        fail("connection closed by the broker", brokerWords(closed->reply_code, closed->reply_text));
        amqp_connection_close_ok_t ok{};
        // The answer goes out on channel 0, and clearing open_ keeps close from sending a second
        // close.
        amqp_send_method(connection_, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        open_ = false;
        return -1;
    }
    case AMQP_BASIC_CANCEL_METHOD:
        // No more deliveries would come after a cancel, so it counts as a failure. Both flags stay
        // set because channel and connection still stand.
        fail("consume", "cancelled by the broker");
        return -1;
    default:
        return 0;
    }
}

void AmqpSession::close()
{
    // Makes repeated calls harmless, such as an explicit close followed by the destructor.
    if (connection_ == nullptr) return;
    if (open_) {
        // The channel closes before its connection, and the state is destroyed last because both
        // calls still use it.
        if (channel_) amqp_channel_close(connection_, kChannel, AMQP_REPLY_SUCCESS);
        amqp_connection_close(connection_, AMQP_REPLY_SUCCESS);
    }
    amqp_destroy_connection(connection_);
    connection_ = nullptr;
    open_ = false;
    channel_ = false;
}

bool AmqpSession::checkReply(const char* step)
{
    const amqp_rpc_reply_t reply = amqp_get_rpc_reply(connection_);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) return true;
    return fail(step, replyText(reply));
}

// The broker's close reason, answered so the connection ends cleanly; the
// library's words otherwise.
std::string AmqpSession::replyText(const amqp_rpc_reply_t& reply)
{
    // Besides giving the words this updates the flags, so it must see a failed reply before close
    // runs.
    switch (reply.reply_type) {
    case AMQP_RESPONSE_NORMAL:
        return "no error";
    case AMQP_RESPONSE_NONE:
        return "no reply";
    case AMQP_RESPONSE_LIBRARY_EXCEPTION:
        // These errors mean the connection is gone, so close must not try to talk over it. Others,
        // such as a timeout, leave the flag alone.
        if (reply.library_error == AMQP_STATUS_CONNECTION_CLOSED || reply.library_error == AMQP_STATUS_SOCKET_ERROR ||
            reply.library_error == AMQP_STATUS_SSL_ERROR || reply.library_error == AMQP_STATUS_HEARTBEAT_TIMEOUT) {
            open_ = false;
        }
        return statusText(reply.library_error);
    case AMQP_RESPONSE_SERVER_EXCEPTION:
        break;
    }
    // Only a broker's exception gets this far; its method tells whether the connection or just the
    // channel was closed.
    if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        const auto* closed = static_cast<const amqp_connection_close_t*>(reply.reply.decoded);
        amqp_connection_close_ok_t ok{};
        amqp_send_method(connection_, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        open_ = false;
        return brokerWords(closed->reply_code, closed->reply_text);
    }
    if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        const auto* closed = static_cast<const amqp_channel_close_t*>(reply.reply.decoded);
        amqp_channel_close_ok_t ok{};
        amqp_send_method(connection_, kChannel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        channel_ = false;
        return brokerWords(closed->reply_code, closed->reply_text);
    }
    return "unexpected broker method " + std::to_string(reply.reply.id);
}

} // namespace dravel::fw::net
