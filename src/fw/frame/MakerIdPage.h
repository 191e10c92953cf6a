#pragma once
// The maker-ID site's pages as the form login reads them: the login page's
// address, the CSRF and form tokens of the login page, the login token of
// the form's answer, the session cookie among the answer's headers and the
// form body. Bodies come from outside: they are read line by line with
// bounded patterns, and a body above kMaxPageBytes is not taken at all.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravel::fw::frame {

// Bodies above this end the transfer.
inline constexpr std::size_t kMaxPageBytes = std::size_t{4} << 20;

// "https://" + host + "/id/login?mode_token=1"; empty, with a log line, when
// `host` is not a plain host name with an optional port.
std::string makerIdLoginUrl(const std::string& host);

struct LoginPageTokens {
    std::string csrfToken;
    std::string formToken;
};
// Updates `tokens` from every line that holds a csrf-token meta or a _token
// input; a later line replaces an earlier value.
void readLoginPage(std::string_view body, LoginPageTokens& tokens);
// The value of the first token_login input whose value is word characters;
// empty when none is.
std::string readLoginToken(std::string_view body);

using ResponseHeaders = std::vector<std::pair<std::string, std::string>>;
// The whole value of the last "set-cookie" header whose name contains
// "tolvan_session"; every set-cookie is logged with its value masked.
std::string findSessionCookie(const ResponseHeaders& headers);

// "email=...&password=...&_token=..." with each value form-encoded.
std::string loginFormBody(std::string_view email, std::string_view password, std::string_view formToken);

} // namespace dravel::fw::frame
