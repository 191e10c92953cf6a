#pragma once
// What the server-client test server answers, read from a key:value text, one
// "key: value" a line ('#' starts a comment):
//   versions: app,base,os,notice     the version check's server versions
//   store: URL                       its store page address
//   time: SECONDS                    its server time
//   keys: KEY,KEY,...                account keys of this account (listed,
//                                    found); a linked key joins them
//   owned: KEY,KEY,...               account keys of other accounts (found,
//                                    not listed)
//   token: TEXT                      the refresh token held for the account
//   status.CODE: N                   the status of every answer to CODE
//   drop: N                          the first N requests get no answer
//   other-first: 1                   every answer is preceded by one with
//                                    another command code and status -99
//   announce: N                      stream answers announce N bytes and end
//   stray: 1                         every datagram answer is preceded by one
//                                    with status -99 from another server port
//   file: NAME=PATH                  serves PATH as NAME (search 10, size 12,
//                                    pieces 14), read anew at every request
//   file-size: N                     the size answer announces N bytes
//   shuffle: 1                       datagram piece answers of even indices
//                                    come after the next odd one (or 5 ms)
//   duplicate: 1                     every piece answer is sent twice
//   corrupt-first: 1                 the first piece answer's data is damaged
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dravel::test::net {

struct ServerClientScript {
    std::vector<std::string> versions{"ap_000.001.0000", "bs_000.000.0000", "0.0", "nt_000.000.0000"};
    std::string store = "https://store.invalid/app";
    std::int64_t time = 0;
    std::vector<std::string> keys;
    std::vector<std::string> owned;
    std::string token;
    std::map<int, std::int32_t> statuses;
    int drop = 0;
    bool otherFirst = false;
    std::uint32_t announce = 0;
    bool stray = false;
    std::map<std::string, std::string> files; // served name -> local path
    std::optional<std::int64_t> fileSize;     // else the file's own size
    bool shuffle = false;
    bool duplicate = false;
    bool corruptFirst = false;

    // Applies every line of `text`; false (with `error` naming the line) on
    // a line it does not know.
    bool apply(const std::string& text, std::string* error = nullptr);
};

// Splits at commas; an empty text gives no piece.
std::vector<std::string> splitList(const std::string& text);

} // namespace dravel::test::net
