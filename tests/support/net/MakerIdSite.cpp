/*
 * Plays a login site's two pages out of fixed strings, keeping no state between requests.
 * answerMakerId picks by target and method: a POST is logged item by item and answered with the
 * signed-in page, other methods get the form. Nothing posted is checked here, so a test judges the
 * client by the logged lines.
 */
#include "MakerIdSite.h"

#include <cstdlib>
#include <sstream>

namespace dravel::test {
namespace {

HttpTestResponse loginPage(const MakerIdScript& script)
{
    HttpTestResponse response;
    response.headers = {{"Set-Cookie", "XSRF-TOKEN=x9; path=/"},
                        {"Set-Cookie", kMakerIdSessionCookie},
                        {"Set-Cookie", "locale=ja"},
                        {"Content-Type", "text/html; charset=UTF-8"}};
    std::string body = "<html><head>\n<meta charset=\"utf-8\">\n";
    body += std::string("<meta name=\"csrf-token\" content=\"") + kMakerIdCsrfToken + "\">\n";
    body += "</head><body><form method=\"POST\" action=\"/id/login\">\n";
    // A client that takes the first "_token" posts F1 instead of F2, which then shows in the log.
    // With noFormToken the email input is left out too.
    if (!script.noFormToken) {
        body += "<input type=\"hidden\" name=\"_token\" value=\"F1\">\n";
        body += "<input name=\"email\" value=\"\">\n";
        body += std::string("<input type=\"hidden\" name=\"_token\" value=\"") + kMakerIdFormToken + "\">\n";
    }
    body += "</form></body></html>\n";
    response.body = body;
    return response;
}

HttpTestResponse answerPage(const MakerIdScript& script, const HttpTestRequest& request, const MakerIdLog& sink)
{
    const auto log = [&sink](const std::string& line) {
        // An empty sink is allowed; calling an empty std::function would throw.
        if (sink) {
            sink(line);
        }
    };
    std::stringstream fields(request.body);
    std::string field;
    while (std::getline(fields, field, '&')) {
        const std::size_t equals = field.find('=');
        // Splits at the first "=" and decodes the value only: "email=m%40x" logs "email=m@x", and
        // a field without "=" logs an empty value.
        log(field.substr(0, equals) + "=" + (equals == std::string::npos ? "" : formDecoded(field.substr(equals + 1))));
    }
    log("cookie " + request.header("Cookie"));
    log("csrf " + request.header("X-CSRF-TOKEN"));
    HttpTestResponse response;
    response.body = "<html><body>\n<p>signed in</p>\n";
    if (!script.noLoginToken) {
        response.body += std::string("<input type=\"hidden\" id=\"token_login\" name=\"token_login\" value=\"") +
                         kMakerIdLoginToken + "\">\n";
    }
    response.body += "</body></html>\n";
    return response;
}

} // namespace

HttpTestResponse answerMakerId(const MakerIdScript& script, const HttpTestRequest& request, const MakerIdLog& log)
{
    // The "?" belongs to the prefix, so "/id/login" without a query gets the 404.
    if (request.target.rfind("/id/login?", 0) != 0) {
        HttpTestResponse missing;
        missing.status = 404;
        missing.reason = "Not Found";
        return missing;
    }
    return request.method == "POST" ? answerPage(script, request, log) : loginPage(script);
}

std::string formDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // "%40" becomes 0x40, "@"; a "%" with fewer than two characters after it stays as it
            // is.
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace dravel::test
