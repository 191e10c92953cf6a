// dbt_probe: the desktop debug tool's side of the player's debug bridge, on
// 127.0.0.1, for checks from outside.
//   dbt_probe server --answer-port <port> --seconds <n>
//     a bridge server answering the handshake on <port> (logs on <port>+1);
//     prints "flush <serial>", "connected <serial>", "ping <serial>" and
//     "log <line>" as they arrive.
//   dbt_probe direct --port <port> [--save <file>] <command> [<body>|@<file>]
//     sends one command to the player's direct port, a body above one packet
//     as a long message; prints "reply (empty)" or "reply <text>" for the
//     last acknowledgement, "no reply" (exit 1) after 3 s. With --save it
//     then takes the long message the player sends back, acknowledging each
//     part, prints "<command> <n> bytes" and writes its bytes to <file>.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "R2velFakeTool.h"

namespace {

int usage()
{
    std::fputs(
        "usage: dbt_probe server --answer-port <port> --seconds <n>\n"
        "       dbt_probe direct --port <port> [--save <file>] <command> [<body>|@<file>]\n",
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

std::string textBeforeNul(const std::vector<std::uint8_t>& bytes)
{
    const std::string text(bytes.begin(), bytes.end());
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

// One datagram until its acknowledgement; a lost one is sent again with the
// same number: the player answers a repeat with its stored acknowledgement
// instead of running it twice.
std::optional<std::vector<std::uint8_t>> exchange(dravel::test::R2velDirectClient& client, std::uint16_t port,
                                                  const std::string& command, std::uint32_t sequence,
                                                  const std::vector<std::uint8_t>& body)
{
    const std::vector<std::uint8_t> datagram =
        dravel::test::r2velDatagram(dravel::test::r2velDirectTag(), command, sequence, body);
    for (int attempt = 0; attempt < 6; ++attempt) {
        client.send(port, datagram);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto reply = client.receive(std::chrono::milliseconds(100));
            if (reply && reply->command.rfind("_ack", 0) == 0 && reply->sequence == sequence) {
                return reply->body;
            }
        }
    }
    return std::nullopt;
}

// The player's long message after the reply: every part acknowledged, the
// last one with "ok".
int saveLongMessage(dravel::test::R2velDirectClient& client, std::uint16_t port, const std::string& path)
{
    std::vector<std::uint8_t> data;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto packet = client.receive(std::chrono::milliseconds(100));
        if (!packet || packet->command.rfind("_ack", 0) == 0) {
            continue;
        }
        const auto part = dravel::test::parseR2velLongPart(packet->body);
        const bool last = !part || part->index + 1 >= part->count;
        const std::vector<std::uint8_t> ok = {'o', 'k', 0};
        client.send(port, dravel::test::r2velDatagram(dravel::test::r2velDirectTag(), "_ack", packet->sequence,
                                                      last ? ok : std::vector<std::uint8_t>{}));
        if (part && part->index * 1008u == data.size()) {
            data.insert(data.end(), part->bytes.begin(), part->bytes.end());
        }
        if (last) {
            std::printf("%s %zu bytes\n", packet->command.c_str(), data.size());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            return 0;
        }
    }
    std::puts("no long message");
    return 1;
}

int runDirect(int port, const std::string& command, const std::string& bodyArgument, const std::string& savePath)
{
    std::vector<std::uint8_t> body(bodyArgument.begin(), bodyArgument.end());
    if (!bodyArgument.empty() && bodyArgument[0] == '@') {
        std::ifstream in(bodyArgument.substr(1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "dbt_probe: cannot read %s\n", bodyArgument.c_str() + 1);
            return 2;
        }
        body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    dravel::test::R2velDirectClient client;
    const auto target = static_cast<std::uint16_t>(port);
    std::vector<std::vector<std::uint8_t>> parts = {body};
    if (body.size() > 1024) {
        parts = dravel::test::r2velLongParts(body);
    }
    std::optional<std::vector<std::uint8_t>> reply;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        reply = exchange(client, target, command, static_cast<std::uint32_t>(index + 1), parts[index]);
        if (!reply) {
            std::puts("no reply");
            return 1;
        }
    }
    const std::string shown = textBeforeNul(*reply);
    std::printf(shown.empty() ? "reply (empty)\n" : "reply %s\n", shown.c_str());
    std::fflush(stdout);
    return savePath.empty() ? 0 : saveLongMessage(client, target, savePath);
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
    std::string savePath;
    int next = 2;
    for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2) {
        const std::string option = argv[next];
        if (option == "--answer-port" || option == "--port") {
            port = std::atoi(argv[next + 1]);
        } else if (option == "--seconds") {
            seconds = std::atoi(argv[next + 1]);
        } else if (option == "--save") {
            savePath = argv[next + 1];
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
        return runDirect(port, argv[next], next + 1 < argc ? argv[next + 1] : "", savePath);
    }
    return usage();
}
