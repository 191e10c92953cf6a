#pragma once
// Name/value pairs decoded from a URL-encoded query text. The map is public:
// the URL loader reads the pairs directly.
#include "dravel/flcore/FLMap_impl.h"
#include "dravel/flcore/FLObjectKey.h"
#include "dravel/flcore/FLString.h"

namespace dravel::fl::flash::net {

class FLURLVariables_impl : public FLMap_impl<FLObjectKey, FLString> {
public:
    // Empty; a source that is neither null nor empty is decoded at once, and
    // its error leaves the construction.
    explicit FLURLVariables_impl(const FLString& source = FLString());

    const std::type_info& getTypeInfo() const override { return typeid(FLURLVariables_impl); }
    // "name=value" pairs joined by "&" in key order, as stored (not escaped
    // again); null without pairs.
    FLString toString() const override;

    // Adds the pairs of "name=value" pieces separated by "&" (empty pieces
    // skipped), both parts URL-decoded; a part that cannot be decoded is
    // stored as the null string, and a name's last occurrence wins. A piece
    // without "=" throws error 2101 and ends the decoding there.
    void decode(const FLString& source);
};

} // namespace dravel::fl::flash::net
