/*
 * Combines the saved progress with the picture table to decide what the gallery lists and shows.
 * The game-clear word selects categories in buildCategoryList, and a category's position in that
 * list is the tab index buildPages and firstTab work with, so both need the same list. Open tests
 * go through isGalleryPictureOpen by file name, while the walks over versions and neighbours step
 * through picture numbers and look up each row. Progress is read afresh on each call, so a result
 * can change as pictures open.
 */
#include "game/app/menu/PictureCatalog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dravel/fw/db/DatabasePackBase.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/util/GameLog.h"
#include "orlet/OlQID.h"

namespace mirel::app::menu::picture {
namespace {

struct Category {
    const char* caption;
    // The game-clear bits that must all be set (0: always), or any of them.
    std::uint32_t bits;
    bool anyBit;
};
// Indexed by category number, so the order is fixed: kPrologueCategory and the category column of
// the picture rows both rely on it.
constexpr std::array<Category, kTypeMax> kCategories = {{
    {"m_pic_tab_mirel", 0, false},
    {"m_pic_tab_corvane", 0x1, false},
    {"m_pic_tab_lisset", 0x6, true},
    {"m_pic_tab_prolo", 0, false},
    {"m_pic_tab_le", 0x1f, false},
    {"m_pic_tab_other", 0, false},
}};
constexpr std::int32_t kPrologueCategory = 3;

gamedata::cmn::GameDataSystem* commonProgress()
{
    auto* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr ? &root->system : nullptr;
}

bool rowOpen(const Row& row)
{
    // A row without a file name yields an empty string, which isGalleryPictureOpen refuses, so it
    // stays closed even with the debug switch on.
    return row != nullptr && isGalleryPictureOpen(fileName(row));
}

} // namespace

const char* captionKey(std::int32_t category)
{
    return category >= 0 && category < kTypeMax ? kCategories[static_cast<std::size_t>(category)].caption : nullptr;
}

std::vector<std::int32_t> buildCategoryList(std::uint32_t gameclear)
{
    std::vector<std::int32_t> list;
    for (std::int32_t k = 0; k < kTypeMax; ++k) {
        const Category& c = kCategories[static_cast<std::size_t>(k)];
        // With bits 0 the second test compares 0 with 0 and always holds. For a game-clear word of
        // 0x2, category 2 passes (any of 0x6), while 1 (needs 0x1) and 4 (needs all of 0x1f) fail,
        // giving the list 0, 2, 3, 5.
        const bool exists = c.anyBit ? (gameclear & c.bits) != 0 : (gameclear & c.bits) == c.bits;
        if (exists) {
            list.push_back(k);
        }
    }
    return list;
}

std::uint32_t systemGameClear()
{
    const auto* progress = commonProgress();
    return progress != nullptr ? progress->gameclear : 0;
}

bool isGalleryPictureOpen(const char* name)
{
    if (name == nullptr || *name == '\0') {
        return false;
    }
    gamedata::cmn::GameDataSystem* progress = commonProgress();
    if (progress != nullptr && progress->isPictureOpen(name)) {
        return true;
    }
    // This query writes to the progress: once "c04" has been opened here, the plain test above
    // succeeds on later calls.
    if (progress != nullptr && std::strcmp(name, "c04") == 0 && progress->isPictureOpen("c04b")) {
        progress->openPicture(name);
        return true;
    }
    return debug::debugOpenGalleryPicture();
}

std::int32_t pictureNumber(const Row& row)
{
    orlet::OlQID id;
    return row != nullptr ? dravel::fw::db::parseDecimal(row->id(&id)->c_str()) : 0;
}

const char* fileName(const Row& row)
{
    const char* name = row != nullptr ? row->filename() : nullptr;
    return name != nullptr ? name : "";
}

std::int32_t versionCount(const Row& row)
{
    // The count includes the base itself, so 0 becomes 1 and 40 becomes 18; this also bounds the
    // loop in thumbnailId.
    return row != nullptr ? std::clamp(row->rows(), 1, kTexinfoSabunMax) : 1;
}

PicturePages buildPages(const std::vector<std::int32_t>& categorylist)
{
    PicturePages pages;
    const auto tabs = static_cast<std::int32_t>(categorylist.size());
    for (std::int32_t i = 0; i < tabs; ++i) {
        // Indexing alone creates the empty list, so each tab has its entries even when the table
        // is absent or holds nothing for it.
        pages.picturelist[i];
        pages.minid[i] = 0;
        pages.maxid[i] = 0;
    }
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident == nullptr) {
        return pages;
    }
    const auto table = resident->packs().pictureData.table();
    for (const auto* record : table->rows()) {
        // The row shares ownership of the whole table, so rows stored in the pages keep the table
        // alive after this function returns.
        const Row row(table, record);
        const std::int32_t category = row->category();
        if (category < 0 || category >= kTypeMax) {
            MIREL_LOG_ERROR("category < TYPE_MAX");
            continue;
        }
        const auto tab = std::find(categorylist.begin(), categorylist.end(), category);
        if (tab == categorylist.end()) {
            continue;
        }
        // The tab index is the position in the list, not the category: with the list 0, 2, 3, 5,
        // category 3 lands in tab 2.
        const auto i = static_cast<std::int32_t>(tab - categorylist.begin());
        const std::int32_t n = pictureNumber(row);
        // Zero means no number yet. The range is widened before the base test below so that
        // versions count too: numbers 12, 13, 10 end as 10 to 13.
        if (pages.minid[i] == 0 || pages.minid[i] > n) {
            pages.minid[i] = n;
        }
        if (pages.maxid[i] == 0 || pages.maxid[i] < n) {
            pages.maxid[i] = n;
        }
        if (row->rows() >= 1) {
            pages.picturelist[i].push_back(row);
        }
    }
    for (auto& [tab, rows] : pages.picturelist) {
        // Stable, so rows with equal numbers keep their table order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return pictureNumber(a) < pictureNumber(b); });
    }
    return pages;
}

std::int32_t firstTab(const std::vector<std::int32_t>& categorylist)
{
    if (rowOpen(gamedata::GameDataUtil::findPictureData(1))) {
        return 0;
    }
    const auto prologue = std::find(categorylist.begin(), categorylist.end(), kPrologueCategory);
    return prologue != categorylist.end() ? static_cast<std::int32_t>(prologue - categorylist.begin()) : 0;
}

std::int32_t versionId(const Row& base, std::int32_t version)
{
    // Versions are numbered straight after their base: version 2 of picture 10 is picture 12.
    const std::int32_t number = pictureNumber(base) + version;
    return rowOpen(gamedata::GameDataUtil::findPictureData(number)) ? number : -1;
}

std::int32_t thumbnailId(const Row& base)
{
    if (rowOpen(base)) {
        return pictureNumber(base);
    }
    const std::int32_t versions = versionCount(base);
    // Starts at 1 because the base was tested above; a base numbered 10 with 3 versions tries 11,
    // then 12.
    for (std::int32_t v = 1; v < versions; ++v) {
        if (const std::int32_t id = versionId(base, v); id >= 0) {
            return id;
        }
    }
    return -1;
}

bool anyVersionOpen(const Row& base)
{
    return thumbnailId(base) >= 0;
}

std::int32_t nextOpenPicture(std::int32_t current, std::int32_t direction, std::int32_t lo, std::int32_t hi)
{
    if (lo > hi) {
        return current;
    }
    std::int32_t h = current;
    // Every number of the range is visited at most once, whatever `current`.
    for (std::int64_t left = std::int64_t{hi} - lo + 1; left > 0; --left) {
        h += direction;
        if (h < lo) {
            h = hi;
        } else if (h > hi) {
            h = lo;
        }
        if (h == current) {
            break;
        }
        if (rowOpen(gamedata::GameDataUtil::findPictureData(h))) {
            return h;
        }
    }
    return current;
}

Row findBaseRow(std::int32_t id)
{
    for (std::int32_t n = id; n > 0; --n) {
        const Row row = gamedata::GameDataUtil::findPictureData(n);
        // Missing numbers and rows with a count below 1 are passed over: if 12 and 11 have count 0
        // and 10 has 3, id 12 gives row 10.
        if (row != nullptr && row->rows() >= 1) {
            return row;
        }
    }
    return nullptr;
}

} // namespace mirel::app::menu::picture
