#pragma once
// The fixed text every request id mixes in (32 upper-case hexadecimal digits).
namespace dravel::fw::kuv {

extern const char kRequestIdSalt[33];

} // namespace dravel::fw::kuv
