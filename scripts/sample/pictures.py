"""The sample's pictures from images.txt: drawn by ImageMagick, WebP ones
encoded by cwebp. Every drawing is fixed by its recipe line (no random
input), and neither writer is let keep a date, so two runs write the same
bytes."""
import os

from recipes import (ENGINE_GUI_TEXTURES, GUI_TEXTURE_FOLDER, GUI_TEXTURES, PACKS, RESIDENT, SYSTEM, RecipeError,
                     lines_of, name_in_folder, place_of, run, staging_folder)

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# Words in Japanese (the shrine's fortune characters) need a CJK face.
JAPANESE_FONT = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"
# No creation or modification dates in the PNG, no other metadata.
PNG_WITHOUT_DATES = ["-strip", "-define", "png:exclude-chunks=date,time"]
WEBP_QUALITY = "70"
GRID_STEP = 120
BLIND_COUNT = 8


def lighter(colour, amount=64):
    return "#" + "".join(f"{min(255, int(colour[i:i + 2], 16) + amount):02x}" for i in (0, 2, 4))


def label(text, point_size, colour="white"):
    return ["-font", LABEL_FONT, "-fill", colour, "-stroke", "none", "-pointsize", str(point_size),
            "-gravity", "center", "-annotate", "+0+0", text, "-gravity", "northwest"]


def backdrop(name, width, height, colour):
    lines = [f"line {x},0 {x},{height}" for x in range(0, width, GRID_STEP)]
    lines += [f"line 0,{y} {width},{y}" for y in range(0, height, GRID_STEP)]
    return (["-size", f"{width}x{height}", f"xc:#{colour}", "-stroke", lighter(colour), "-strokewidth", "2",
             "-draw", " ".join(lines)] + label(name, height // 12))


def slot_picture(name, width, height, colour):
    # A save slot's picture is a screen capture, its rows stored bottom-up as
    # the screen is read; the loader hands them on as stored.
    return backdrop(name, width, height, colour) + ["-flip"]


def figure(name, width, height, colour):
    head = width // 6
    centre = width // 2
    return ["-size", f"{width}x{height}", "xc:none", "-fill", f"#{colour}", "-stroke", lighter(colour),
            "-strokewidth", "4",
            "-draw", f"circle {centre},{head * 2} {centre},{head}",
            "-draw", f"roundrectangle {width // 5},{head * 3 + head // 2} {width - width // 5},{height - 8} "
                     f"{head // 2},{head // 2}"] + label(name, max(12, width // 12))


def panel(name, width, height, colour):
    """A translucent rounded panel with `name` on it; none for an empty name."""
    margin = max(2, min(width, height) // 40)
    shape = ["-size", f"{width}x{height}", "xc:none", "-fill", f"#{colour}c0", "-stroke", "#ffffffe0",
             "-strokewidth", str(max(2, margin // 2)),
             "-draw", f"roundrectangle {margin},{margin} {width - margin},{height - margin} "
                      f"{margin * 4},{margin * 4}"]
    return shape + label(name, max(12, height // 8)) if name else shape


def flat(name, width, height, colour):
    """The colour, opaque (no alpha to store), in a lighter frame, with the name."""
    frame = max(2, min(width, height) // 30)
    return ["-size", f"{width}x{height}", f"xc:#{colour}", "-fill", "none", "-stroke", lighter(colour),
            "-strokewidth", str(frame),
            "-draw", f"rectangle {frame},{frame} {width - 1 - frame},{height - 1 - frame}"] + \
        label(name, max(12, height // 6))


def text(lines, width, height, colour, font=LABEL_FONT):
    """Lines of text in the colour on a transparent ground, centred, each in
    an equal band of the height; an empty line leaves its band empty."""
    band = height // len(lines)
    point_size = max(8, band * 3 // 5)
    arguments = ["-size", f"{width}x{height}", "xc:none", "-font", font, "-fill", f"#{colour}",
                 "-stroke", "none", "-pointsize", str(point_size), "-gravity", "north"]
    for number, line in enumerate(lines):
        if line:
            arguments += ["-annotate", f"+0+{number * band + (band - point_size) // 2}", line]
    return arguments + ["-gravity", "northwest"]


def rule(kind, width, height):
    """Grey transition rules: black is where the transition starts."""
    vertical = ["-size", f"{width}x{height}", "gradient:black-white"]
    shapes = {
        "rule-flat": ["-size", f"{width}x{height}", "xc:gray50"],
        "rule-x": ["-size", f"{height}x{width}", "gradient:black-white", "-rotate", "-90"],
        "rule-y": vertical,
        "rule-y-up": ["-size", f"{width}x{height}", "gradient:white-black"],
        "rule-radial": ["-size", f"{width}x{height}", "radial-gradient:black-white"],
        "rule-diagonal": ["-size", f"{width}x{height}", "xc:", "-fx", "(i/w+j/h)/2"],
        "rule-blinds-x": ["-size", f"{width}x{height}", "xc:", "-fx", f"mod(i,w/{BLIND_COUNT})/(w/{BLIND_COUNT})"],
        "rule-blinds-y": ["-size", f"{width}x{height}", "xc:", "-fx", f"mod(j,h/{BLIND_COUNT})/(h/{BLIND_COUNT})"],
    }
    return shapes[kind] + ["-colorspace", "gray"]


def cells(columns, rows, width, height, colour, names=()):
    """A sheet of cells, row by row, frame 0 at the top left, each titled by
    its name or, without names, numbered."""
    point_size = max(8, height // 2)
    draws = []
    for frame in range(columns * rows):
        left, top = (frame % columns) * width, (frame // columns) * height
        text = names[frame] if names else str(frame)
        x = left + width // 2 - len(text) * point_size * 3 // 10
        y = top + height // 2 + point_size * 35 // 100
        draws.append(f"stroke {lighter(colour)} fill none rectangle {left},{top} {left + width - 1},{top + height - 1}")
        draws.append(f"stroke none fill white text {x},{y} '{text}'")
    return ["-size", f"{width * columns}x{height * rows}", f"xc:#{colour}", "-font", LABEL_FONT,
            "-pointsize", str(point_size), "-draw", " ".join(draws)]


# The characters of a numerical node's strip, a cell each: the digits, then
# the slash, colon and question mark.
STRIP_CHARACTERS = "0123456789/:?"


def digits(width, height, colour):
    """A numerical node's strip: each character of STRIP_CHARACTERS in the
    colour, centred in a cell of WIDTHxHEIGHT, on a transparent ground."""
    point_size = max(8, height * 3 // 4)
    arguments = ["-size", f"{width * len(STRIP_CHARACTERS)}x{height}", "xc:none", "-font", LABEL_FONT,
                 "-fill", f"#{colour}", "-stroke", "none", "-pointsize", str(point_size), "-gravity", "west"]
    for cell, character in enumerate(STRIP_CHARACTERS):
        # An advance of about 0.64 em centres DejaVu Sans' figures.
        arguments += ["-annotate", f"+{cell * width + (width - point_size * 16 // 25) // 2}+0", character]
    return arguments + ["-gravity", "northwest"]


def petals(count, width, height, colour):
    """One petal turning over `count` frames, side by side."""
    draws = []
    for frame in range(count):
        angle = frame * 180 // count
        draws.append(f"push graphic-context translate {frame * width + width // 2},{height // 2} rotate {angle} "
                     f"ellipse 0,0 {width * 2 // 5},{height // 5} 0,360 pop graphic-context")
    return ["-size", f"{width * count}x{height}", "xc:none", "-fill", f"#{colour}", "-stroke", lighter(colour, 32),
            "-draw", " ".join(draws)]


def arrow(width, height, colour):
    """A pointer: its tip at the top left, outlined so it shows on any ground."""
    points = f"1,1 {width - 2},{height * 11 // 16} {width * 7 // 16},{height * 5 // 8} {width // 4},{height - 2}"
    return ["-size", f"{width}x{height}", "xc:none", "-fill", f"#{colour}", "-stroke", "#000000",
            "-strokewidth", "1", "-draw", f"polygon {points}"]


def ring(width, height, colour):
    """A ring in the colour on a transparent ground, filling the picture."""
    stroke = max(2, min(width, height) // 8)
    return ["-size", f"{width}x{height}", "xc:none", "-fill", "none", "-stroke", f"#{colour}",
            "-strokewidth", str(stroke),
            "-draw", f"ellipse {width // 2},{height // 2} {width // 2 - stroke},{height // 2 - stroke} 0,360"]


def unsafe_words(line):
    # ImageMagick reads a text starting with "@" from a file and expands
    # "%" and "\" escapes: a recipe's words are drawn as they stand.
    return line.startswith("@") or "%" in line or "\\" in line


def picture_words(words, where):
    line = " ".join(words)
    if unsafe_words(line):
        raise RecipeError(f"{where}: words may not start with '@' nor hold '%' or '\\'")
    return "" if line == "-" else line


def drawing(name, kind, width, height, colour, where, words):
    title = os.path.splitext(os.path.basename(name))[0]
    if kind in ("text", "text-ja"):
        if not words:
            raise RecipeError(f"{where}: a text picture needs its text after the colour")
        lines = " ".join(words).split("|")
        if any(unsafe_words(line) for line in lines):
            raise RecipeError(f"{where}: a text line may not start with '@' nor hold '%' or '\\'")
        return text(lines, width, height, colour, JAPANESE_FONT if kind == "text-ja" else LABEL_FONT)
    if kind == "panel":
        # Words, when given, stand in for the picture's name; "-" alone
        # leaves the panel bare.
        return panel(picture_words(words, where) if words else title, width, height, colour)
    if kind.startswith("cells:"):
        try:
            columns, rows = (int(side) for side in kind[len("cells:"):].split("x"))
        except ValueError:
            raise RecipeError(f"{where}: expected cells:COLUMNSxROWS") from None
        names = " ".join(words).split("|") if words else []
        if names and len(names) != columns * rows:
            raise RecipeError(f"{where}: {len(names)} cell names for {columns * rows} cells")
        if any(unsafe_words(name) or "'" in name for name in names):
            raise RecipeError(f"{where}: a cell name may not start with '@' nor hold '%', '\\' or a quote")
        return cells(columns, rows, width, height, colour, names)
    if words:
        raise RecipeError(f"{where}: only a text, panel or cells picture takes words after the colour")
    if kind == "backdrop":
        return backdrop(title, width, height, colour)
    if kind == "slot-picture":
        return slot_picture(title, width, height, colour)
    if kind == "figure":
        return figure(title, width, height, colour)
    if kind == "flat":
        return flat(title, width, height, colour)
    if kind == "arrow":
        return arrow(width, height, colour)
    if kind == "ring":
        return ring(width, height, colour)
    if kind == "digits":
        return digits(width, height, colour)
    if kind.startswith("rule-"):
        try:
            return rule(kind, width, height)
        except KeyError:
            raise RecipeError(f"{where}: unknown rule '{kind}'") from None
    if kind.startswith("petals:") and kind[len("petals:"):].isdigit():
        return petals(int(kind[len("petals:"):]), width, height, colour)
    raise RecipeError(f"{where}: unknown kind '{kind}'")


def parse_line(number, fields):
    where = f"images.txt:{number}"
    if len(fields) < 5:
        raise RecipeError(f"{where}: expected PLACE NAME KIND WIDTHxHEIGHT COLOUR")
    place, name, kind, size, colour = fields[:5]
    place_of(place, where, (RESIDENT, GUI_TEXTURES, SYSTEM, ENGINE_GUI_TEXTURES))
    name_in_folder(name, where)
    # The packs hold no folders (mkfileinfo packs one folder's files).
    if place in PACKS and "/" in name:
        raise RecipeError(f"{where}: a packed picture has no folder")
    if not name.endswith((".webp", ".png")):
        raise RecipeError(f"{where}: {name} is neither .webp nor .png")
    try:
        width, height = (int(side) for side in size.split("x"))
    except ValueError:
        raise RecipeError(f"{where}: bad size '{size}'") from None
    if not (1 <= width <= 4096 and 1 <= height <= 4096):
        raise RecipeError(f"{where}: sides are 1 to 4096")
    if colour != "-" and (len(colour) != 6 or any(c not in "0123456789abcdefABCDEF" for c in colour)):
        raise RecipeError(f"{where}: colour is RRGGBB or '-'")
    return place, name, drawing(name, kind, width, height, colour.lower(), where, fields[5:])


def picture_jobs(recipe, staging, resource_root, system_root, engine_gui_root, convert, cwebp):
    """One callable a picture, each writing its file: loose pictures into
    the resource root, its GUI textures, the engine's system folder or the
    textures of the engine's GUI root, packed ones into their pack's staging
    folder."""
    jobs = []
    loose = {RESIDENT: resource_root, GUI_TEXTURES: os.path.join(resource_root, GUI_TEXTURE_FOLDER),
             SYSTEM: system_root, ENGINE_GUI_TEXTURES: os.path.join(engine_gui_root, "textures")}
    for number, fields in lines_of(recipe):
        place, name, arguments = parse_line(number, fields)
        folder = loose.get(place) or staging_folder(staging, place)
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        jobs.append(lambda a=arguments, t=target: write_picture(a, t, convert, cwebp))
    return jobs


def write_picture(arguments, target, convert, cwebp):
    if target.endswith(".png"):
        run([convert] + arguments + PNG_WITHOUT_DATES + ["png32:" + target])
        return
    drawn = target + ".png"
    run([convert] + arguments + PNG_WITHOUT_DATES + ["png32:" + drawn])
    run([cwebp, "-quiet", "-q", WEBP_QUALITY, "-metadata", "none", drawn, "-o", target])
    os.remove(drawn)
