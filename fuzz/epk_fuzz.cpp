// Loads arbitrary bytes as an unsealed table text into every generated table
// family, both as they are (mostly string-keyed rows) and behind the family's
// canonical header (typed records), then reads every accessor of every row,
// looks each row up by all three indexes and verifies the typed rows. Under
// the sanitizers any read or write outside the buffers shows up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dravel/epk/autogen/EpkFamilies.h"
#include "dravel/fw/db/DatabasePack.h"

namespace {

using namespace dravel::epk::autogen;

template <class T, class T_s, class T_r>
void exercise(const std::string& text)
{
    dravel::fw::db::DatabasePack<T, T_s, T_r> pack;
    pack.load(text.data(), text.size());
    const auto table = pack.table();
    for (const T* row : table->rows()) {
        // epkRowCells reads the id, the label and every column accessor.
        const std::vector<EpkCell> cells = epkRowCells(*row);
        orlet::OlQID id;
        pack.findById(*row->id(&id));
        pack.findByLabel(row->label());
        pack.findByNumber(static_cast<std::int32_t>(cells.size()));
    }
    for (std::uint32_t index = 0; index <= table->stringStore().count(); ++index) {
        table->stringStore().getString(index);
    }
    for (std::size_t i = 0; i <= table->rows().size() && pack.verifyRows() == 0; ++i) {
    }
    pack.unload();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    forEachEpkFamily([&]<class T, class T_s, class T_r>() {
        exercise<T, T_s, T_r>(bytes);
        exercise<T, T_s, T_r>("DAT\n" + std::string(T::kCanonicalHeader) + bytes);
    });
    return 0;
}
