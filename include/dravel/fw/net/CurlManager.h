#pragma once
// The process-wide state of the HTTP transfer library: its global start-up
// and clean-up (the root frame starts it in its first start-up step and ends
// it in its last shutdown step), the one share through which every transfer
// reuses DNS answers and TLS sessions, and the TLS verification mode with the
// certificate-authority bundle under the data path ("<data>/root/ssl",
// "<data>/root/ssl/cacert.pem").
#include <cstdint>
#include <string>

#include <curl/curl.h>

namespace dravel::fw::net {

enum class SslUsing : std::int32_t {
    Disabled = 0,
    NoVerify = 1,
    VerifyWithFile = 2,
    VerifyWithPath = 3,
    VerifyWithPathAndFile = 4,
};

class CurlManager {
public:
    // Loads the library, starts it and resets the transfer utilities. A
    // second call while started does nothing. The TLS mode verifies peers
    // against the bundle found under the data path (the system's store when
    // none is) unless setSslUsing chose another mode before.
    static void initialize();
    // Reports leaked transfers and listeners, then cleans up; nothing when
    // not started.
    static void terminate();
    static bool isInitialized();

    // Only before initialize (asserted; stored all the same). Empties the CA
    // directory path.
    static void setSslUsing(SslUsing mode);
    static SslUsing getSslUsing();
    // Empty when not found at start-up.
    static const std::string& getCaPath();
    // The CA bundle's local path; empty when it was not found or lives only
    // in a mounted pack (then getCaBlob holds its bytes).
    static const std::string& getCaFile();
    static const std::string& getCaBlob();
    // Has `handle` trust the authorities the mode names (the bundle under the
    // data path, its folder, or the bytes of a packed bundle) besides the
    // system's store; nothing in a mode that does not verify by them.
    static void applyTrustStore(CURL* handle);
    // Null before start-up (or when the share could not be made).
    static CURLSH* getShare();

    // The share's lock functions: one mutex per data kind 1 to 5, every lock
    // exclusive whatever access is asked for.
    static void lockShare(CURL* handle, curl_lock_data data, curl_lock_access access, void* user);
    static void unlockShare(CURL* handle, curl_lock_data data, void* user);
};

} // namespace dravel::fw::net
