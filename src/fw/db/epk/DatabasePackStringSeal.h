#pragma once
// The seal of the string-store records: the sealed-file layout of
// purchase::EncryptedFile under the fixed string key, with the key schedule
// and the tag's padded key states worked out once per process instead of once
// per record. A record sealed here opens with EncryptedFile::decrypt and the
// other way round.
#include <cstddef>
#include <cstdint>

#include "dravel/fw/util/MD5.h"
#include "purchase/Blowfish.h"

namespace dravel::fw::db {

class DatabasePackStringSeal {
public:
    // The one keyed seal of the process; safe to use from any thread.
    static const DatabasePackStringSeal& instance();

    // As EncryptedFile::encrypt under the string key.
    int seal(std::uint8_t* buffer, std::size_t total, std::size_t plainLength) const;
    // As EncryptedFile::decrypt under the string key.
    int open(std::uint8_t* buffer, std::size_t total) const;

private:
    DatabasePackStringSeal();

    void tag(const std::uint8_t* sealed, std::size_t cipherLength, std::uint8_t* out) const;

    purchase::Blowfish::Context cipher_;
    // HMAC-MD5 states after the inner and the outer padded key block.
    MD5 inner_;
    MD5 outer_;
};

} // namespace dravel::fw::db
