// The patch environment answer built from a conductor's values: the section
// lookups, the download and review addresses, the maintenance message, the
// hardware rating and the answer's size limit.
#include "dravel/fw/util/ConductorBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dravel::conductor {
namespace {

// Values by section and key, several allowed; a fixed maintenance message.
class TableConductor final : public ConductorBase {
public:
    // Every vector stored here needs at least one value, because getValue takes front() without
    // checking for an empty one.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> values;
    std::string message;
    std::int64_t messageTime = 0;

    const char* getValue(const char* section, const char* key) override
    {
        // An unknown section or key reads as an empty text. Each returned pointer stays good for
        // the conductor's lifetime, since a deque never moves its elements when it grows at the
        // end; a vector would move short strings and leave earlier pointers dangling.
        const auto found = values.find({section, key});
        return texts_.emplace_back(found != values.end() ? found->second.front() : "").c_str();
    }
    std::int32_t findValue(const char* section, const char* key, const char** out, std::int32_t capacity) override
    {
        const auto found = values.find({section, key});
        if (found == values.end()) {
            return 0;
        }
        // Values past the capacity are dropped and the count covers only those written. The
        // pointers lead into the map itself, so they last only until that entry is replaced.
        std::int32_t count = 0;
        for (const std::string& value : found->second) {
            if (count < capacity) {
                out[count++] = value.c_str();
            }
        }
        return count;
    }
    void getOverrideText(std::int64_t, std::int64_t& time, char* text, std::int32_t capacity,
                         const OverrideRequest& request) override
    {
        lastRequest = request;
        std::snprintf(text, static_cast<std::size_t>(capacity), "%s", message.c_str());
        // Without a message the caller's time stays as it was, so the zero stamps expected below
        // come from the caller and not from this double.
        if (!message.empty()) {
            time = messageTime;
        }
    }

    OverrideRequest lastRequest;

private:
    std::deque<std::string> texts_;
};

// Fields are parted by "::" and counted from 1: field 5 is the version 1.0, 8 and 9 are linux and
// box, 10 is empty and 11 is k.
constexpr const char* kQuery = "a::rel::win::7::1.0::ja::32400::linux::box::::k::";

// The answer's lines, "tm" left out (it is the clock).
std::map<std::string, std::string> answerOf(TableConductor& conductor, const char* query = kQuery)
{
    char output[ConductorBase::kAnswerBytes];
    // EXPECT rather than ASSERT, because ASSERT can only leave a function that returns void. After
    // a failure the parsing goes on with whatever the buffer holds.
    EXPECT_EQ(conductor.makePatchEnv(query, std::strlen(query), output), 0);
    std::map<std::string, std::string> lines;
    std::string section;
    const std::string text(output);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // A line such as "pt {" opens a section, and its name prefixes the keys that follow, as in
        // "pt/ht". A closing brace has no colon and is passed over.
        if (line.size() > 2 && line.substr(line.size() - 2) == " {") {
            section = line.substr(0, line.size() - 2);
        } else if (const auto colon = line.find(':'); colon != std::string::npos) {
            lines[section + "/" + line.substr(0, colon)] = line.substr(colon + 1);
        }
    }
    return lines;
}

TEST(ConductorBase, AnswerTakesTheFivePartSectionFirst)
{
    TableConductor conductor;
    // The long section name is built from query fields 1, 2, 3 and 5 with jp in second place. Its
    // host beats the one in a_jp_rel, while the port, missing here, is still found in the shorter
    // section.
    conductor.values[{"a_jp_rel_win_1.0", "patch_host"}] = {"h5"};
    conductor.values[{"a_jp_rel", "patch_host"}] = {"h3"};
    conductor.values[{"a_jp_rel", "patch_port"}] = {"443"};
    conductor.values[{"a_jp_rel", "special_attr"}] = {"12"};
    conductor.values[{"a_jp_rel", "web_host"}] = {"w"};
    conductor.values[{"a_jp_rel", "review_url_linux"}] = {"https://r/"};
    const auto answer = answerOf(conductor);
    EXPECT_EQ(answer.at("pt/pe"), "rel") << "patch_env falls back to field 2";
    EXPECT_EQ(answer.at("pt/ht"), "h5");
    EXPECT_EQ(answer.at("pt/po"), "443");
    EXPECT_EQ(answer.at("pt/hs"), "");
    EXPECT_EQ(answer.at("pt/dl"), "");
    EXPECT_EQ(answer.at("pt/rv"), "https://r/");
    EXPECT_EQ(answer.at("pt/sp"), "12");
    EXPECT_EQ(answer.at("pt/mt"), "0000000000000000");
    EXPECT_EQ(answer.at("wb/ht"), "w");
    EXPECT_EQ(answer.at("gm/hw"), "0|0");
    // The maintenance check hears fields 1, 10, 11, 2, 3, 6 and 7.
    EXPECT_EQ(conductor.lastRequest.applicationId, "a");
    // Field 10 of the query is empty and jp stands in for it, as it does in the section names.
    EXPECT_EQ(conductor.lastRequest.code, "jp");
    EXPECT_EQ(conductor.lastRequest.callerKey, "k");
    EXPECT_EQ(conductor.lastRequest.language, "ja");
    EXPECT_EQ(conductor.lastRequest.timeZone, "32400");

    // Of several values each answer takes one of them.
    conductor.values[{"a_jp_rel", "patch_port"}] = {"1", "2", "3"};
    // The picks may all be alike, so the test checks only that each is one of the three values and
    // cannot fail by chance.
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        seen.insert(answerOf(conductor).at("pt/po"));
    }
    for (const std::string& port : seen) {
        EXPECT_TRUE(port == "1" || port == "2" || port == "3") << port;
    }
}

TEST(ConductorBase, DownloadAndReviewAddresses)
{
    struct Case {
        const char* minimum;
        const char* maximum;
        const char* message;
        const char* query;
        const char* download;
        const char* review;
    };
    // Field 8 is empty here, so the address suffix comes from field 3, win.
    const char* noSystem = "a::rel::win::7::1.0::ja::32400::::box::::k::";
    // The query's version is 1.0. Both bounds are inclusive, so 1.0 to 1.0 still gets the review
    // address; a minimum of 1.1 or a maximum of 0.9.9 puts it out of range and gives the download
    // address instead. A maintenance message empties both.
    for (const Case& c : {
             Case{"", "", "", kQuery, "", "https://r/linux"},
             Case{"1.0", "1.0", "", kQuery, "", "https://r/linux"},
             Case{"1.1", "", "", kQuery, "https://d/linux", ""},
             Case{"", "0.9.9", "", kQuery, "https://d/linux", ""},
             Case{"1.1", "", "", noSystem, "https://d/win", ""},
             Case{"1.1", "", "down", kQuery, "", ""},
         }) {
        TableConductor conductor;
        conductor.values[{"a_jp_rel", "min_appver"}] = {c.minimum};
        conductor.values[{"a_jp_rel", "max_appver"}] = {c.maximum};
        // Both suffixes are filled in, so a wrong choice shows up as the other system's address.
        for (const char* suffix : {"linux", "win"}) {
            conductor.values[{"a_jp_rel", std::string("dl_url_") + suffix}] = {std::string("https://d/") + suffix};
            conductor.values[{"a_jp_rel", std::string("review_url_") + suffix}] = {std::string("https://r/") + suffix};
        }
        conductor.message = c.message;
        // Eight different bytes make a swapped order or a lost leading zero visible in the sixteen
        // hex digits.
        conductor.messageTime = 0x0102030405060708;
        const auto answer = answerOf(conductor, c.query);
        const std::string name = std::string(c.minimum) + "/" + c.maximum + "/" + c.message;
        EXPECT_EQ(answer.at("pt/dl"), c.download) << name;
        EXPECT_EQ(answer.at("pt/rv"), c.review) << name;
        EXPECT_EQ(answer.at("gm/pm"), c.message) << name;
        EXPECT_EQ(answer.at("pt/mt"), *c.message != '\0' ? "0102030405060708" : "0000000000000000") << name;
    }
}

TEST(ConductorBase, HardwareDatabase)
{
    struct Case {
        std::vector<std::string> entries;
        const char* rating;
    };
    // An entry is name, factor and a second number; the rating is the factor times 4096, so 0.5
    // gives 2048, held at 2147483647 for 1e30. The first entry matching fields 8 and 9 wins, hence
    // 1024|7. Entries lacking a part are skipped without ending the load.
    for (const Case& c : {
             Case{{}, "0|0"},
             Case{{"linux:box::0.5::3"}, "2048|3"},
             Case{{"other::1::1", "linux:box::0.25::7", "linux:box::0.5::3"}, "1024|7"},
             Case{{"linux:box::0.5"}, "0|0"},
             Case{{"bad", "linux:box::2::1"}, "8192|1"},
             Case{{"linux:box::1e30::1"}, "2147483647|1"},
         }) {
        TableConductor conductor;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            char key[16];
            std::snprintf(key, sizeof(key), "hw_%08zu", i);
            conductor.values[{"hwdb", key}] = {c.entries[i]};
        }
        // The entries must be in place before this call, which reads them by their numbered keys.
        conductor.loadHardwareDatabase();
        EXPECT_EQ(answerOf(conductor).at("gm/hw"), c.rating) << c.entries.size();
    }
    // Numbering starts at 0 and stops at the first gap.
    TableConductor gap;
    gap.values[{"hwdb", "hw_00000001"}] = {"linux:box::0.5::3"};
    gap.loadHardwareDatabase();
    EXPECT_EQ(gap.findHardware("linux:box"), nullptr);
}

TEST(ConductorBase, AnswerOfFourThousandCharactersIsRefused)
{
    TableConductor conductor;
    char output[ConductorBase::kAnswerBytes];
    conductor.values[{"a_jp_rel", "web_host"}] = {""};
    ASSERT_EQ(conductor.makePatchEnv(kQuery, std::strlen(kQuery), output), 0);
    // With an empty web_host this is the length of all the rest, so each added w lengthens the
    // answer by exactly one. That holds only while the clock line keeps its width between calls.
    const std::size_t base = std::strlen(output);
    // 4095 characters fit with their terminator; 4096 do not.
    conductor.values[{"a_jp_rel", "web_host"}] = {std::string(4095 - base, 'w')};
    EXPECT_EQ(conductor.makePatchEnv(kQuery, std::strlen(kQuery), output), 0);
    EXPECT_EQ(std::strlen(output), 4095u);
    conductor.values[{"a_jp_rel", "web_host"}] = {std::string(4096 - base, 'w')};
    EXPECT_EQ(conductor.makePatchEnv(kQuery, std::strlen(kQuery), output), ConductorBase::kErrorTooLong);
    // The buffer still held the 4095-character answer, so checking every byte shows that a refusal
    // wipes all of it and not just the first character.
    EXPECT_TRUE(std::all_of(output, output + sizeof(output), [](char c) { return c == 0; }));
}

} // namespace
} // namespace dravel::conductor
