// A log line forwarded by the debug bridge (the counter, the "[%04d] %s%s"
// format, the checks and one datagram) against a bare sendto of the same
// formatted bytes to the same loopback port: with the bridge on, every log
// line pays the difference, which should stay within 1.5 times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "fw/r2vel/R2velManager_local.h"

namespace {

using dravel::fw::debug::R2velManager;

const std::string& hundredByteLine()
{
    static const std::string line(100, 'l');
    return line;
}

struct LoopbackLogTarget {
    LoopbackLogTarget()
    {
        receiver = tvnsock::Socket::create(0);
        receiver->bind(tvnsock::Address::ipv4Loopback(), 0);
        tvnsock::Address own;
        receiver->getLocalAddress(own, port);
        sender = tvnsock::Socket::create(0);
        sender->bind(tvnsock::Address::ipv4Loopback(), 0);
    }
    std::shared_ptr<tvnsock::Socket> receiver;
    std::shared_ptr<tvnsock::Socket> sender;
    std::uint16_t port = 0;
};

void R2velSendLog(benchmark::State& state)
{
    LoopbackLogTarget target;
    R2velManager bridge(false);
    R2velManager::Local& local = bridge.local();
    // As after a handshake: the relayed socket and the server's log port.
    local.socket = target.sender;
    local.serverAddress = tvnsock::Address::ipv4Loopback();
    local.logPort = target.port;
    for (auto _ : state) {
        bridge.sendLog("", hundredByteLine().c_str());
    }
}
BENCHMARK(R2velSendLog);

void R2velBareSendto(benchmark::State& state)
{
    LoopbackLogTarget target;
    char line[1024];
    const int length = std::snprintf(line, sizeof line, "[%04d] %s%s", 1234, "", hundredByteLine().c_str());
    const tvnsock::Address loopback = tvnsock::Address::ipv4Loopback();
    for (auto _ : state) {
        benchmark::DoNotOptimize(target.sender->sendTo(line, static_cast<std::size_t>(length), loopback, target.port));
    }
}
BENCHMARK(R2velBareSendto);

} // namespace
