/*
 * Drives sendNamedValues and sendUserTexts through the shared client and checks both the call
 * protocol and the bytes handed over. A first call only queues the request and answers 0;
 * repeating the call runs the exchange and returns its result, where 0 means still pending and any
 * other value ends the request and frees the client. A recording exchange takes the server's
 * place, keeping the command and payload and answering from a list the test prepares.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace {

using purchase::Client;

// What the exchange last received, and how often it ran. The command starts at -1, so a test can
// tell that nothing has arrived yet.
struct Exchanged {
    int command = -1;
    std::vector<std::uint8_t> payload;
    int calls = 0;
};

// The entry functions drive the library's one client; each test starts it
// with a recording exchange and leaves it stopped and idle.
class ClientRequest : public ::testing::Test {
protected:
    ClientRequest()
    {
        client_.setStarted(true);
        client_.setRequestExchange([this](int command, std::span<const std::uint8_t> payload) {
            exchanged_.command = command;
            // The span only refers to the caller's bytes, so they are copied for inspection after
            // the call returns.
            exchanged_.payload.assign(payload.begin(), payload.end());
            ++exchanged_.calls;
            // Call n takes entry n - 1 of the prepared results. An exchange the test did not plan
            // for makes at() throw instead of reading past the end.
            return results_.at(exchanged_.calls - 1);
        });
    }
    ~ClientRequest() override
    {
        client_.abandonRequest();
        // The client outlives the test, and this callback holds a pointer to the fixture, so it
        // must be removed before the fixture is gone.
        client_.setRequestExchange({});
        client_.setLogSink({});
        client_.setStarted(false);
    }

    Client& client_ = Client::instance();
    Exchanged exchanged_;
    std::vector<int> results_{1};
};

// Starts from a zeroed record, so a short name is padded with zeros. A name that fills the field
// has no terminator, and a longer one is cut.
purchase::NamedValue named(const char* name, std::int32_t value)
{
    purchase::NamedValue record{};
    std::memcpy(record.name, name, std::min(std::strlen(name), sizeof(record.name)));
    record.value = value;
    return record;
}

// Each record takes 12 bytes: 8 for the name, then the value with its high byte first. The second
// record thus starts at 12, and its -2 is stored as FF FF FF FE. Room for 24 records makes 288
// bytes, which is where the count of 2 follows.
TEST_F(ClientRequest, NamedValuesQueueThenReportTheResult)
{
    const purchase::NamedValue values[] = {named("score", 0x01020304), named("eightchr", -2)};
    EXPECT_EQ(purchase::sendNamedValues(values), 0);
    EXPECT_EQ(exchanged_.calls, 0) << "the first call only queues";
    EXPECT_EQ(purchase::sendNamedValues(values), 1);
    // The result freed the client: the next call queues afresh.
    EXPECT_EQ(purchase::sendNamedValues(values), 0);

    ASSERT_EQ(exchanged_.command, 54);
    const std::vector<std::uint8_t>& p = exchanged_.payload;
    ASSERT_EQ(p.size(), 320u);
    // The explicit length of 8 keeps the padding zeros in the expected string; without it the
    // string would end after "score".
    EXPECT_EQ(std::string(p.begin(), p.begin() + 8), std::string("score\0\0\0", 8));
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 8, p.begin() + 12), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::string(p.begin() + 12, p.begin() + 20), "eightchr");
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 20, p.begin() + 24),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 288, p.begin() + 292), (std::vector<std::uint8_t>{0, 0, 0, 2}));
}

TEST_F(ClientRequest, PendingWhileTheExchangeRunsThenFailure)
{
    // Four calls use three results: the first call queues without an exchange, the next two
    // receive 0 and stay pending, and the fourth receives the failure.
    results_ = {0, 0, -12005};
    EXPECT_EQ(purchase::sendUserTexts("name", "JPN", "id"), 0);
    EXPECT_EQ(purchase::sendUserTexts("name", "JPN", "id"), 0);
    EXPECT_EQ(purchase::sendUserTexts("name", "JPN", "id"), 0);
    EXPECT_EQ(purchase::sendUserTexts("name", "JPN", "id"), -12005);
    EXPECT_EQ(exchanged_.calls, 3);
}

TEST_F(ClientRequest, UserTextsAreKeptToTheirFields)
{
    const std::string longText(40, 'n');
    EXPECT_EQ(purchase::sendUserTexts(longText.c_str(), "ABCDE", longText.c_str()), 0);
    EXPECT_EQ(purchase::sendUserTexts(longText.c_str(), "ABCDE", longText.c_str()), 1);

    ASSERT_EQ(exchanged_.command, 90);
    const std::vector<std::uint8_t>& p = exchanged_.payload;
    ASSERT_EQ(p.size(), 584u);
    // Reading the fields as C strings also checks their terminators: 31 characters end at offset
    // 31, just before the next field at 32, and "ABCDE" is cut to three characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[0])), std::string(31, 'n'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[32])), "ABC");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[40])), std::string(31, 'n'));
}

TEST_F(ClientRequest, RefusedWhileNotStartedOrBusy)
{
    const purchase::NamedValue one[] = {named("a", 1)};
    client_.setStarted(false);
    EXPECT_EQ(purchase::sendNamedValues(one), Client::kErrorNotStarted);
    EXPECT_EQ(purchase::sendUserTexts("a", "b", "c"), Client::kErrorNotStarted);

    client_.setStarted(true);
    EXPECT_EQ(purchase::sendNamedValues(one), 0);
    // The refused request must not displace the queued one, which still gets its own result on the
    // next line.
    EXPECT_EQ(purchase::sendUserTexts("a", "b", "c"), Client::kErrorBusy);
    EXPECT_EQ(purchase::sendNamedValues(one), 1);
    EXPECT_EQ(exchanged_.calls, 1);

    // An abandoned request frees the client without reaching the server.
    EXPECT_EQ(purchase::sendNamedValues(one), 0);
    client_.abandonRequest();
    // The answer 0 means that this request was queued, so the client is free again. It is never
    // run; the fixture's destructor abandons it.
    EXPECT_EQ(purchase::sendUserTexts("a", "b", "c"), 0);
    EXPECT_EQ(exchanged_.calls, 1);
}

TEST_F(ClientRequest, MoreThan24ValuesNeverReachTheClient)
{
    std::vector<purchase::NamedValue> values(25, named("v", 1));
    EXPECT_EQ(purchase::sendNamedValues(values), purchase::kErrorTooManyValues);
    // Had the first call queued anything, this one would run the exchange; the repeated error and
    // the count of 0 show that it did not.
    EXPECT_EQ(purchase::sendNamedValues(values), purchase::kErrorTooManyValues);
    EXPECT_EQ(exchanged_.calls, 0);

    values.resize(24);
    EXPECT_EQ(purchase::sendNamedValues(values), 0);
    EXPECT_EQ(purchase::sendNamedValues(values), 1);
}

TEST_F(ClientRequest, WithoutASessionTheRequestFailsAndSaysSo)
{
    client_.setRequestExchange({});
    std::vector<std::string> lines;
    client_.setLogSink([&](const char* text) { lines.emplace_back(text); });

    EXPECT_EQ(purchase::sendUserTexts("a", "b", "c"), 0);
    // Queuing works without an exchange, so the failure appears only on the second call, with a
    // single log line naming command 90.
    EXPECT_EQ(purchase::sendUserTexts("a", "b", "c"), Client::kErrorNoExchange);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("request 90"), std::string::npos);
}

} // namespace
