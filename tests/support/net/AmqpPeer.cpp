/*
 * Wraps one blocking rabbitmq-c connection with a single channel. A successful connect has to come
 * first, since the other operations use its connection unchecked; bindQueue then starts the
 * consumer whose messages receive returns. Synchronous steps pass through checkReply, which turns
 * a bad broker reply into the text of error().
 */
#include "AmqpPeer.h"

#include <amqp_ssl_socket.h>

namespace dravel::test {
namespace {

constexpr amqp_channel_t kChannel = 1;

// Splits the wait into whole seconds and the rest in microseconds: 2500 ms becomes 2 s and 500000
// us.
timeval toTimeval(std::chrono::milliseconds wait)
{
    timeval value{};
    value.tv_sec = static_cast<time_t>(wait.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((wait.count() % 1000) * 1000);
    return value;
}

} // namespace

AmqpPeer::~AmqpPeer()
{
    // Null means that no login succeeded, and connect has already destroyed its own attempt.
    if (connection_ == nullptr) return;
    amqp_channel_close(connection_, kChannel, AMQP_REPLY_SUCCESS);
    amqp_connection_close(connection_, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(connection_);
}

bool AmqpPeer::connect(std::uint16_t port, const std::string& caFile, const std::string& user,
                       const std::string& password, const std::string& vhost)
{
    // Kept in a local until the login succeeds, so a failed attempt is destroyed here and
    // connection_ stays null for the destructor.
    amqp_connection_state_t connection = amqp_new_connection();
    amqp_socket_t* socket = amqp_ssl_socket_new(connection);
    amqp_ssl_socket_set_cacert(socket, caFile.c_str());
    amqp_ssl_socket_set_verify_peer(socket, 1);
    // The chain only: the library checks no address against the name.
    amqp_ssl_socket_set_verify_hostname(socket, 0);
    timeval timeout = toTimeval(std::chrono::seconds(10));
    const int status = amqp_socket_open_noblock(socket, "127.0.0.1", port, &timeout);
    if (status != AMQP_STATUS_OK) {
        error_ = std::string("connect: ") + amqp_error_string2(status);
        amqp_destroy_connection(connection);
        return false;
    }
    amqp_set_rpc_timeout(connection, &timeout);
    // The zeros ask for no channel limit and no heartbeat; 131072 is the largest frame in bytes.
    const amqp_rpc_reply_t login =
        amqp_login(connection, vhost.c_str(), 0, 131072, 0, AMQP_SASL_METHOD_PLAIN, user.c_str(), password.c_str());
    if (login.reply_type != AMQP_RESPONSE_NORMAL) {
        error_ = "login refused";
        amqp_destroy_connection(connection);
        return false;
    }
    // Stored before the channel is opened: if that step fails, connect returns false but the
    // destructor still closes the connection.
    connection_ = connection;
    amqp_channel_open(connection_, kChannel);
    return checkReply("channel");
}

// Reads the result of the latest synchronous call on the connection, so it must directly follow
// the call it judges.
bool AmqpPeer::checkReply(const char* step)
{
    const amqp_rpc_reply_t reply = amqp_get_rpc_reply(connection_);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) return true;
    error_ = std::string(step) + " failed (reply kind " + std::to_string(reply.reply_type) + ")";
    return false;
}

std::string AmqpPeer::bindQueue(const std::string& exchange, const std::string& key)
{
    // The empty name lets the broker choose one. The last two flags make the queue exclusive and
    // auto-deleted, so it does not outlive this connection.
    amqp_queue_declare_ok_t* declared =
        amqp_queue_declare(connection_, kChannel, amqp_empty_bytes, 0, 0, 1, 1, amqp_empty_table);
    if (declared == nullptr || !checkReply("queue declare")) return {};
    // The name is counted bytes without a terminator, in memory the connection owns, so it is
    // copied before further calls.
    const std::string queue(static_cast<const char*>(declared->queue.bytes), declared->queue.len);
    amqp_queue_bind(connection_, kChannel, amqp_cstring_bytes(queue.c_str()), amqp_cstring_bytes(exchange.c_str()),
                    amqp_cstring_bytes(key.c_str()), amqp_empty_table);
    if (!checkReply("queue bind")) return {};
    // The flag set to 1 is no_ack: the broker counts a message as done once sent, which is why
    // receive acknowledges nothing.
    amqp_basic_consume(connection_, kChannel, amqp_cstring_bytes(queue.c_str()), amqp_empty_bytes, 0, 1, 0,
                       amqp_empty_table);
    if (!checkReply("consume")) return {};
    return queue;
}

bool AmqpPeer::declareExchange(const std::string& exchange)
{
    // Neither durable nor auto-deleted: it stays after its last queue is unbound, but not through
    // a broker restart.
    amqp_exchange_declare(connection_, kChannel, amqp_cstring_bytes(exchange.c_str()), amqp_cstring_bytes("direct"), 0,
                          0, 0, 0, amqp_empty_table);
    return checkReply("exchange declare");
}

bool AmqpPeer::deleteExchange(const std::string& exchange)
{
    // The final 0 turns off the if-unused condition, so the exchange goes even with queues still
    // bound.
    amqp_exchange_delete(connection_, kChannel, amqp_cstring_bytes(exchange.c_str()), 0);
    return checkReply("exchange delete");
}

// True means the message was handed to the socket, not that a queue got it: the broker sends no
// confirmation, and without the mandatory flag an unroutable message is dropped silently.
bool AmqpPeer::publish(const std::string& exchange, const std::string& key, const std::string& text)
{
    amqp_bytes_t body;
    body.len = text.size();
    body.bytes = const_cast<char*>(text.data());
    return amqp_basic_publish(connection_, kChannel, amqp_cstring_bytes(exchange.c_str()),
                              amqp_cstring_bytes(key.c_str()), 0, 0, nullptr, body) == AMQP_STATUS_OK;
}

std::optional<std::string> AmqpPeer::receive(std::chrono::milliseconds wait)
{
    // Lets the library reuse the memory of earlier messages, which would otherwise grow over a
    // long run.
    amqp_maybe_release_buffers(connection_);
    amqp_envelope_t envelope;
    timeval timeout = toTimeval(wait);
    const amqp_rpc_reply_t reply = amqp_consume_message(connection_, &envelope, &timeout, 0);
    // A timeout and a broken connection both end here, and error() is left unchanged.
    if (reply.reply_type != AMQP_RESPONSE_NORMAL) return std::nullopt;
    std::string body(static_cast<const char*>(envelope.message.body.bytes), envelope.message.body.len);
    amqp_destroy_envelope(&envelope);
    return body;
}

int AmqpPeer::consumerCount(const std::string& queue)
{
    // The 1 makes the declare passive: it reports on the queue without creating it. A missing
    // queue makes the broker close the channel, which the other methods share.
    amqp_queue_declare_ok_t* declared =
        amqp_queue_declare(connection_, kChannel, amqp_cstring_bytes(queue.c_str()), 1, 0, 0, 0, amqp_empty_table);
    if (declared == nullptr || !checkReply("queue check")) return -1;
    return static_cast<int>(declared->consumer_count);
}

} // namespace dravel::test
