#pragma once
// What the tests of the waiting and tap marks and the drawn cursor share: a
// data root of their own on the draw layer's GL context, key:value files
// written into it, and PNG sheets whose cells have colours of their own.
#include <cstdint>
#include <string>
#include <string_view>

#include "DrawTestFixture.h"
#include "TempDir.h"
#include "TestImageFiles.h"

namespace dravel::test::marks {

class MarkFixture : public orlet::dw::DrawTestFixture {
protected:
    // "dravel {" + `keys` + "}" as `name` below the data root.
    void writeConfig(std::string_view name, std::string_view keys) const
    {
        dir_.write(name, "dravel {\n" + std::string(keys) + "}\n");
    }
    // A columns × rows sheet of cellWidth × cellHeight cells, cell i of
    // colour (i × 20, 255 − i × 20, 128), opaque.
    void writeSheet(std::string_view name, int columns, int rows, int cellWidth, int cellHeight) const
    {
        PngDescription png;
        png.width = static_cast<std::uint32_t>(columns * cellWidth);
        png.height = static_cast<std::uint32_t>(rows * cellHeight);
        for (std::uint32_t y = 0; y < png.height; ++y) {
            for (std::uint32_t x = 0; x < png.width; ++x) {
                const int cell = static_cast<int>(y) / cellHeight * columns + static_cast<int>(x) / cellWidth;
                png.rows.insert(png.rows.end(), {static_cast<std::uint8_t>(cell * 20),
                                                 static_cast<std::uint8_t>(255 - cell * 20), 128, 255});
            }
        }
        const Bytes bytes = encodePng(png);
        dir_.write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string root() const { return dir_.path().string(); }

    TempDir dir_;
};

} // namespace dravel::test::marks
