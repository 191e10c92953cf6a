#pragma once
// The command types: what the track builder records for a command and which
// span class carries it. Each tag's type is in its record (tags/KagTagTables.h);
// a type is named after the first tag that has it, and a comment lists its
// tags when it has more than that one. Spans keep the number, so the values are fixed.
#include <cstdint>

namespace mirel::app::krkrz {

enum class KagCommandType : std::uint8_t {
    // No type: the command records no state and lasts no time.
    none = 0,
    label = 1,     // _label
    parseText = 2, // _parseText
    r = 3,
    pgnl = 4,
    p = 5, // p pg
    pgtg = 6,
    fg = 7,
    clfg = 8,
    chgfg = 9,
    image = 10, // image imageex
    image4demo = 11,
    superpose = 12,
    superpose_off = 13,
    blackout = 14,
    fadein = 15, // fadein flushover bg
    i2i = 16,    // i2i i2i_fast
    i2iT = 17,   // i2iT i2i_fastT
    i2o = 18,
    i2oT = 19,
    i2o_fast = 20,
    i2o_fastT = 21,
    a2a = 22,  // a2a a2a_fast
    a2aT = 23, // a2aT a2a_fastT
    waitT = 24,
    dashcombo = 25, // dashcombo dashcomboT
    dash = 26,
    doublecolumn = 27,
    say = 28,
    ld = 29,
    ld_auto = 30,
    ldall = 31, // ldall ldallT
    cl = 32,
    cl_auto = 33,
    cl_notrans = 34,
    ld_notrans = 35,
    backlay = 36,
    move = 37,
    movefg = 38,
    call = 39,
    delay = 40,
    pasttime = 41, // pasttime pasttimeT pasttime_long
    setblendmode = 42,
    play = 43,     // play play_
    playstop = 44, // playstop playstop_
    seloop = 45,   // seloop seloop_
    sestop = 46,   // sestop sestop_
    fadese = 47,
    showstaffrole = 48,
    nega = 49,        // nega negaT
    monocro = 50,     // monocro monocroT
    red = 51,         // red redT
    green = 52,       // green greenT
    blue = 53,        // blue blueT
    sepia = 54,       // sepia sepiaT
    darken = 55,      // darken darkenT
    condoff = 56,     // condoff condoffT darkenoff darkenoffT
    contrast = 57,    // contrast contrastT
    contrastoff = 58, // contrastoff contrastoffT
    smudge = 59,      // smudge smudgeT smudge2
    smudgeoff = 60,   // smudgeoff smudgeoffT
    brummel_start = 61,
    brummel_end = 62,
    interlude_start = 63,
    interlude_end = 64,
    interlude_in_ = 65,
    interlude_out_ = 66,
    talkHestra = 67,
    talkTovra = 68,
    talkDaltu = 69,
    talkPembry = 70,
    talkYunn = 71,
    talkSorvik = 72,
    talkUnknown = 73,
    quake = 74, // quake quakeT
    stopquake = 75,
    setmirelmode = 76,
    setondrelmode = 77,
    storyFlag = 78, // the story-flag tags, which jumps replay or revert
    font = 79,
    large = 80, // large quad small mini
    rf = 81,
    redraw = 82,
    rep = 83,
    cinesco = 84,
    cinescoT = 85,
    cinesco_off = 86,
    cinesco_offT = 87,
    slideopencombo = 88,  // slideopencombo slideopencomboT
    slideclosecombo = 89, // slideclosecombo slideclosecomboT
    haze = 90,
    hazeTrans = 91, // hazeTrans hazetrans
    haze_back = 92,
    retainHaze = 93, // retainHaze retainhaze
    clearhaze = 94,
    stophaze = 95,
    setantiquakemode = 96,
    approachBrummelCorner = 97,
    cm = 98,
    noise = 99,      // noise noiseT
    noise_off = 100, // noise_off stopnoise stopnoiseT
    noise_back = 101,
    noise_noback = 102,
    trans = 103,
    transex = 104,
    transex_w = 105,
    splinemovecombo = 106, // splinemovecombo splinemovecomboT
    black = 107,
    white = 108,
    loopmove = 109,
    stopmove = 110,
    textwindowoff = 111,
    tvoffcomboT = 112,
    textoff = 113,
    texton = 114,
    return_ = 115, // return
    setframebufmode = 116,
    visibleframe = 117,
    invisibleframe = 118,
    fixedframemode = 119,
    setnocameraresetmode = 120,
    demomode = 121,
    demomode_off = 122,
};

// The highest type; the numbers above it are no type.
inline constexpr KagCommandType kLastCommandType = KagCommandType::demomode_off;

} // namespace mirel::app::krkrz
