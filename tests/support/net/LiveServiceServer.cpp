/*
 * Runs an HTTPS server and a WebSocket server under one certificate, both answering from one
 * State. HTTP requests try the scripted routes first and then the built-in sign-in, token refresh,
 * upload and download; socket messages likewise prefer scripted answers over the built-in ones.
 * The callbacks hold the state's mutex from start to end, so log lines, stored data and one-time
 * routes change one request at a time. Both servers are destroyed while the state they use still
 * exists.
 */
#include "LiveServiceServer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include <openssl/evp.h>

#include "HttpTestCertificate.h"
#include "LiveServiceFriends.h"

namespace dravel::test {
namespace {

constexpr const char* kUploadPath = "/contents/file_manage/upload/";
constexpr const char* kDownloadPath = "/contents/file_manage/download/";

HttpTestResponse jsonAnswer(int status, const nlohmann::json& body)
{
    HttpTestResponse response;
    response.status = status;
    response.reason = status == 200 ? "OK" : "Error";
    response.headers = {{"Content-Type", "application/json"}};
    response.body = body.dump();
    return response;
}

HttpTestResponse invalidToken()
{
    HttpTestResponse response = jsonAnswer(401, {{"error", "invalid_token"}});
    response.headers.emplace_back("WWW-Authenticate", "Bearer error=\"invalid_token\"");
    return response;
}

// The value of `key` in a form body, or empty.
std::string formValue(const std::string& body, const std::string& key)
{
    std::size_t at = 0;
    while (at <= body.size()) {
        // The last pair has no '&' behind it, and the minimum turns npos into the end of the text.
        // For key "b" in "a=1&b=2" the first pair ends at 3, the next runs from 4 to 7, and "2" is
        // returned as sent, without percent-decoding.
        const std::size_t end = std::min(body.find('&', at), body.size());
        const std::string pair = body.substr(at, end - at);
        // Comparing with the '=' included keeps "state" from matching "state2=1".
        if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
        // After the last pair this is one past the size, which ends the loop.
        at = end + 1;
    }
    return {};
}

std::string decodeBase64(const std::string& text)
{
    std::string out(text.size(), '\0');
    // Decodes 4 characters into 3 bytes and counts '=' as zero bytes, so the padding has to come
    // off below. "YQ==" gives length 3 and padding 2, leaving the single byte "a". Malformed input
    // returns a negative length and so an empty string.
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0) return {};
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    out.resize(std::size_t(length) - std::min<std::size_t>(padding, std::size_t(length)));
    return out;
}

// The value of `key` in the query of a resource ("/?a=1&b=2"), or empty.
std::string queryValue(const std::string& resource, const std::string& key)
{
    const std::size_t query = resource.find('?');
    return query == std::string::npos ? std::string() : formValue(resource.substr(query + 1), key);
}

nlohmann::json roomObject(const std::string& id, const std::string& environment)
{
    return {{"id", id},
            {"serverenvex", environment},
            {"establishMember", 2},
            {"ownerUser", {{"uuid", LiveServiceServer::kUuid}, {"kuid", LiveServiceServer::kKuid}}},
            {"members", {{{"user", {{"kuid", LiveServiceServer::kKuid}, {"uuid", LiveServiceServer::kUuid}}}}}}};
}

nlohmann::json groupObject()
{
    return {{"groupId", "g1"},
            {"groupInfo", {{"name", "party"}}},
            {"members",
             {{{"userProfile", {{"uuid", LiveServiceServer::kUuid}, {"kuid", LiveServiceServer::kKuid}}},
               {"isLeader", true},
               {"groupUserStatus", 1}}}}};
}

std::string authScheme(const HttpTestRequest& request)
{
    const std::string value = request.header("Authorization");
    // Keeps the first word, so "Bearer abc" is logged as "Bearer"; "-" stands for a missing or
    // empty header.
    return value.empty() ? "-" : value.substr(0, value.find(' '));
}

} // namespace

// `mutex` guards the members that change while the servers run: routes, log, socketRequests and
// file.
struct LiveServiceServer::State {
    LiveServiceOptions options;
    mutable std::mutex mutex;
    nlohmann::json routes;
    nlohmann::json socketAnswers;
    std::vector<std::string> log;
    std::vector<std::string> socketRequests;
    std::optional<std::string> file;
    const std::string accessToken = kAccessToken;
};

LiveServiceServer::LiveServiceServer(const HttpTestCertificate& certificate, LiveServiceOptions options)
    : state_(std::make_unique<State>())
{
    state_->options = std::move(options);
    state_->routes = nlohmann::json::parse(state_->options.routes);
    // Appended behind the caller's routes, which therefore win when both match a request.
    for (nlohmann::json& friendRoute : friendRoutes(state_->options.friends, state_->options.picturePath)) {
        state_->routes.push_back(std::move(friendRoute));
    }
    HttpTestServerOptions tls;
    tls.certificate = &certificate;
    // The handler runs on the server's worker threads and reads the routes, so they are complete
    // before the server is made.
    server_ = std::make_unique<HttpTestServer>([this](const HttpTestRequest& request) { return answer(request); }, tls);
    state_->socketAnswers = nlohmann::json::parse(state_->options.socketAnswers);
    socket_ = std::make_unique<WebSocketTestServer>(certificate);
    WebSocketTestScript script;
    script.greeting = state_->options.greeting;
    // The pushes join the end of the greeting in their given order.
    script.greeting.insert(script.greeting.end(), state_->options.pushes.begin(), state_->options.pushes.end());
    script.accept = [this](const std::string& resource) { return acceptSocket(resource); };
    script.answer = [this](const std::string& message) { return answerSocket(message); };
    socket_->setScript("/", std::move(script));
}

LiveServiceServer::~LiveServiceServer()
{
    // The servers' callbacks use `state_` through `this`. HttpTestServer's destructor joins its
    // workers, so no call of answer() is left running when the members are destroyed.
    socket_.reset();
    server_.reset();
}

int LiveServiceServer::socketPort() const
{
    return socket_->port();
}

std::string LiveServiceServer::socketHost() const
{
    return "127.0.0.1:" + std::to_string(socketPort());
}

// The caller must hold the mutex. `onLog` runs under it too, so a callback that calls log(),
// socketRequests() or storedFile() on this object would lock up.
void LiveServiceServer::addLog(std::string line)
{
    state_->log.push_back(std::move(line));
    if (state_->options.onLog) state_->options.onLog(state_->log.back());
}

bool LiveServiceServer::acceptSocket(const std::string& resource)
{
    std::lock_guard lock(state_->mutex);
    const std::string token = queryValue(resource, "token");
    // Logged before the decision, so refused connections show up as well.
    addLog("token " + token);
    const std::string& expected = state_->options.socketToken;
    // Both "token" and "verify" must be present and not empty. An empty expected token accepts any
    // token that is not empty.
    return !token.empty() && !queryValue(resource, "verify").empty() && (expected.empty() || token == expected);
}

std::vector<std::string> LiveServiceServer::answerSocket(const std::string& message)
{
    std::lock_guard lock(state_->mutex);
    // Parsing without exceptions yields a discarded value for bad JSON, which is no object. Such
    // messages get no answer and are neither logged nor recorded.
    const nlohmann::json request = nlohmann::json::parse(message, nullptr, false);
    if (!request.is_object() || !request.contains("method") || !request["method"].is_string()) return {};
    const std::string method = request["method"];
    addLog("method " + method);
    state_->socketRequests.push_back(message);
    // The request's id is echoed with its type kept; a request without one gets an empty string.
    nlohmann::json answer = {{"jsonrpc", "2.0"}, {"id", request.contains("id") ? request["id"] : ""}};
    const std::string& environment = state_->options.environment;
    if (state_->socketAnswers.contains(method)) {
        const nlohmann::json& scripted = state_->socketAnswers[method];
        std::vector<std::string> answers;
        // A single scripted object counts as a list of one, while a list sends several answers to
        // one message. Null entries are skipped, so null or an empty list means silence.
        for (const nlohmann::json& members : scripted.is_array() ? scripted : nlohmann::json::array({scripted})) {
            if (members.is_null()) continue;
            nlohmann::json one = answer;
            // Scripted members overwrite the prepared ones, so a script can even replace "id".
            one.update(members);
            answers.push_back(one.dump());
        }
        return answers;
    }
    if (method == "CREATE_ROOM") {
        answer["result"] = {{"roomId", "r1"}};
    } else if (method == "GET_ALL_ROOM_LIST" || method == "GET_ROOM_LIST") {
        // The two rooms differ in environment: with "dev" configured they carry "dev" and
        // "dev-other".
        answer["result"] = {{"rooms", {roomObject("r1", environment), roomObject("x1", environment + "-other")}}};
    } else if (method == "GET_ENTER_ROOM") {
        answer["result"] = {{"room", roomObject("r1", environment)}};
    } else if (method == "CREATE_GROUP" || method == "BAND_GROUP") {
        answer["result"] = {{"groupDetail", groupObject()}};
    } else if (method == "GET_GROUP_DETAIL") {
        answer["result"] = groupObject();
    } else {
        // Methods not named above, including unknown ones, get a plain success.
        answer["result"] = {{"isSuccess", true}};
    }
    return {answer.dump()};
}

int LiveServiceServer::port() const
{
    return server_->port();
}

std::string LiveServiceServer::host() const
{
    return "127.0.0.1:" + std::to_string(port());
}

std::vector<std::string> LiveServiceServer::log() const
{
    std::lock_guard lock(state_->mutex);
    return state_->log;
}

std::vector<std::string> LiveServiceServer::socketRequests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->socketRequests;
}

std::optional<std::string> LiveServiceServer::storedFile() const
{
    std::lock_guard lock(state_->mutex);
    return state_->file;
}

HttpTestResponse LiveServiceServer::answer(const HttpTestRequest& request)
{
    // Held until the log line is written; route() and addLog() rely on it and do not lock for
    // themselves.
    std::lock_guard lock(state_->mutex);
    const std::string path = request.target.substr(0, request.target.find('?'));
    const bool bearerHeld = request.header("Authorization") == "Bearer " + state_->accessToken;
    HttpTestResponse response;
    // Tried first, so a script can replace a built-in answer, for example to make the sign-in
    // fail.
    if (std::optional<HttpTestResponse> scripted = route(request, path)) {
        response = std::move(*scripted);
    } else if (path == "/oauth/api/authorization" && request.method == "POST") {
        const std::string expected = state_->options.mailAddress + ":" + state_->options.password;
        const std::string basic = request.header("Authorization");
        // The first test asks whether the header starts with "Basic ", whose 6 characters are then
        // skipped before decoding.
        if (basic.rfind("Basic ", 0) != 0 || decodeBase64(basic.substr(6)) != expected) {
            response = jsonAnswer(401, {{"error", "invalid_client"}});
        } else {
            std::string state = formValue(request.body, "state");
            // "abc" comes back as "abcx", which a client comparing it with the state it sent can
            // detect.
            if (state_->options.badState) state += "x";
            response = jsonAnswer(200, {{"state", state},
                                        {"access_token", state_->accessToken},
                                        {"refresh_token", kRefreshToken},
                                        {"user_id", {{"uuid", kUuid}, {"kuid", kKuid}, {"purchaseId", ""}}}});
        }
    } else if (path == "/oauth/token" && request.method == "POST") {
        // A refresh hands out the same two tokens again, so an access token obtained earlier stays
        // valid.
        response = formValue(request.body, "refresh_token") == kRefreshToken
                       ? jsonAnswer(200, {{"access_token", state_->accessToken}, {"refresh_token", kRefreshToken}})
                       : jsonAnswer(400, {{"error", "invalid_grant"}});
    } else if (path.rfind(kUploadPath, 0) == 0 && request.method == "POST") {
        if (!bearerHeld) {
            response = invalidToken();
        } else {
            const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
            if (body.is_object() && body.contains("file_contents") && body["file_contents"].is_string()) {
                // One file is kept, whatever follows the upload prefix in the path; a later upload
                // replaces it.
                state_->file = body["file_contents"].get<std::string>();
                response = jsonAnswer(200, {{"result", "ok"}});
            } else {
                response = jsonAnswer(400, {{"error", "bad_request"}});
            }
        }
    } else if (path.rfind(kDownloadPath, 0) == 0 && request.method == "GET") {
        if (!bearerHeld) {
            response = invalidToken();
        } else if (!state_->file) {
            response = jsonAnswer(404, {{"error", "not_found"}});
        } else {
            // The stored text becomes a JSON string, so the body arrives quoted and escaped.
            response = jsonAnswer(200, *state_->file);
        }
    } else {
        response = jsonAnswer(404, {{"error", "no_route"}});
    }
    // Written once the response is settled, so the line shows the final status. The path is logged
    // without its query.
    addLog(request.method + " " + path + " " + std::to_string(response.status) + " " + authScheme(request) + " " +
           request.body);
    return response;
}

std::optional<HttpTestResponse> LiveServiceServer::route(const HttpTestRequest& request, const std::string& path)
{
    // The first matching entry wins; nullopt sends the request on to the built-in answers.
    nlohmann::json& routes = state_->routes;
    for (auto entry = routes.begin(); entry != routes.end(); ++entry) {
        if (entry->value("method", "GET") != request.method) continue;
        const std::string prefix = entry->value("pathPrefix", "");
        // A non-empty "pathPrefix" decides alone and "path" is then ignored; otherwise the path
        // must match exactly.
        if (prefix.empty() ? entry->value("path", "") != path : path.rfind(prefix, 0) != 0) continue;
        HttpTestResponse response;
        response.status = entry->value("status", 200);
        response.reason = response.status == 200 ? "OK" : "Error";
        response.body = entry->value("body", "");
        // Replaces one mark of 8 characters per round until none is left. A "bodyFile" is read
        // afterwards, so this mark stays as it is in file contents.
        for (std::size_t at; (at = response.body.find("{{host}}")) != std::string::npos;) {
            response.body.replace(at, 8, host());
        }
        if (entry->contains("bodyFile")) {
            std::ifstream in(entry->value("bodyFile", ""), std::ios::binary);
            response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Pads with spaces up to "bodyBytes" and does not shorten: "{}" with 10 gets 8 spaces.
        // JSON allows such trailing blanks, so the body still parses.
        response.body.resize(std::max(response.body.size(), entry->value("bodyBytes", std::size_t(0))), ' ');
        // A scripted sign-in answer may echo the state it was sent.
        for (std::size_t at; (at = response.body.find("{{state}}")) != std::string::npos;) {
            response.body.replace(at, 9, formValue(request.body, "state"));
        }
        response.stall = std::chrono::milliseconds(entry->value("stallMs", 0));
        const nlohmann::json headers = entry->value("headers", nlohmann::json::object());
        for (const auto& [name, value] : headers.items()) {
            response.headers.emplace_back(name, value.get<std::string>());
        }
        // Erased last, because the fields above are read through `entry`, which this invalidates;
        // returning at once keeps the loop from using it. The next such request falls to a later
        // match or the built-in answers.
        if (entry->value("once", false)) routes.erase(entry);
        return response;
    }
    return std::nullopt;
}

} // namespace dravel::test
