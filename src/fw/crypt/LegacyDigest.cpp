/*
 * Opens a private OpenSSL library context, loads the legacy provider into it and fetches one
 * digest from there, stopping at the first step that fails and keeping the reason as text. The
 * handles not reached stay null, which the destructor allows for as it releases them in reverse
 * order of creation.
 */
#include "fw/crypt/LegacyDigest.h"

#include <openssl/err.h>
#include <openssl/provider.h>

namespace dravel::fw::crypt {
namespace {

std::string lastOpenSslError()
{
    // Reports the oldest queued error and clears the others, so that they cannot turn up in a
    // later, unrelated report.
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return text;
}

} // namespace

LegacyDigest::LegacyDigest(const char* name, const char* moduleDir) : context_(OSSL_LIB_CTX_new())
{
    if (context_ == nullptr) {
        error_ = "no OpenSSL library context: " + lastOpenSslError();
        return;
    }
    if (moduleDir != nullptr) {
        OSSL_PROVIDER_set_default_search_path(context_, moduleDir);
    }
    legacy_ = OSSL_PROVIDER_load(context_, "legacy");
    if (legacy_ == nullptr) {
        error_ = "OpenSSL's legacy provider did not load: " + lastOpenSslError();
        return;
    }
    digest_ = EVP_MD_fetch(context_, name, nullptr);
    if (digest_ == nullptr) {
        error_ = std::string("the legacy provider has no ") + name + ": " + lastOpenSslError();
    }
}

LegacyDigest::~LegacyDigest()
{
    EVP_MD_free(digest_);
    if (legacy_ != nullptr) {
        OSSL_PROVIDER_unload(legacy_);
    }
    OSSL_LIB_CTX_free(context_);
}

const LegacyDigest& whirlpoolDigest()
{
    // Built once, even when several threads make the first call together; a failed load is kept
    // too and not tried again.
    static const LegacyDigest whirlpool("WHIRLPOOL", nullptr);
    return whirlpool;
}

} // namespace dravel::fw::crypt
