/*
 * Checks how a long thread name is cut for the system, first through a table over the cutting
 * function alone, then on a live thread whose system name and full name are both read back.
 */
#include "dravel/fw/platform/ThreadName.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <thread>

using dravel::fw::platform::systemThreadName;

TEST(ThreadName, SystemNameIsCutWithoutSplittingACharacter)
{
    struct Case {
        const char* full;
        const char* system;
    };
    const Case cases[] = {
        {"loader", "loader"},
        {"dravel.db.thumb", "dravel.db.thumb"},
        {"dravel.websocket.exec", "dravel.websocke"},
        // Five three-byte characters are 15 bytes; a sixth does not fit.
        {"\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82",
         "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82"},
        {"abcdefghijklm\xe3\x81\x82", "abcdefghijklm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemThreadName(c.full), c.system) << c.full;
    }
}

TEST(ThreadName, NamesTheCallingThreadAndKeepsTheFullName)
{
    std::string systemName;
    std::string fullName;
    // A thread of its own keeps the test runner's name unchanged, and join() orders the writes to
    // both strings before the checks below read them.
    std::thread([&] {
        dravel::fw::platform::setThreadName("dravel.websocket.exec");
        // Linux allows 16 bytes for a thread name including the terminator, which is why 15 bytes
        // of text survive.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        systemName = name;
        fullName = dravel::fw::platform::currentThreadName();
    }).join();
    EXPECT_EQ(systemName, "dravel.websocke");
    EXPECT_EQ(fullName, "dravel.websocket.exec");
}
