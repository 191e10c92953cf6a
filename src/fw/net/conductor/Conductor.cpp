/*
 * Resolves one name at a time through a state machine that the caller polls: query returns 0 while
 * an exchange is pending, and a later call with the same name moves it on. start picks UDP or TCP,
 * a UDP failure moves the query to TCP, and finish caches the outcome, hands it out and goes back
 * to idle. setup has to run first, because it creates the context that the exchanges use. tcpmode_
 * carries the transport that last answered into the next query and the purchase session.
 */
#include "dravel/fw/util/Conductor.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"
#include "purchase/Client.h"
#include "responder/Context.h"

namespace dravel::fw::util {
namespace {

// This build names no discovery server of its own.
constexpr const char* kDefaultServer = "";

// The pointers are not owned: each context belongs to the Conductor that listed it, and mutex
// guards the list.
struct LiveContexts {
    std::mutex mutex;
    std::vector<responder::Context*> contexts;
};

LiveContexts& liveContextList()
{
    static LiveContexts list;
    return list;
}

// A steady clock keeps the cache's age right when the system time is changed.
std::int64_t conductorSteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// An empty clock is replaced here, so now() can call clock_ without a test.
Conductor::Conductor(Clock clock) : clock_(clock ? std::move(clock) : Clock(conductorSteadyNow)) {}

Conductor::~Conductor()
{
    if (responderctx_) {
        release();
    }
}

std::int64_t Conductor::now() const
{
    return clock_();
}

std::size_t Conductor::liveContexts()
{
    LiveContexts& list = liveContextList();
    std::lock_guard lock(list.mutex);
    return list.contexts.size();
}

void Conductor::setup(responder::ResponderCommon& client)
{
    server_ = DravelConfig::getString("conductor_server", "");
    if (server_.empty()) {
        server_ = kDefaultServer;
    }
    responder::Configuration configuration;
    client.configure(configuration);
    // release sets stopped_, so the flag may be cleared only after this call, at the end of setup.
    if (responderctx_) {
        release();
    }
    responderctx_ = std::make_unique<responder::Context>(configuration);
    {
        LiveContexts& list = liveContextList();
        std::lock_guard lock(list.mutex);
        list.contexts.push_back(responderctx_.get());
    }
    status_ = 0;
    tcpmode_ = 0;
    step_ = kIdle;
    loggedstep_ = -1;
    queryname_.clear();
    answer_.clear();
    cachedname_.clear();
    cachedanswer_.clear();
    cachedtime_ = kNoTime;
    cachedresult_ = 0;
    stopped_ = false;
}

void Conductor::release()
{
    if (responderctx_) {
        LiveContexts& list = liveContextList();
        {
            // The entry leaves the list before the context is destroyed, so the list holds no
            // dangling pointer, and the lock is dropped before the destructor runs.
            std::lock_guard lock(list.mutex);
            std::erase(list.contexts, responderctx_.get());
        }
        responderctx_.reset();
    }
    stopped_ = true;
}

int Conductor::query(const char* name, std::string& answer, bool forceTcp)
{
    const std::string question = name != nullptr ? name : "";
    // Another name gets 0 and must ask again once the pending one has finished; only calls with
    // the pending name advance the steps.
    if (!queryname_.empty() && queryname_ != question) {
        debugPrint("Conductor::query wait %s\n", question.c_str());
        return 0;
    }
    if (step_ != loggedstep_) {
        debugPrint("Conductor::query %d tcpmode %d\n", step_, tcpmode_);
        loggedstep_ = step_;
    }
    switch (step_) {
    case kIdle:
        return start(question, answer, forceTcp);
    case kUdp:
        exchangeUdp();
        return 0;
    case kTcp:
        exchangeTcp();
        return 0;
    case kFinish:
        return finish(answer);
    default:
        return 0;
    }
}

int Conductor::start(const std::string& name, std::string& answer, bool forceTcp)
{
    // A cached outcome is returned at once, whatever forceTcp says. The kNoTime test stops an
    // empty name from matching the empty cachedname_ that setup leaves.
    if (name == cachedname_ && cachedtime_ != kNoTime && now() - cachedtime_ <= kCacheNs) {
        answer = cachedanswer_;
        debugPrint("Conductor::query init end %d\n", cachedresult_);
        return cachedresult_;
    }
    status_ = 0;
    queryname_ = name;
    answer_.clear();
    step_ = forceTcp || tcpmode_ == 1 ? kTcp : kUdp;
    // After release there is no context to ask, so the query skips the exchange and finishes with
    // status 0 and an empty answer.
    if (stopped_) {
        step_ = kFinish;
    }
    debugPrint("Conductor::query <%s> init %s\n", server_.c_str(), queryname_.c_str());
    return 0;
}

void Conductor::exchangeUdp()
{
    DRAVEL_ASSERT(responderctx_ != 0);
    if (!responderctx_) {
        return;
    }
    const int result = responderctx_->query(queryname_.c_str(), answer_);
    if (result < 0) {
        debugPrint("Conductor::query udp failed %d\n", result);
        // A UDP failure does not end the query: the next poll repeats the same name over TCP. A
        // result of 0 leaves the step as it is, to be polled again.
        useTransport(true);
        step_ = kTcp;
    } else if (result > 0) {
        debugPrint("Conductor::query udp success %d\n", result);
        status_ = result;
        tcpmode_ = 0;
        step_ = kFinish;
    }
}

void Conductor::exchangeTcp()
{
    DRAVEL_ASSERT(responderctx_ != 0);
    if (!responderctx_) {
        return;
    }
    // A query that starts here (forced, or after TCP answered last) on a
    // context still set for UDP exchanges over TCP all the same.
    useTransport(true);
    const int result = responderctx_->query(queryname_.c_str(), answer_);
    if (result < 0) {
        debugPrint("Conductor::query tcp failed %d\n", result);
        useTransport(false);
        tcpmode_ = 0;
        status_ = result;
        step_ = kFinish;
    } else if (result > 0) {
        debugPrint("Conductor::query tcp success %d\n", result);
        status_ = result;
        tcpmode_ = 1;
        step_ = kFinish;
    }
}

void Conductor::useTransport(bool tcp)
{
    // Reconnecting only on a change matters because exchangeTcp calls this on every poll;
    // otherwise each poll would restart the exchange it is waiting for.
    if (responderctx_->tcp() != tcp) {
        responderctx_->setTcp(tcp);
        responderctx_->requestReconnect();
    }
}

int Conductor::finish(std::string& answer)
{
    // Failures are cached like answers: asking for the name again within kCacheNs returns the same
    // negative result without a new exchange.
    cachedname_ = queryname_;
    cachedanswer_ = answer_;
    cachedtime_ = now();
    cachedresult_ = status_;
    queryname_.clear();
    answer_.clear();
    answer = cachedanswer_;
    status_ = 0;
    step_ = kIdle;
    // The session follows the transport that answered; setTcpMode asks it to
    // reconnect when that changes its mode.
    purchase::Client& session = purchase::Client::instance();
    if (session.tcpMode() != (tcpmode_ == 1)) {
        session.setTcpMode(tcpmode_ == 1);
    }
    debugPrint("Conductor::query end %d\n", cachedresult_);
    return cachedresult_;
}

// Works in place and one byte for one, so the length stays the same: byte 8 becomes a line break
// and byte 7 a space.
void Conductor::unescapeNoticeText(std::string& text)
{
    for (char& c : text) {
        if (c == 8) {
            c = '\n';
        } else if (c == 7) {
            c = ' ';
        }
    }
}

} // namespace dravel::fw::util
