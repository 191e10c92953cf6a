// Loads arbitrary bytes as an unsealed table text, both as they are (mostly
// string rows) and behind the header that gives typed rows, then reads every
// row, looks each up by all three indexes and verifies the typed rows. Under
// the sanitizers any read or write outside the buffers shows up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dravel/fw/db/DatabasePackSystemStrings.h"

namespace {

using dravel::fw::db::SystemStringPack;

void exercise(const std::string& text)
{
    SystemStringPack pack;
    pack.load(text.data(), text.size());
    const auto table = pack.table();
    for (const auto* row : table->rows()) {
        const std::string label(row->label());
        pack.findById(row->id());
        pack.findByLabel(label);
        pack.findByNumber(static_cast<std::int32_t>(label.size()));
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
    exercise(bytes);
    exercise("DAT\nid=qid::jp=lstr::\n" + bytes);
    return 0;
}
