#pragma once
// The cells of a string-keyed table row, by the column key its file's header
// spells ("ksfile=lstr"), ordered byte-wise.
#include <functional>
#include <map>
#include <string>

namespace dravel::epk {

class EpkColumnMap {
public:
    // A key already present keeps its first text.
    void insert(std::string key, std::string text);
    // The text stored under exactly `key`, or null.
    const char* find(const char* key) const;
    // As find, but the empty text when the key is absent.
    const char* get(const char* key) const;

private:
    std::map<std::string, std::string, std::less<>> cells_;
};

} // namespace dravel::epk
