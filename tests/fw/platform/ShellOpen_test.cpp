/*
 * Checks which texts pass as openable URLs, using one table of accepted forms and one of refused
 * forms, and that opening a refused one reports an error code.
 */
#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/util/ErrorCode.h"

#include <gtest/gtest.h>

#include <string>

using dravel::fw::platform::isOpenableUrl;

TEST(ShellOpen, OnlyWellFormedHttpsUrlsAreOpenable)
{
    // Scheme and host may be in capitals, and a port, a bracketed IPv6 address or a query straight
    // after the host is fine.
    const char* accepted[] = {
        "https://example.com",
        "https://example.com/",
        "HTTPS://Example.COM/path/to/page.html",
        "https://sub.example.co.jp:8443/a?b=c&d=e#frag",
        "https://example.com?q=1",
        "https://[2001:db8::1]:443/x",
        "https://127.0.0.1/",
    };
    for (const char* url : accepted) {
        EXPECT_TRUE(isOpenableUrl(url)) << url;
    }

    // The explicit length, 20 characters plus the NUL and "evil", keeps the tail; without it the
    // string would end at the NUL and equal an accepted URL.
    const std::string withNul("https://example.com/\0evil", 25);
    const char* refused[] = {
        "",
        "http://example.com/",
        "file:///etc/passwd",
        "/usr/bin/xterm",
        "xterm",
        "-e https://example.com",
        " https://example.com",
        "https:example.com",
        "https://",
        "https:///path",
        "https://user@example.com/",
        "https://exa mple.com/",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "https://-option.example/",
        "https://example.com:99999/",
        "https://example.com:/",
        "https://[]/",
        "https://[::1",
        "https://example.com/\xe3\x81\x82",
        "javascript:alert(1)",
    };
    for (const char* url : refused) {
        EXPECT_FALSE(isOpenableUrl(url)) << url;
    }
    // Checked apart from the table, whose plain char pointers would lose everything after the NUL.
    EXPECT_FALSE(isOpenableUrl(withNul));
}

TEST(ShellOpen, RefusedUrlsAreNeverHandedOn)
{
    EXPECT_EQ(dravel::fw::platform::openUrl("file:///etc/passwd"), dravel::fw::util::ErrorCode::kUnknown);
}
