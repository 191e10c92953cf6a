// The named operations: each writes its payload at fixed offsets (numbers
// big-endian, texts zero-padded) and reads its answer at fixed offsets inside
// the command's payload, copying texts bounded whether they end in NUL or not.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/MD5.h"
#include "purchase/CipherConstants.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"
#include "Client_local.h"
#include "purchase/IPurchaseApplication.h"
#include "ClientAnswers.h"

namespace purchase {

namespace be = dravel::fw::be;

namespace {

// These are request codes; beginOperation expects the answer under the code plus one, so 54 is
// answered by 55.
constexpr int kNamedValues = 54;
constexpr int kLinkKey = 70;
constexpr int kUnlinkKey = 72;
constexpr int kAccountKey = 74;
constexpr int kListKeys = 76;
constexpr int kStoreToken = 82;
constexpr int kLoadToken = 84;
constexpr int kProfile = 90;
constexpr int kEnvironment = 94;

// Eight bytes of name followed by a four-byte value.
constexpr std::size_t kNamedValueItem = 12;
constexpr std::size_t kTokenMaxLength = 1301;

// At most field - 1 characters of `text`; the rest of the field stays zero.
void putText(std::uint8_t* field, std::size_t fieldSize, const char* text)
{
    // No NUL is copied. The field ends in zero only because beginOperation cleared the whole
    // request, and the field size must be at least 1 or the subtraction wraps around.
    if (text != nullptr) {
        std::memcpy(field, text, strnlen(text, fieldSize - 1));
    }
}

} // namespace

// Like the other operations, this is called again and again until it returns something other than
// 0. The first lambda runs in the call that starts the operation, the second in the call that
// finishes it, so `status` is written through the pointer given to that last call.
int Client::getStoreUrl(int* status)
{
    return runOperation(
        session::kVersionCheck,
        [this](std::uint8_t* payload) {
            // The worker adds the account's extra bytes at payload offset 64 later, so these two
            // texts must stay below it.
            std::lock_guard lock(mutex_);
            putText(payload, kVersionSize, osVersion_);
            putText(payload + 32, kVersionSize, appVersion_);
        },
        [this, status](int result, const std::uint8_t* payload) {
            if (result < 0) {
                return result;
            }
            const session::VersionAnswer answer = session::readVersionAnswer(payload);
            std::string local[4];
            {
                std::lock_guard lock(mutex_);
                std::memcpy(serverVersions_, payload, sizeof serverVersions_);
                // The local versions are copied under the lock, in the order app, base, OS,
                // notice, so that they can be compared after it is released.
                local[0] = appVersion_;
                local[1] = baseVersion_;
                local[2] = osVersion_;
                local[3] = noticeVersion_;
                // The copy below brings no NUL; the zeroed rest of the field ends the text and
                // removes the tail of a longer earlier address.
                std::memset(storeUrl_, 0, sizeof storeUrl_);
                std::memcpy(storeUrl_, answer.storeUrl.data(), answer.storeUrl.size());
            }
            log("get store url <%s>\n", answer.storeUrl.c_str());
            clock_.updateServerTime(answer.serverTime);
            if (status != nullptr) {
                *status = session::versionStatus(local, answer.versions);
            }
            return result;
        });
}

int Client::sendNamedValues(const char* const* names, const int* values, int count)
{
    // runOperation checks the gate too. Doing it here first makes a closed or busy session win
    // over the error for too many values.
    if (const int gate = gateOperation(kNamedValues); gate < 0) {
        return gate;
    }
    // The items must end before offset 288, where their count is written. At 12 bytes each that
    // leaves room for 24, so a higher kMaxNamedValues would need a new layout.
    if (count > static_cast<int>(kMaxNamedValues)) {
        return kErrorTooManyValues;
    }
    return runOperation(
        kNamedValues,
        [&](std::uint8_t* payload) {
            // A negative count sends an empty list; names and values are then not read.
            const int items = std::max(count, 0);
            const std::uint32_t number = static_cast<std::uint32_t>(nextRandomId());
            // The digest covers the random number, then each value in order as four big-endian
            // bytes, then the fixed check text. The number is also sent, at offset 312, so that
            // the receiver can repeat the calculation.
            dravel::fw::MD5 context;
            std::uint8_t word[4];
            be::put32(word, number);
            dravel::fw::MD5::update(context, word, sizeof word);
            for (int i = 0; i < items; ++i) {
                std::uint8_t* item = payload + kNamedValueItem * static_cast<std::size_t>(i);
                if (names[i] != nullptr) {
                    // A name of eight or more characters fills its field without a NUL; a shorter
                    // one is padded by the cleared request.
                    std::memcpy(item, names[i], strnlen(names[i], 8));
                }
                be::put32(item + 8, static_cast<std::uint32_t>(values[i]));
                be::put32(word, static_cast<std::uint32_t>(values[i]));
                dravel::fw::MD5::update(context, word, sizeof word);
            }
            dravel::fw::MD5::update(context, constants::kNamedValuesCheckText, constants::kNamedValuesCheckTextSize);
            be::put32(payload + 288, static_cast<std::uint32_t>(items));
            // The 16 digest bytes take offsets 296 to 311, right up to the number at 312.
            dravel::fw::MD5::final(context, payload + 296);
            be::put32(payload + 312, number);
        },
        [](int result, const std::uint8_t*) { return result; });
}

int Client::linkAccountKey(const char* key)
{
    return runOperation(
        kLinkKey, [key](std::uint8_t* payload) { putText(payload, session::kKeySize, key); },
        [](int result, const std::uint8_t*) { return result; });
}

int Client::unlinkAccountKey(const char* key)
{
    return runOperation(
        kUnlinkKey, [key](std::uint8_t* payload) { putText(payload, session::kKeySize, key); },
        [](int result, const std::uint8_t*) { return result; });
}

// Uses the same command as registerAccountKey, so the gate cannot tell the two apart. Whichever is
// called in the last phase decides how the answer is read; a caller must stay with one until it
// ends.
int Client::findAccountKey(const char* key, bool* linked)
{
    return runOperation(
        kAccountKey, [key](std::uint8_t* payload) { putText(payload, session::kKeySize, key); },
        [linked](int result, const std::uint8_t*) {
            // Any failure also gives false here, so the flag means "not linked" only when the
            // return value is positive.
            if (linked != nullptr) {
                *linked = result > 0;
            }
            // No account for this key is an answer, not a failure.
            return result == kErrorNoKeyForAccount ? 1 : result;
        });
}

int Client::registerAccountKey(const char* key)
{
    return runOperation(
        kAccountKey, [key](std::uint8_t* payload) { putText(payload, session::kKeySize, key); },
        [this](int result, const std::uint8_t* payload) {
            if (result <= 0) {
                return result;
            }
            AccountRecord record;
            // A record that fails its check would leave the session with no
            // usable account: the current one is kept.
            if (!session::readAccountAnswer(payload, record)) {
                log("account data error\n");
                return kErrorAccountRefused;
            }
            // writeVersionConf writes the current fields, so the reset has to come before it to
            // reach the file.
            setVersion(appVersion_, session::kFirstAppVersion);
            writeVersionConf();
            // The session switches accounts only after storage has accepted the new record; on
            // failure the current account stays in use.
            if (const int written = writeUserKeyStorage(record); written != 0) {
                return written;
            }
            setAccount(record);
            return result;
        });
}

int Client::listAccountKeys(char** keys, int count)
{
    // With no room for a key there is nothing to ask for: it reports success at once, without a
    // request and without passing the gate.
    if (count <= 0) {
        return 1;
    }
    return runOperation(
        kListKeys, [](std::uint8_t*) {},
        [keys, count](int result, const std::uint8_t* payload) {
            if (result <= 0) {
                return result;
            }
            // The reader's own return value replaces the exchange result of 1.
            return session::readKeysAnswer(payload, keys, count);
        });
}

int Client::storeRefreshToken(const char* token)
{
    return runOperation(
        kStoreToken,
        [token](std::uint8_t* payload) {
            be::put32(payload, 1);
            // The extra byte is for the closing zero: a token of 1301 characters fits whole, a
            // longer one is cut there.
            putText(payload + 4, kTokenMaxLength + 1, token);
        },
        [](int result, const std::uint8_t*) { return result; });
}

int Client::loadRefreshToken(char* destination, int length)
{
    return runOperation(
        kLoadToken, [](std::uint8_t* payload) { be::put32(payload, 1); },
        [destination, length](int result, const std::uint8_t* payload) {
            // On failure the destination is not touched, so the caller must check the result
            // before using the text.
            if (result > 0) {
                session::readTokenAnswer(payload, destination, length);
            }
            return result;
        });
}

int Client::registerProfile(const char* name, const char* country, const char* userId)
{
    return runOperation(
        kProfile,
        [=](std::uint8_t* payload) {
            // The fields hold at most 31, 3 and 31 characters plus a zero. Offsets 36 to 39 are
            // not written and stay zero.
            putText(payload, 32, name);
            putText(payload + 32, 4, country);
            putText(payload + 40, 32, userId);
        },
        [](int result, const std::uint8_t*) { return result; });
}

int Client::checkEnvironment()
{
    char environment[9] = {};
    if (application_ != nullptr) {
        application_->getServerEnvironment(environment, sizeof environment);
    }
    // Runs on every call, also while the operation is under way, and a missing application counts
    // as a refusal. A refused environment is never sent.
    if (application_ == nullptr || !application_->isTextAccepted(environment)) {
        return kErrorEnvironmentRefused;
    }
    return runOperation(
        kEnvironment, [&](std::uint8_t* payload) { std::memcpy(payload, environment, 8); },
        [](int result, const std::uint8_t*) { return result; });
}

} // namespace purchase
