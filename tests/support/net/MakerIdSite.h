#pragma once
// The maker-ID site as the form login meets it, for the loopback HTTPS
// server: GET /id/login gives a login page with a csrf-token meta line, two
// "_token" inputs (the later one holds the form token) and a session cookie
// among other cookies; POST /id/login gives an answer page with the
// token_login input. Each post logs its decoded form fields, its Cookie and
// its X-CSRF-TOKEN ("email=...", "password=...", "_token=...", "cookie ...",
// "csrf ...").
#include <functional>
#include <string>

#include "HttpTestServer.h"

namespace dravel::test {

struct MakerIdScript {
    // Leaves the "_token" inputs out of the login page.
    bool noFormToken = false;
    // Leaves the token_login input out of the answer page.
    bool noLoginToken = false;
};

inline constexpr const char* kMakerIdCsrfToken = "C1";
inline constexpr const char* kMakerIdFormToken = "F2";
inline constexpr const char* kMakerIdSessionCookie = "tolvan_session=S1";
inline constexpr const char* kMakerIdLoginToken = "TOK123";

// One line a logged item; called on the server's thread.
using MakerIdLog = std::function<void(const std::string& line)>;

HttpTestResponse answerMakerId(const MakerIdScript& script, const HttpTestRequest& request, const MakerIdLog& log);

// A form value's bytes: "+" a space, "%XX" the byte.
std::string formDecoded(const std::string& text);

} // namespace dravel::test
