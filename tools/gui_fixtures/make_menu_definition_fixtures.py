#!/usr/bin/env python3
"""Writes the malformed inputs of the menu definition harness
(tests/fixtures/malformed/menu_definition/): "hLayer" elements as
fuzz/menu_definition_fuzz.cpp reads them. The small ones are written out
here; the big ones (many actions, long texts, deep nesting) are generated.

Usage: make_menu_definition_fixtures.py
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "tests/fixtures/malformed/menu_definition"

# The XML parser refuses elements nested deeper than 100.
PARSER_DEPTH_LIMIT = 100


def write(name, text):
    (OUT / name).write_text(text, encoding="utf-8")


def hlayer(inner):
    return "<hLayer><layer>h</layer>" + inner + "</hLayer>\n"


def trigger(kind, inner, attributes=""):
    return '<triggers><trigger %s type="%s">%s</trigger></triggers>' % (attributes, kind, inner)


def main():
    OUT.mkdir(parents=True, exist_ok=True)

    # Triggers, actions and flicks without a "type": all skipped.
    write("missing_type.gut", hlayer(
        "<triggers><trigger><actions><action><nextMenu>B</nextMenu></action></actions></trigger>"
        '<trigger type="ActionController"><actions><action/><action name="x"/></actions></trigger>'
        '<trigger type="FlickController"><flicks><flick><direction>up</direction></flick></flicks></trigger>'
        "</triggers>"))

    # A first attribute of another name, with "type" second.
    write("other_first_attribute.gut", hlayer(
        '<triggers><trigger kind="x" type="ActionController"/>'
        '<trigger type="ActionController"><actions>'
        '<action mode="1" type="PushAction"><nextMenu>B</nextMenu></action>'
        '<action type="OpenCloseAction"><openMenu delay="1" priority="2">A</openMenu>'
        '<showWidget tag="x" menu="A">t</showWidget></action>'
        '<action type="DialogAction"><openMenu no="1" type="2">D</openMenu></action>'
        "</actions></trigger></triggers>"))

    # Empty texts, words of the wrong case and numbers that do not parse.
    write("bad_values.gut", hlayer(
        "<smooth/><backbutton>TRUE</backbutton><offsetpos><x>abc</x><y>1e999</y></offsetpos>"
        "<rot><a>nan</a><b>-inf</b></rot><scale/><center>centermiddle</center><coodcustom/>"
        "<shadow><x>99999999999</x><y>-</y><r/><g/><b/><a>0x10</a></shadow>"
        + trigger("ActionController",
                  '<actions><action type="OpenCloseAction"><openMenu priority="x" delay="-1" time="nan"/>'
                  '<closeMenu delay="1e39">C</closeMenu><switchMenu priority="70000">S</switchMenu>'
                  "<showWidget>t</showWidget><hideWidget menu=\"\">t</hideWidget></action>"
                  '<action type="ReplaceAction"><nextMenu/><showWidget/><hideNextWidget>n</hideNextWidget></action>'
                  "</actions><trasitions><trasition/><trasition>Alpha</trasition><trasition>slide</trasition>"
                  "</trasitions>")))

    # "trasitions" nested as deep as the parser allows, and deeper (refused).
    for name, depth in (("deep_trasitions.gut", PARSER_DEPTH_LIMIT - 6), ("too_deep_trasitions.gut", 150)):
        nested = "<trasitions><trasition>alpha</trasition>" * depth + "</trasitions>" * depth
        write(name, hlayer(trigger("FlickController", nested)))

    # 10,000 actions of every type in one controller, most of them bare to
    # keep the file small, every fiftieth with keys; and 200 flicks.
    types = ["PopAction", "PushAction", "ReplaceAction", "ReplaceCrossAction", "OpenCloseAction",
             "WidgetAction", "RollOverAction", "RollOutAction", "DialogAction"]
    keys = '<nextMenu>m%d</nextMenu><openMenu delay="%d">m%d</openMenu><showWidget menu="m">w%d</showWidget>'
    actions = "".join(
        '<action type="%s">%s</action>' % (types[i % len(types)], keys % (i, i % 7, i % 50, i % 11))
        if i % 50 == 0 else '<action type="%s"/>' % types[i % len(types)] for i in range(10000))
    flicks = '<flick type="PushAction"><direction>left</direction><nextMenu>f</nextMenu></flick>' * 200
    write("many_actions.gut", hlayer(
        "<triggers>" + '<trigger type="ActionController"><actions>' + actions + "</actions></trigger>"
        + '<trigger type="FlickController"><flicks>' + flicks + "</flicks></trigger></triggers>"))

    # Texts of 600 bytes wherever a name, word or number is read.
    long = "n" * 600
    digits = "9" * 600
    write("long_texts.gut",
          "<hLayer><layer>%s</layer><center>%s</center><offsetpos><x>%s</x><y>%s</y></offsetpos>" % (
              long, long, digits, "0." + digits)
          + "<triggers>"
          + '<trigger type="SwipeController"><nextMenu>%s</nextMenu><prevMenu>%s</prevMenu></trigger>' % (
              long, long)
          + '<trigger type="ActionController"><actions>'
          + '<action type="PushAction"><triggerAction>%s</triggerAction><nextMenu>%s</nextMenu></action>' % (
              long, long)
          + ('<action type="OpenCloseAction"><openMenu delay="%s" time="%s" priority="%s">%s</openMenu>'
             '<showWidget menu="%s">%s</showWidget></action>' % (digits, digits, digits, long, long, long))
          + '<action type="WidgetAction"><switchWidget>%s</switchWidget></action>' % long
          + "</actions><trasitions><trasition>%s</trasition></trasitions></trigger>" % ("slide" * 120)
          + '<trigger type="%s"/>' % long
          + "</triggers></hLayer>\n")


if __name__ == "__main__":
    main()
