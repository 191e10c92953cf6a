#pragma once
// The pieces of a JSON-RPC request: its named parameters and the request
// kept until its answer arrives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dravel::fw::json {
class NlohmannJsonHelper;
}

namespace dravel::fw::kuv {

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

} // namespace dravel::fw::kuv
