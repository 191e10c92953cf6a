"""The companion encyclopedia's part of the sample: its two layouts ("talvek"
in the gallery, "f_talvek" over the story; the same screen) and its
pictures.

A layout holds the eleven buttons of "grp_btn" (each shows its companion's
band of the title sheet "talvektxt01") and under "talvek" the eleven
information nodes, one a companion (the wide one, id 7, owns two): its cards
"tarot" and "tarot_b" and the tab "tab_page" over the status page (the
pictures, names, profile and six rank gauges "gauge1" ... "gauge7" a set,
each as long as its level), the description, and the skill and ability
pages with their hidden templates. An information node, its tab and a
gauge set are general component files ("components/NAME.gut")
that the layer refers to, so their many nodes are written once; the story's
menu file shows the same layer.

The pictures are small flat panels: a companion's status pictures and skill
picture in "40_chara{slot}/", the cards of slots 0 to 6 in "40_status/" and
three ability pictures in "41_quarnel/", all textures of the GUI root, named
as the TALVEK_DATA rows (epk/talvek_data.txt) and the menu name them.
"""
import os

import pictures
from recipes import GUI_TEXTURE_FOLDER, RESOURCE_ROOT

# The rows' own names (ids 1 to 10, slots 0 to 9).
NAMES = ("Arlen", "Bessa", "Corvin", "Dagny", "Elsbet", "Falk", "Greta", "Halvar", "Ingrid", "Jorund")
COLOURS = ("7a4a3a", "3a5a7a", "4a6a3a", "6a4a6a", "6a6a3a", "3a6a6a", "5a3a6a", "6a5a3a", "3a4a6a", "5a5a5a")
# Slots 7 to 9 show the cards of slots 0, 5 and 1.
CARD_SLOTS = 7
ABILITIES = (("zq_blade", "6a2a2a"), ("zq_ward", "2a4a6a"), ("zq_storm", "4a2a6a"))
INFO_NODES = 11
RANK_LEVELS = 7
GAUGE_SETS = 6
# The title sheet: one band a companion id.
BAND = (300, 40)
SHEET = "talvektxt01.webp"
# The general component files (gui/components/NAME.gut) the layer refers to.
INFO_FILE = "talvek_info"
TAB_FILE = "talvek_tab"
GAUGE_FILE = "talvek_gauges"
FONT = "DejaVuSans"
WEBP = ".webp"


def _size(w, h):
    return f"<Size><W>{w}</W><H>{h}</H></Size>"


def _at(x, y):
    return f"<Position><X>{x}</X><Y>{y}</Y></Position>" if (x, y) != (0, 0) else ""


def _colour(rgb):
    r, g, b = (int(rgb[i:i + 2], 16) / 255 for i in (0, 2, 4))
    return f"<MulColor><R>{r:.2f}</R><G>{g:.2f}</G><B>{b:.2f}</B></MulColor>"


def _image(name, x, y, w, h, colour=None, hidden=False, asset=""):
    fill = _colour(colour) if colour else ""
    fill += f"<ImageAssetLabel>{asset}</ImageAssetLabel>" + ("<NoTexture>true</NoTexture>" if colour else "")
    shown = "<IsVisible>false</IsVisible>" if hidden else ""
    return f"<ImageNode><Name>{name}</Name>{_at(x, y)}{_size(w, h)}{shown}{fill}</ImageNode>"


def _text(name, x, y, w, h, points, key="", lines=False, colour="F0E8D8"):
    bound = f"<BindDirect>{key}</BindDirect>" if key else ""
    wrap = "<MultiLine>true</MultiLine><Wapping>true</Wapping>" if lines else ""
    return (f"<TextNode><Name>{name}</Name>{_at(x, y)}{_size(w, h)}<Children/><FontName>{FONT}</FontName>"
            f"<FontSize>{points}</FontSize><TextColorValue>{colour}</TextColorValue>{wrap}{bound}</TextNode>")


def _node(kind, name, x, y, w, h, children, extra=""):
    return f"<{kind}><Name>{name}</Name>{_at(x, y)}{_size(w, h)}<Children>{children}</Children>{extra}</{kind}>"


def _timeline(labels):
    """Each label a range of `frames` frames, one after the other."""
    keys, frame = "", 0
    for label, frames in labels:
        keys += (f"<AnimationKey><Frame>{frame}</Frame><LabelType>Play</LabelType><Label>{label}</Label>"
                 f"</AnimationKey><AnimationKey><Frame>{frame + frames}</Frame><LabelType>Stop</LabelType>"
                 f"<Label>{label}_end</Label></AnimationKey>")
        frame += frames + 1
    return ("<TimeLine><Fps>30</Fps><KeyFrameListContainer><AnimationKeyFrameListBase xsi:type=\"Labelefqo=N\">"
            f"<Keys>{keys}</Keys></AnimationKeyFrameListBase></KeyFrameListContainer></TimeLine>")


def _button(name, x, y, w, h, face, children, param, toggle=None, tag=""):
    toggled = "" if toggle is None else \
        f"<IsUseToggle>true</IsUseToggle><IsToggleDown>{'true' if toggle else 'false'}</IsToggleDown>"
    back = _image("face", 0, 0, w, h, face) if face else ""
    tagged = f"<Tag>{tag}</Tag>" if tag else ""
    return (f"<ButtonComponentNode><Name>{name}</Name>{tagged}{_at(x, y)}{_size(w, h)}<Children>"
            f"{back}{children}<CollisionNode><Name>hit</Name>{_size(w, h)}"
            f"</CollisionNode></Children><TextName>none</TextName><CollisionName>hit</CollisionName>"
            f"{toggled}<ActionParam>{param}</ActionParam></ButtonComponentNode>")


def _scroll(name, w, h, content=""):
    return (f"<ScrollviewComponentNode><Name>{name}</Name>{_size(w, h)}<Children>"
            f"{_node('ComponentNode', 'view', 0, 0, w - 20, h, content)}<CollisionNode><Name>hit</Name>{_size(w, h)}"
            "</CollisionNode></Children><ViewName>view</ViewName><CollisionName>hit</CollisionName>"
            "</ScrollviewComponentNode>")


def _gauge(level):
    # The front's width is the gauge's full width: as long as the level.
    bar = _image("b", 0, 0, 50 * level, 14, "c89040" if level < 6 else "d05050")
    return (f"<GaugeComponentNode><Name>gauge{level}</Name><Children>{bar}</Children><FrontName>b</FrontName>"
            "<DefaultEffectType>Linear</DefaultEffectType></GaugeComponentNode>")


def _component(kind, file, w, h, children, extra="", after=""):
    """A general component file's root: a component of `kind` that names
    its file."""
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            f'<ComponentNode xmlns:xsi="x" xsi:type="{kind}"><Name>{file}</Name><FilePath>{file}</FilePath>'
            f"{_size(w, h)}{extra}<Children>{children}</Children>{after}</ComponentNode>\n")


def _reference(kind, name, x, y, w, h, file, extra=""):
    """A copy of a component file's component, with its own name and place."""
    element = f"{kind}ComponentRefNodeOfComponentReferenceFile"
    return (f"<{element}><Name>{name}</Name>{_at(x, y)}{_size(w, h)}<Reference><FilePath>{file}</FilePath>"
            f"</Reference>{extra}</{element}>")


def _gauges():
    """The file of a rank's gauge set: the rank and the seven gauges."""
    gauges = "".join(_gauge(level) for level in range(1, RANK_LEVELS + 1))
    return _component("ComponentNode", GAUGE_FILE, 560, 30,
                      _text("txt_rank", 0, 0, 60, 30, 20) + _node("ComponentNode", "bars", 70, 8, 350, 14, gauges))


def _status_page():
    sets = ""
    for n in range(1, GAUGE_SETS + 1):
        sets += _text(f"label{n}", 0, (n - 1) * 36, 140, 30, 20, f"m_talvek_stat_{n}")
        sets += _reference("", f"gaugeset{n}", 150, (n - 1) * 36, 560, 30, GAUGE_FILE)
    texts = _text("txt_name", 250, 0, 420, 36, 28)
    for n, y in ((1, 44), (2, 76), (3, 108), (4, 140), (5, 172)):
        texts += _text(f"txt_{n}", 250, y, 420, 30, 20, colour="C8C0B0")
    return _node("ComponentNode", "page1", 0, 50, 680, 480,
                 _image("chara_pic_a", 0, 0, 160, 220) + _image("chara_pic_b", 176, 156, 64, 64) + texts +
                 _node("ComponentNode", "info", 0, 0, 1, 1, "") +
                 _node("ComponentNode", "status", 0, 240, 700, 220, sets))


def _detail_page():
    text = _text("text", 0, 0, 620, 40, 20, lines=True)
    return _node("ComponentNode", "page2", 0, 50, 680, 480, _scroll("slv_detail", 660, 420, text))


def _title_template():
    return _node("ComponentNode", "origin_title", 0, 0, 620, 40, _text("txt_title", 0, 4, 620, 32, 22, colour="E0C080"))


def _skill_page():
    info = _node("ComponentNode", "origin_info", 0, 0, 620, 130,
                 _image("chara_pic_b", 0, 0, 96, 96) + _text("txt_name", 110, 0, 510, 28, 22) +
                 _text("text", 110, 32, 510, 30, 18, lines=True, colour="C8C0B0"))
    origin = _node("ComponentNode", "origin_skill", 0, 0, 620, 170, _title_template() + info)
    return _node("ComponentNode", "page3", 0, 50, 680, 480, _scroll("slv_skill", 660, 420) + origin)


def _ability_page():
    texts = (_text("txt_name", 0, 0, 620, 28, 22) + _text("txt_ruby", 0, 28, 620, 20, 14, colour="A8A090") +
             _text("txt_status", 0, 50, 620, 22, 16, colour="C8C0B0"))
    info = _node("ComponentNode", "origin_info", 0, 0, 620, 240,
                 _node("ComponentNode", "grp_img", 0, 0, 200, 120, _image("chara_pic_zq", 0, 0, 200, 120)) +
                 _node("ComponentNode", "info", 0, 124, 620, 76, texts) +
                 _text("text", 0, 204, 620, 30, 18, lines=True, colour="C8C0B0"))
    origin = _node("ComponentNode", "origin_vessik", 0, 0, 620, 280, _title_template() + info)
    return _node("ComponentNode", "page4", 0, 50, 680, 480, _scroll("slv_vessik", 660, 420) + origin)


def _tab():
    """The file of the tab "tab_page": its four toggle buttons ("button1"
    first, where an opened entry puts the focus) and pages."""
    tabs = "".join(_button(f"button{n}", (n - 1) * 160, 0, 150, 40, "2a3048",
                           _text("label", 0, 6, 150, 30, 20, f"m_talvek_tab_{n}"), f"tab_{n}", n == 1)
                   for n in range(1, 5))
    pages = (_node("ButtonSetComponentNode", "set", 0, 0, 640, 40, tabs) + _status_page() + _detail_page() +
             _skill_page() + _ability_page())
    return _component("TabComponentNode", TAB_FILE, 690, 540, pages, "<ButtonSetName>set</ButtonSetName>")


def _information():
    """The file of an information node: the cards and the tab."""
    return _component("ComponentNode", INFO_FILE, 840, 540,
                      _image("tarot", 0, 50, 120, 200) + _image("tarot_b", 30, 270, 60, 100) +
                      _reference("Tab", "tab_page", 150, 0, 690, 540, TAB_FILE))


def _chips():
    w, h = BAND
    return "".join(f"<Chip><Position><X>0</X><Y>{n * h}</Y></Position>{_size(w, h)}</Chip>" for n in range(len(NAMES)))


def layout():
    """The layer of both forms, as XML."""
    w, h = BAND
    # A button shows its companion's band of the title sheet.
    buttons = "".join(
        _button(f"btn_{n:02d}", 0, (n - 1) * 46, w, h, None,
                _image("image", 0, 0, w, h, asset="talvektxt01") + _image("select", 0, h - 4, w, 4, "c0a050", True),
                f"sel_btn_{n:02d}") for n in range(1, INFO_NODES + 1))
    # Each copy keeps its opening and closing animations on a clock of its
    # own (a file's timeline would run on the layer's).
    animations = "<IsVisible>false</IsVisible><Children/>" + _timeline((("in_start", 6), ("out_start", 3)))
    infos = "".join(_reference("", f"talvek_info{n:02d}", 420, 100, 840, 540, INFO_FILE, animations)
                    for n in range(1, INFO_NODES + 1))
    back = _button("to_back", 40, 630, 200, 48, "283048",
                   _text("txt", 0, 8, 200, 36, 26, "gal_back").replace(
                       "<FontSize>", "<Alignment>CenterMiddle</Alignment><FontSize>", 1), "to_back",
                   tag="to_back")
    root = (_image("panel", 0, 0, 1280, 720, "1a1a28") + _text("caption", 60, 30, 600, 60, 40, "gal_talvek") +
            _node("WidgetNode", "grp_btn", 60, 110, w, 510, buttons) +
            _node("WidgetNode", "talvek", 0, 0, 1280, 720, infos) + back)
    assets = f"<Asset><ChipList>{_chips()}</ChipList><Label>talvektxt01</Label><Path>{SHEET}</Path></Asset>"
    return ('<?xml version="1.0" encoding="utf-8"?>\n<Layer xmlns:xsi="x"><ResolutionWidth>1280</ResolutionWidth>'
            f"<ResolutionHeight>720</ResolutionHeight><ImageAssets>{assets}</ImageAssets><Widgets>"
            f"<WidgetNode><Name>menu_root</Name><Tag>menu_root</Tag>{_size(1280, 720)}<Children>{root}</Children>"
            f"{_timeline((('in_start', 8),))}</WidgetNode><WidgetNode><Name>menu_signal</Name><Children>"
            f"<WidgetNode><Name>keyguide</Name>{_size(400, 40)}<Children/></WidgetNode></Children></WidgetNode>"
            "</Widgets></Layer>\n")


def write_layouts(out):
    """The layer and its component files, into the GUI root."""
    gui = os.path.join(out, RESOURCE_ROOT, "gui")
    files = [("layers_cm", "talvek", layout()), ("components", INFO_FILE, _information()),
             ("components", TAB_FILE, _tab()), ("components", GAUGE_FILE, _gauges())]
    for folder, name, text in files:
        os.makedirs(os.path.join(gui, folder), exist_ok=True)
        with open(os.path.join(gui, folder, name + ".gut"), "w", encoding="utf-8") as f:
            f.write(text)


def _flat(title, width, height, colour):
    """The colour, opaque (no alpha to store), in a lighter frame, with the title."""
    frame = max(2, min(width, height) // 30)
    return (["-size", f"{width}x{height}", f"xc:#{colour}", "-fill", "none", "-stroke", pictures.lighter(colour),
             "-strokewidth", str(frame), "-draw", f"rectangle {frame},{frame} {width - 1 - frame},{height - 1 - frame}"]
            + pictures.label(title, max(10, height // 8)))


def _panels():
    """(file below the textures, drawing arguments) of every panel."""
    panels = []
    for slot, (name, colour) in enumerate(zip(NAMES, COLOURS)):
        folder = f"40_chara{slot}"
        panels.append((f"{folder}/40_chara_{slot:02d}a", _flat(name, 160, 220, colour)))
        panels.append((f"{folder}/40_chara_{slot:02d}ab", _flat(name[0], 64, 64, pictures.lighter(colour, 32)[1:])))
        panels.append((f"{folder}/skill_{slot:02d}", _flat("Skill", 96, 96, colour)))
        if slot < CARD_SLOTS:
            panels.append((f"40_status/40_tarot_{slot:02d}a", _flat(name, 120, 200, colour)))
            panels.append((f"40_status/40_tarot_{slot:02d}ab", _flat("*", 60, 100, "30283a")))
    for name, colour in ABILITIES:
        panels.append((f"41_quarnel/{name}", _flat(name[3:].capitalize(), 200, 120, colour)))
    return panels


def picture_jobs(out, convert, cwebp):
    """One callable a picture: the panels and the title sheet."""
    textures = os.path.join(out, RESOURCE_ROOT, GUI_TEXTURE_FOLDER)
    jobs = []
    for name, arguments in _panels():
        target = os.path.join(textures, name + WEBP)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        jobs.append(lambda a=arguments, t=target: pictures.write_picture(a, t, convert, cwebp))
    w, h = BAND
    sheet = pictures.text(list(NAMES), w, h * len(NAMES), "f0e8d8")
    os.makedirs(textures, exist_ok=True)
    jobs.append(lambda: pictures.write_picture(sheet, os.path.join(textures, SHEET), convert, cwebp))
    return jobs
