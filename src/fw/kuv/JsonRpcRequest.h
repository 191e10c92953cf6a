#pragma once
// The pieces of a JSON-RPC request: its named parameters and the request
// kept until its answer arrives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dravel::fw::json {
class NlohmannJsonHelper;
}

namespace dravel::fw::kuv {

// Codes of the JSON-RPC requests.
inline constexpr int kRpcNoResult = -15006;
inline constexpr int kRpcNoSuchRoom = -15008;
inline constexpr int kRpcNoConnection = -15009;
inline constexpr int kRpcNotSuccessful = -15021;

// kind 0: the value is written as a quoted text; 1: written as it stands.
struct JsonRpcParam {
    std::int32_t kind = 0;
    std::string key;
    std::string value;
};

// With `parse` set, kind 1 when the whole text is JSON; else kind 0.
JsonRpcParam makeTextParam(const std::string& key, const std::string& text, bool parse);
JsonRpcParam makeIntParam(const std::string& key, std::int32_t value);
JsonRpcParam makeBoolParam(const std::string& key, bool value);
// The value written with an indent of 2; an empty text for null.
JsonRpcParam makeJsonParam(const std::string& key, const nlohmann::json* value);

// The request in the service's own layout, line for line. Quoted values,
// the method and the id are written as JSON strings, so a quote, backslash
// or line feed in a chat message cannot end the string or add members;
// texts without such characters come out byte for byte.
std::string buildRequestText(const std::string& method, const std::vector<JsonRpcParam>& params, const std::string& id);

class JsonRpcRequestBase {
public:
    using TextCallback = std::function<void(int, const std::string&)>;
    using ResultCallback = std::function<void(int, const json::NlohmannJsonHelper&)>;

    // Keeps a deep copy of `request` when it is not null.
    JsonRpcRequestBase(std::string method, std::string id, const nlohmann::json* request, bool reloadRooms,
                       TextCallback onDone);
    virtual ~JsonRpcRequestBase();
    JsonRpcRequestBase(const JsonRpcRequestBase&) = delete;
    JsonRpcRequestBase& operator=(const JsonRpcRequestBase&) = delete;

    std::string method_;
    std::string id_;
    TextCallback onDone_;
    ResultCallback onResult_;
    bool reloadRooms_ = false;
    std::unique_ptr<nlohmann::json> request_;
};

// Keeps the record a request concerns alive until the request ends; as a
// member of the derived class it goes before the base's callbacks.
template <typename T>
class JsonRpcRequest final : public JsonRpcRequestBase {
public:
    JsonRpcRequest(std::string method, std::string id, const nlohmann::json* request, bool reloadRooms,
                   TextCallback onDone, std::shared_ptr<T> subject)
        : JsonRpcRequestBase(std::move(method), std::move(id), request, reloadRooms, std::move(onDone)),
          subject_(std::move(subject))
    {
    }

    std::shared_ptr<T> subject_;
};

} // namespace dravel::fw::kuv
