// The message-queue client's two sides: the caller's (publish, the events
// handed over, the leave) and the connection's thread, which owns the
// session and meets the caller only in the shared queues.
#include "dravel/fw/net/AmqpClient.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "AmqpSession.h"
#include "dravel/fw/config/DravelConfig.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::net {

namespace {

// How long the thread waits for a message before it looks at what there is
// to publish and whether the client is leaving.
constexpr std::chrono::milliseconds kPollWait{50};

} // namespace

struct AmqpClient::Shared {
    std::mutex mutex;
    std::deque<std::string> outgoing;
    std::vector<std::pair<Event, std::string>> incoming;
    bool leaving = false;
    bool failed = false;
    // Cleared when the client is deleted, by its handler among others.
    bool alive = true;
};

namespace {

void reportFailure(const AmqpSettings& settings, AmqpClient::Shared& shared, const std::string& why)
{
    orlet::OlLogger::error("amqp %s:%u: %s", settings.host.c_str(), static_cast<unsigned>(settings.port), why.c_str());
    std::lock_guard lock(shared.mutex);
    shared.failed = true;
    shared.outgoing.clear();
    shared.incoming.emplace_back(AmqpClient::kEventFailed, why);
}

void runConnection(const AmqpSettings settings, const std::shared_ptr<AmqpClient::Shared> shared)
{
    AmqpSession session(settings);
    if (!session.open() || !session.consume()) {
        reportFailure(settings, *shared, session.error());
        return;
    }
    for (;;) {
        std::deque<std::string> outgoing;
        bool leaving = false;
        {
            std::lock_guard lock(shared->mutex);
            outgoing.swap(shared->outgoing);
            leaving = shared->leaving;
        }
        for (const std::string& text : outgoing) {
            if (!session.publish(text)) {
                reportFailure(settings, *shared, session.error());
                return;
            }
        }
        // Everything published before the leave was in this batch.
        if (leaving) break;
        std::string body;
        const int received = session.receive(body, kPollWait);
        if (received < 0) {
            reportFailure(settings, *shared, session.error());
            return;
        }
        if (received > 0) {
            std::lock_guard lock(shared->mutex);
            shared->incoming.emplace_back(AmqpClient::kEventMessage, std::move(body));
        }
    }
    session.close();
}

} // namespace

AmqpSettings::AmqpSettings()
    : user(util::DravelConfig::getString("kuv_mq_user", "")),
      password(util::DravelConfig::getString("kuv_mq_password", ""))
{
}

AmqpClient::AmqpClient(const AmqpSettings& settings, const EventHandler& handler)
    : shared_(std::make_shared<Shared>()), handler_(handler), thread_(runConnection, settings, shared_)
{
}

AmqpClient::~AmqpClient()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->leaving = true;
        shared_->alive = false;
    }
    thread_.join();
}

void AmqpClient::publish(const std::string& text)
{
    std::lock_guard lock(shared_->mutex);
    if (!shared_->failed) shared_->outgoing.push_back(text);
}

std::size_t AmqpClient::waitingEvents() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->incoming.size();
}

void AmqpClient::deliverEvents()
{
    std::vector<std::pair<Event, std::string>> events;
    {
        std::lock_guard lock(shared_->mutex);
        events.swap(shared_->incoming);
    }
    if (events.empty() || !handler_) return;
    // Copies: the handler may delete this client.
    const std::shared_ptr<Shared> shared = shared_;
    const EventHandler handler = handler_;
    for (const auto& [event, text] : events) {
        {
            std::lock_guard lock(shared->mutex);
            if (!shared->alive) return;
        }
        handler(event, text);
    }
}

} // namespace dravel::fw::net
