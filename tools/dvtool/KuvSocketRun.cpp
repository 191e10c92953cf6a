/*
 * Opens the client's socket, checks the greeting and runs one action, printing its outcome. After
 * the greeting, progress comes from stepKuvUntil, which alternates a completion test with a client
 * update; the actions also process socket messages inside that test. The socket is closed on
 * success and failure alike.
 */
#include "KuvSocketRun.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "dravel/fw/kuv/KuvEventType.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dvtool {
namespace {

using dravel::fw::kuv::KuvManagerImpl;

constexpr auto kTimeLimit = std::chrono::seconds(10);
constexpr int kBadGreeting = -15005;
constexpr int kNoAnswer = -15009;

bool stepUntil(KuvManagerImpl& client, const std::function<bool()>& done)
{
    return stepKuvUntil(client, done, kTimeLimit);
}

// The two greeting texts, the second beginning with "Success"; 0 or the
// connection's failure code. The client is not stepped meanwhile: its idle
// step would read the greetings as messages.
int greet(KuvManagerImpl& client)
{
    int greeted = 0;
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    bool done = false;
    while (!done && std::chrono::steady_clock::now() <= deadline) {
        if (client.receiveSocketText(text) == 1) ++greeted;
        // A nonzero socket status ends the wait early, as does the second text.
        done = client.socketStatus() != 0 || greeted == 2;
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The status comes first because a broken connection also sets `done`. After that, `text`
    // holds the later greeting, the one that must begin with "Success".
    if (client.socketStatus() != 0) return client.socketStatus();
    if (!done) return kNoAnswer;
    return text.rfind("Success", 0) == 0 ? 0 : kBadGreeting;
}

int createRoom(KuvManagerImpl& client, int members)
{
    bool answered = false;
    int code = 0;
    dravel::fw::kuv::CreateRoomParam param;
    param.establishMember = members;
    param.callback = [&](int result, const std::string&) {
        answered = true;
        code = result;
    };
    client.createRoom(param);
    // The answer arrives through the callback while messages are processed, so each test handles
    // messages before it looks at `answered`.
    stepUntil(client, [&] {
        client.processSocketMessage();
        return answered;
    });
    // Without an answer the printed code is kNoAnswer, because `code` would still be 0 and read as
    // success.
    std::printf("callback %d\nrooms %zu\n", answered ? code : kNoAnswer, client.getRooms().size());
    return answered && code >= 0 ? 0 : 1;
}

int awaitEvents(KuvManagerImpl& client, int count)
{
    int seen = 0;
    client.setEventHandler([&seen](dravel::fw::kuv::KuvEventType type, auto) {
        std::printf("event %s\n", dravel::fw::kuv::kuvEventName(type));
        ++seen;
    });
    // With a count of 2 this ends once the handler has run twice; a count of 0 succeeds after one
    // round of processing.
    const bool done = stepUntil(client, [&] {
        client.processSocketMessage();
        return seen >= count;
    });
    // The handler refers to the local `seen`, so it is removed before this function returns, also
    // after a time-out.
    client.setEventHandler({});
    return done ? 0 : 1;
}

} // namespace

bool stepKuvUntil(KuvManagerImpl& client, const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds without an
    // update.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.update(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool isKuvSocketAction(const std::string& name)
{
    return name == "create-room" || name == "events";
}

int runKuvSocket(KuvManagerImpl& client, const KuvSocketAction& action)
{
    // The token and a new request id are set before the socket is opened with them.
    client.setSocketCredentials(action.token, client.newRequestId());
    int status = client.openSocket();
    if (status == 0) status = greet(client);
    if (status != 0) {
        std::printf("connect %d\n", status);
        client.closeSocket();
        return 1;
    }
    const int result =
        action.name == "create-room" ? createRoom(client, action.count) : awaitEvents(client, action.count);
    client.closeSocket();
    return result;
}

} // namespace dvtool
