/*
 * Builds the shared record on first use; later calls return it.
 */
#include "game/app/krkrz/base/KagGameStatics.h"

namespace mirel::app::krkrz {

GameStatics& GameStatics::instance()
{
    static GameStatics statics;
    return statics;
}

} // namespace mirel::app::krkrz
