/*
 * Composes the text of a JSON-RPC request and sets up the record kept for it. The make functions
 * turn values into parameters whose kind tells buildRequestText whether to quote the value or
 * insert it unchanged.
 */
#include "fw/kuv/JsonRpcRequest.h"

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {

JsonRpcParam makeTextParam(const std::string& key, const std::string& text, bool parse)
{
    // The parse only tells the kind; its document is dropped.
    const bool isJson = parse && nlohmann::json::accept(text);
    // With parse set, the text 12 is accepted as JSON and goes out as a number, while hello is not
    // and goes out quoted.
    return {isJson ? 1 : 0, key, text};
}

JsonRpcParam makeIntParam(const std::string& key, std::int32_t value)
{
    return {1, key, std::to_string(value)};
}

JsonRpcParam makeBoolParam(const std::string& key, bool value)
{
    return {1, key, value ? "true" : "false"};
}

JsonRpcParam makeJsonParam(const std::string& key, const nlohmann::json* value)
{
    // The replace handler puts a replacement character in place of invalid UTF-8, where the
    // default handler would throw.
    return {1, key, value != nullptr ? value->dump(2, ' ', false, nlohmann::json::error_handler_t::replace) : ""};
}

std::string buildRequestText(const std::string& method, const std::vector<JsonRpcParam>& params, const std::string& id)
{
    std::string text = "{\n  \"jsonrpc\": \"2.0\",\n  \"method\": " + jsonQuoted(method) + ",\n  \"params\": {\n";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) text += ",";
        // A value of kind 1 is not escaped, so it has to be valid JSON already; the key is quoted
        // in either case.
        text +=
            jsonQuoted(params[i].key) + ": " + (params[i].kind == 0 ? jsonQuoted(params[i].value) : params[i].value);
    }
    text += "  },\n  \"id\": " + jsonQuoted(id) + "\n}\n";
    return text;
}

JsonRpcRequestBase::JsonRpcRequestBase(std::string method, std::string id, const nlohmann::json* request,
                                       bool reloadRooms, TextCallback onDone)
    : method_(std::move(method)),
      id_(std::move(id)),
      onDone_(std::move(onDone)),
      reloadRooms_(reloadRooms),
      request_(request != nullptr ? std::make_unique<nlohmann::json>(*request) : nullptr)
{
}

JsonRpcRequestBase::~JsonRpcRequestBase() = default;

} // namespace dravel::fw::kuv
