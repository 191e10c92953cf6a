#pragma once
// The face through which the server-client library hands a remote call the
// server made to the application.
#include <cstddef>
#include <cstdint>

namespace purchase {

class RpcInterface {
public:
    // `command` names the call; its arguments are `size` bytes at `arguments`.
    virtual void onRemoteCall(std::int32_t command, const void* arguments, std::size_t size) = 0;

protected:
    ~RpcInterface() = default;
};

} // namespace purchase
