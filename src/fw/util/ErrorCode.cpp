#include "dravel/fw/util/ErrorCode.h"

#include <cerrno>

namespace dravel::fw::util::ErrorCode {

namespace {

struct ErrnoCode {
    int error;
    int32_t code;
};

// POSIX reports socket and file failures through the same errno, so each
// errno takes the code of the failure it names. File errors (not found,
// access denied, exists...) have no code of their own and fall to kUnknown.
// EINVAL is the socket layer's "invalid argument"; EPIPE is what a send on a
// shut-down socket reports here.
constexpr ErrnoCode kErrnoCodes[] = {
    {EBADF, -11421},           {ENOMEM, -11410},        {ECANCELED, -11409},    {EINTR, -11033},
    {EFAULT, -11026},          {EINVAL, -11034},        {EMFILE, -11053},       {EWOULDBLOCK, -11003},
    {EINPROGRESS, -11032},     {EALREADY, -11004},      {ENOTSOCK, -11084},     {EDESTADDRREQ, -11022},
    {EMSGSIZE, -11055},        {EPROTOTYPE, -11096},    {ENOPROTOOPT, -11075},  {EPROTONOSUPPORT, -11095},
    {ESOCKTNOSUPPORT, -11105}, {EOPNOTSUPP, -11089},    {EPFNOSUPPORT, -11092}, {EAFNOSUPPORT, -11002},
    {EADDRINUSE, -11000},      {EADDRNOTAVAIL, -11001}, {ENETDOWN, -11058},     {ENETUNREACH, -11060},
    {ENETRESET, -11059},       {ECONNABORTED, -11017},  {ECONNRESET, -11019},   {ENOBUFS, -11062},
    {EISCONN, -11036},         {ENOTCONN, -11081},      {ESHUTDOWN, -11103},    {EPIPE, -11103},
    {ETIMEDOUT, -11110},       {ECONNREFUSED, -11018},  {EHOSTDOWN, -11028},    {EHOSTUNREACH, -11029},
};

} // namespace

int32_t fromErrno(int error)
{
    for (const ErrnoCode& entry : kErrnoCodes) {
        if (entry.error == error) {
            return entry.code;
        }
    }
    return kUnknown;
}

int32_t fromLastError()
{
    return fromErrno(errno);
}

int32_t normalizeServerError(int32_t code)
{
    return code >= kServerFirst && code <= kServerLast ? code : kServerGeneric;
}

} // namespace dravel::fw::util::ErrorCode
