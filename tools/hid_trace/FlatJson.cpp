/*
 * Reads one line as a single flat JSON object, moving one position forward through the text. The
 * object loop drives the work and calls the string and value readers, which fill the caller's
 * variables and return false on failure. The first failure stores a message with its column in the
 * caller's error string and ends the parse with an empty result, so no partly filled object gets
 * out.
 */
#include "FlatJson.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace hid_trace {
namespace {

// Borrows both the text and the error string, so the two must outlive the reader. One reader
// serves one parse, since the position is never reset.
class Reader {
public:
    Reader(std::string_view text, std::string& error) : text_(text), error_(error) {}

    std::optional<JsonObject> object()
    {
        JsonObject result;
        skipSpace();
        if (!take('{')) {
            return fail("expected '{'");
        }
        skipSpace();
        if (!take('}')) {
            for (;;) {
                skipSpace();
                std::string key;
                if (!string(key)) {
                    return std::nullopt;
                }
                skipSpace();
                if (!take(':')) {
                    return fail("expected ':' after \"" + key + "\"");
                }
                skipSpace();
                JsonValue value;
                // The local variable hides the member function of the same name, hence the
                // explicit this.
                if (!this->value(value)) {
                    return std::nullopt;
                }
                // emplace does not overwrite, so a repeated key shows up as a failed insert and is
                // refused. The key is copied, not moved, because the message still needs it.
                if (!result.emplace(key, std::move(value)).second) {
                    return fail("duplicate key \"" + key + "\"");
                }
                skipSpace();
                if (take('}')) {
                    break;
                }
                // After a comma the loop demands another key, so {"a":1,} fails with "expected a
                // string" at the brace.
                if (!take(',')) {
                    return fail("expected ',' or '}'");
                }
            }
        }
        skipSpace();
        // For "{} x" the position is 3 here, so the error names column 4.
        if (pos_ != text_.size()) {
            return fail("text after the object");
        }
        return result;
    }

private:
    // Returns nullopt so that object() can pass it straight on; the bool readers ignore it and
    // return false. Columns count bytes from 1.
    std::nullopt_t fail(std::string message)
    {
        error_ = message + " at column " + std::to_string(pos_ + 1);
        return std::nullopt;
    }

    void skipSpace()
    {
        // The cast is needed because isspace is undefined for negative char values, which bytes
        // above 0x7F can be.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
    }

    bool take(char c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool takeWord(std::string_view word)
    {
        // The position never passes the end, so substr cannot throw, and near the end it just
        // yields a shorter piece. Only the prefix is compared: "truex" is taken as true, and the
        // leftover x then fails at the comma check.
        if (text_.substr(pos_, word.size()) == word) {
            pos_ += word.size();
            return true;
        }
        return false;
    }

    // Appends to the output without clearing it, so callers pass an empty string. Bytes of 0x80
    // and above are copied unchanged.
    bool string(std::string& out)
    {
        if (!take('"')) {
            fail("expected a string");
            return false;
        }
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte has nothing to escape and ends in the unterminated
            // string error.
            if (pos_ >= text_.size()) {
                break;
            }
            switch (const char e = text_[pos_++]) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                --pos_;
                fail("unsupported escape");
                return false;
            }
        }
        fail("unterminated string");
        return false;
    }

    bool value(JsonValue& out)
    {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            out.type = JsonValue::Type::String;
            return string(out.text);
        }
        if (takeWord("true")) {
            out.type = JsonValue::Type::Bool;
            out.boolean = true;
            return true;
        }
        if (takeWord("false")) {
            out.type = JsonValue::Type::Bool;
            out.boolean = false;
            return true;
        }
        if (takeWord("null")) {
            out.type = JsonValue::Type::Null;
            return true;
        }
        if (pos_ < text_.size() && (text_[pos_] == '{' || text_[pos_] == '[')) {
            fail("nested values are not supported");
            return false;
        }
        const size_t start = pos_;
        // strchr also matches the terminating zero of its list, so a NUL byte in the text must be
        // ruled out first.
        while (pos_ < text_.size() && text_[pos_] != '\0' && std::strchr("+-.0123456789eE", text_[pos_]) != nullptr) {
            ++pos_;
        }
        // strtod needs a terminated string, which a string_view does not promise.
        const std::string number(text_.substr(start, pos_ - start));
        char* end = nullptr;
        out.number = std::strtod(number.c_str(), &end);
        // The whole run must convert: "1e5" passes, but for "1-2" strtod stops after the 1. Going
        // back to the start makes the column point at the number's first character.
        if (number.empty() || end != number.c_str() + number.size()) {
            pos_ = start;
            fail("expected a value");
            return false;
        }
        out.type = JsonValue::Type::Number;
        return true;
    }

    std::string_view text_;
    std::string& error_;
    size_t pos_ = 0;
};

} // namespace

std::optional<JsonObject> parseFlatObject(std::string_view line, std::string& error)
{
    return Reader(line, error).object();
}

} // namespace hid_trace
