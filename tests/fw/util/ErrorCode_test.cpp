/*
 * Checks how errno values become framework codes, both from a table and from real failures, and
 * how server results are limited to their own range. The real failures are a missing file and a
 * refused loopback connection.
 */
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"

#include "TempDir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace ErrorCode = dravel::fw::util::ErrorCode;

TEST(ErrorCode, MapsErrnoOntoFrameworkCodes)
{
    struct Case {
        int error;
        int32_t code;
    };
    // An errno without an entry of its own, 0 included, falls back to -11200.
    const Case cases[] = {
        {EBADF, -11421},
        {ENOMEM, -11410},
        {EINVAL, -11034},
        {EAGAIN, -11003},
        {EINPROGRESS, -11032},
        {EADDRINUSE, -11000},
        {ECONNREFUSED, -11018},
        {ECONNRESET, -11019},
        {ETIMEDOUT, -11110},
        {EPIPE, -11103},
        {EHOSTUNREACH, -11029},
        {ENOTCONN, -11081},
        // File errors have no code of their own.
        {ENOENT, -11200},
        {EACCES, -11200},
        {EEXIST, -11200},
        {0, -11200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorCode::fromErrno(c.error), c.code) << "errno " << c.error;
    }
}

TEST(ErrorCode, FromLastErrorReadsTheFailureJustSeen)
{
    dravel::test::TempDir dir;
    EXPECT_EQ(dravel::fw::util::FileControl::open(dir.file("missing"), 0x01, 0600), -11200);

    // A loopback port that was bound and released has no listener.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the system picks a free one, and getsockname then writes it
    // into address for the connect below.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);

    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    ASSERT_NE(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // This reads the errno left by connect, so no other system call may come between the two.
    EXPECT_EQ(ErrorCode::fromLastError(), -11018);
    ::close(client);
}

TEST(ErrorCode, NormalizeServerErrorKeepsOnlyTheServerRange)
{
    struct Case {
        int32_t result;
        int32_t expected;
    };
    // Values from -12023 to -12001 pass unchanged. The neighbours -12024 and -12000, like success
    // and positive results, become -12002.
    const Case cases[] = {
        {-12023, -12023}, {-12001, -12001}, {-12010, -12010}, {-12024, -12002},
        {-12000, -12002}, {-11200, -12002}, {0, -12002},      {5, -12002},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorCode::normalizeServerError(c.result), c.expected) << c.result;
    }
}
