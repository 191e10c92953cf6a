// dbt_probe: the desktop debug tool's side of the player's debug bridge, on
// 127.0.0.1, for checks from outside.
//   dbt_probe server --answer-port <port> --seconds <n>
//     a bridge server answering the handshake on <port> (logs on <port>+1);
//     prints "flush <serial>", "connected <serial>", "ping <serial>" and
//     "log <line>" as they arrive.
//   dbt_probe direct --port <port> <command> [<body>]
//     sends one command to the player's direct port; prints "reply (empty)"
//     or "reply <text>" when acknowledged, "no reply" (exit 1) after 3 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "R2velFakeTool.h"

namespace {

int usage()
{
    std::fputs(
        "usage: dbt_probe server --answer-port <port> --seconds <n>\n"
        "       dbt_probe direct --port <port> <command> [<body>]\n",
        stderr);
    return 2;
}

std::string serialOf(const std::string& tag)
{
    return tag.substr(0, std::min(tag.find('\0'), tag.size()));
}

int runServer(int port, int seconds)
{
    dravel::test::R2velFakeServer server(static_cast<std::uint16_t>(port));
    if (!server.ok() || server.commandPort() != port) {
        std::fprintf(stderr, "dbt_probe: cannot bind 127.0.0.1:%d and %d\n", port, port + 1);
        return 1;
    }
    server.setObserver([](const dravel::test::R2velWirePacket* packet, const std::string* logLine) {
        if (logLine != nullptr) {
            std::printf("log %s\n", logLine->c_str());
        } else if (packet->command == "_flush") {
            std::printf("flush %s\n", serialOf(packet->tag).c_str());
        } else if (packet->command == "_connected") {
            std::printf("connected %s\n", serialOf(packet->tag).c_str());
        } else if (packet->command == "_ping") {
            std::printf("ping %s\n", serialOf(packet->tag).c_str());
        }
        std::fflush(stdout);
    });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}

int runDirect(int port, const std::string& command, const std::string& body)
{
    dravel::test::R2velDirectClient client;
    const std::vector<std::uint8_t> datagram =
        dravel::test::r2velDatagram(dravel::test::r2velDirectTag(), command, 1, {body.begin(), body.end()});
    // A lost datagram is sent again with the same number: the player answers
    // a repeat with its stored acknowledgement instead of running it twice.
    for (int attempt = 0; attempt < 6; ++attempt) {
        client.send(static_cast<std::uint16_t>(port), datagram);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto reply = client.receive(std::chrono::milliseconds(100));
            if (!reply || reply->command.rfind("_ack", 0) != 0 || reply->sequence != 1) {
                continue;
            }
            const std::string text(reply->body.begin(), reply->body.end());
            const std::string shown = text.substr(0, std::min(text.find('\0'), text.size()));
            std::printf(shown.empty() ? "reply (empty)\n" : "reply %s\n", shown.c_str());
            return 0;
        }
    }
    std::puts("no reply");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return usage();
    }
    const std::string mode = argv[1];
    int port = 0;
    int seconds = 10;
    int next = 2;
    for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2) {
        const std::string option = argv[next];
        if (option == "--answer-port" || option == "--port") {
            port = std::atoi(argv[next + 1]);
        } else if (option == "--seconds") {
            seconds = std::atoi(argv[next + 1]);
        } else {
            return usage();
        }
    }
    if (port <= 0 || port > 65535) {
        return usage();
    }
    if (mode == "server") {
        return runServer(port, seconds);
    }
    if (mode == "direct" && next < argc) {
        return runDirect(port, argv[next], next + 1 < argc ? argv[next + 1] : "");
    }
    return usage();
}
