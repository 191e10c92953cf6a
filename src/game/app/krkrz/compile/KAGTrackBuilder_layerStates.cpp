// The dispatch of the layer-state handlers by command type. The handlers
// live by family in KAGTrackBuilder_imageStates.cpp, _loadStates.cpp,
// _transitionStates.cpp, _backgroundStates.cpp, _dashStates.cpp,
// _replaceStates.cpp, _hazeStates.cpp and _moveStates.cpp; the types not
// named here go to the context tag states (_contextStates.cpp).
#include "game/app/krkrz/compile/KAGTrackBuilder.h"

namespace mirel::app::krkrz {

void TrackBuilder::runLayerStateHandler(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes)
{
    switch (type) {
    case 9:
        tag_chgfg(span, attributes);
        return;
    case 10: // image, imageex
    case 11: // image4demo
        tag_image(span, attributes, true);
        return;
    case 12:
        tag_superpose(span, attributes);
        return;
    case 13:
        tag_superpose_off(span, attributes);
        return;
    case 14:
        tag_blackout(span, attributes, 1);
        return;
    case 15: // fadein, flushover, bg
    case 20: // i2o_fast
    case 22: // a2a, a2a_fast
        tag_bg(span, attributes, 1);
        return;
    case 16: // i2i, i2i_fast
    case 17: // i2iT, i2i_fastT
    case 18: // i2o
    case 19: // i2oT
        clearExtraContexts(span);
        tag_bg(span, attributes, 1);
        return;
    case 21: // i2o_fastT
    case 23: // a2aT, a2a_fastT
        tag_a2aT(span, attributes);
        return;
    case 25: // dashcombo, dashcomboT
    case 26: // dash
        tag_dash(span, attributes);
        return;
    case 29: // ld
    case 30: // ld_auto
        tag_ld_notrans(span, attributes);
        tag_ld(span, attributes, type == 29 ? 1 : 0);
        return;
    case 31:
        tag_ldall(span, attributes);
        return;
    case 32: // cl
    case 33: // cl_auto
        clearWithTransition(span, attributes, type == 32 ? 1 : 0);
        return;
    case 34:
        tag_cl_notrans(span, attributes);
        return;
    case 35:
        tag_ld_notrans(span, attributes);
        return;
    case 36:
        backlayLayers(span, attributes);
        return;
    case 37:
        tag_move(span, attributes);
        return;
    case 38:
        tag_movefg(span, attributes);
        return;
    case 41:
        tag_pasttime(span, attributes);
        return;
    case 82:
        tag_redraw(span, attributes);
        return;
    case 83:
        tag_rep(span, attributes);
        return;
    case 86: // cinesco_off
    case 87: // cinesco_offT
        tag_cinesco_off(span, attributes);
        return;
    case 88:
        tag_slideopencombo(span, attributes);
        return;
    case 90:
        tag_haze(span, attributes);
        return;
    case 91: // hazeTrans, hazetrans
        tag_hazeTrans(span, attributes);
        return;
    case 92:
        tag_haze_back(span, attributes, true);
        return;
    case 93: // retainHaze, retainhaze
        tag_retainHaze(span, attributes);
        return;
    case 94:
        tag_clearhaze(span, attributes);
        return;
    case 95:
        tag_stophaze(span, attributes);
        return;
    case 96:
        tag_setantiquakemode(span, attributes);
        return;
    case 97:
        tag_approachBrummelCorner(span, attributes);
        return;
    case 103:
        tag_trans(span, attributes);
        return;
    case 104: // transex
    case 105: // transex_w
        tag_transex(span, attributes);
        return;
    case 106: // splinemovecombo, splinemovecomboT
        tag_splinemovecombo(span, attributes);
        return;
    case 107:
        tag_black(span, attributes);
        return;
    case 108:
        tag_white(span, attributes);
        return;
    case 109:
        tag_loopmove(span, attributes);
        return;
    case 110:
        tag_stopmove(span, attributes);
        return;
    default:
        runContextStateHandler(type, span, attributes);
        return;
    }
}

} // namespace mirel::app::krkrz
