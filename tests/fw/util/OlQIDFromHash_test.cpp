/*
 * Checks that a text's ID comes from its MD5.
 */
#include <gtest/gtest.h>

#include "orlet/OlQID.h"

TEST(OlQID, FromHashUsesTheMd5OfTheText)
{
    struct Case {
        const char* text;
        const char* id;
    };
    // Each byte's hex digits are swapped, 90 01 50 becoming 09 10 05, and 15 are kept.
    const Case cases[] = {
        {"", "4dd1c89df8002b4"},    // d41d8cd98f00b204...
        {"abc", "09100589c32df40"}, // 900150983cd24fb0...
    };
    for (const Case& c : cases) {
        orlet::OlQID id;
        orlet::OlQID::fromHash(id, c.text);
        EXPECT_STREQ(id.c_str(), c.id) << c.text;
    }
}
