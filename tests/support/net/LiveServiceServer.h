#pragma once
// The live service on the HTTPS loopback server, for the client's tests and
// loopserve live: the authorisation endpoint (HTTP Basic checked, "state"
// echoed, or spoiled on request), the token endpoint, the file storage in
// memory behind the Bearer token, and REST routes from a JSON script. Every
// request leaves one log line: method, path, status, auth scheme and body.
// Beside it, on a port of its own, the JSON-RPC WebSocket "/" over TLS: the
// handshake must carry "token" and "verify"; two greeting texts, then the
// pushed notifications; answers by method; log lines "token T" and
// "method M".
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "WebSocketTestServer.h"

namespace dravel::test {

class HttpTestCertificate;

struct LiveServiceOptions {
    std::string mailAddress = "m@x";
    std::string password = "pw";
    // The authorisation answer carries another "state" than was sent.
    bool badState = false;
    // Scripted routes, a JSON array of {"method", "path" (or "pathPrefix",
    // matching every path that starts with it), "status",
    // "headers" (object), "body" (text), "bodyBytes" (the body padded with
    // blanks to that size), "bodyFile" (a file whose bytes are the body),
    // "stallMs", "once" (bool: answered one time only)}; the first route of
    // the request's method and path answers, before the built-in endpoints.
    // "{{host}}" in a body becomes the server's host and port.
    std::string routes = "[]";
    // Users "u-2001", "u-2002", ... as the signed-in user's friends, with the
    // friend, profile, list, message and history routes
    // (LiveServiceFriends.h); the first one's picture is this file, the
    // others' pictures answer 404.
    int friends = 0;
    std::string picturePath;
    // The socket's token; empty: any token that is not empty.
    std::string socketToken;
    // "serverenvex" of the server's rooms; room lists also hold one room of
    // another environment.
    std::string environment = "dev";
    // A JSON object: method -> the answer's members ({"result": ...} or
    // {"error": ...}; an "id" member answers with that id instead), null for
    // no answer, or an array of such members sent at once, in place of the
    // built-in answers (CREATE_ROOM a room id, the room lists their rooms,
    // GET_ENTER_ROOM the room "r1", CREATE_GROUP and BAND_GROUP a
    // "groupDetail" of the group "g1" led by the signed-in user,
    // GET_GROUP_DETAIL that group itself, everything else
    // {"isSuccess": true}).
    std::string socketAnswers = "{}";
    // The two texts that greet a connection.
    std::vector<std::string> greeting = {"connected", "Success"};
    // Texts sent after the greeting, in order.
    std::vector<std::string> pushes;
    // Also hears each log line as it is made (on the server's thread).
    std::function<void(const std::string&)> onLog;
};

class LiveServiceServer {
public:
    static constexpr const char* kKuid = "1001";
    static constexpr const char* kUuid = "u-1001";
    static constexpr const char* kAccessToken = "AT-1001";
    static constexpr const char* kRefreshToken = "RT-1001";

    LiveServiceServer(const HttpTestCertificate& certificate, LiveServiceOptions options);
    ~LiveServiceServer();
    LiveServiceServer(const LiveServiceServer&) = delete;
    LiveServiceServer& operator=(const LiveServiceServer&) = delete;

    int port() const;
    // "127.0.0.1:PORT", the client's host setting.
    std::string host() const;
    int socketPort() const;
    std::string socketHost() const;
    std::vector<std::string> log() const;
    std::vector<HttpTestRequest> requests() const { return server_->requests(); }
    // The socket's requests as they arrived.
    std::vector<std::string> socketRequests() const;
    // The text the file storage holds, if any.
    std::optional<std::string> storedFile() const;

private:
    HttpTestResponse answer(const HttpTestRequest& request);
    std::optional<HttpTestResponse> route(const HttpTestRequest& request, const std::string& path);
    bool acceptSocket(const std::string& resource);
    std::vector<std::string> answerSocket(const std::string& message);
    void addLog(std::string line);

    struct State;
    std::unique_ptr<State> state_;
    std::unique_ptr<HttpTestServer> server_;
    std::unique_ptr<WebSocketTestServer> socket_;
};

} // namespace dravel::test
