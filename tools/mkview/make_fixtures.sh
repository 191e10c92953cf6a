#!/usr/bin/env bash
# Writes the view definition fixtures: tests/fixtures/view/NAME.xml from
# views/NAME.txt, the sample game's data/sample/src/files/data/root/system/
# dravel.tvnview.xml from sample/dravel.tvnview.txt and its game views
# (…/root/resident/tvnview.xml) from sample/tvnview.txt, and the reader's malformed inputs
# (tests/fixtures/malformed/tvnview/), most from descriptions below, damaged
# or extended with head, sed and printf.
# Usage: make_fixtures.sh PATH_TO_MKVIEW
set -euo pipefail
mkview=${1:?usage: $0 PATH_TO_MKVIEW}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
views="$root/tests/fixtures/view"
out="$root/tests/fixtures/malformed/tvnview"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$views" "$out"

for source in "$here"/views/*.txt; do
  "$mkview" "$source" "$views/$(basename "$source" .txt).xml"
done
# The sample game's engine view definition.
"$mkview" "$here/sample/dravel.tvnview.txt" "$root/data/sample/src/files/data/root/system/dravel.tvnview.xml"
# The sample game's views.
"$mkview" "$here/sample/tvnview.txt" \
  "$root/data/sample/src/files/data/root/data/tolvan/release/root/resident/tvnview.xml"

# Writes $out/NAME.xml from the description on standard input.
described() {
  cat >"$work/$1.txt"
  "$mkview" "$work/$1.txt" "$out/$1.xml"
}

described own_parent <<'TXT'
page @views
box tvnview 0 0 80 30
page self@view
box f 0 0 100 100 label=main@frame
box a 5 5 10 10 parent=a
box b 5 5 10 10 parent=b label=b@widget
TXT

described parent_cycle <<'TXT'
page @views
box tvnview 0 0 80 30
page cycle@view
box a 5 5 10 10 parent=b
box b 5 5 10 10 parent=a
box c 1 1 10 10 parent=e
box d 1 1 10 10 parent=c
box e 1 1 10 10 parent=d
edge ab a b style=
TXT

described missing_edge_end <<'TXT'
page @views
box tvnview 0 0 80 30
edge gone tvnview nowhere style=
edge back nowhere tvnview style=startArrow=block;
TXT

described percent_name <<'TXT'
page @views
box tvnview 0 0 80 30
box %n%s 0 100 80 30 detail=%n%s%n
page %n%s%n@view
box f%n 0 0 100 100 label=%n%s@frame
box l%s 0 0 100 100 label=%s%n@layer parent=x%n
box c%n 0 0 10 10 label=%n%s%p parent=%s
TXT

described bracket_frame <<'TXT'
page @views
box tvnview 0 0 80 30
page tvnview@view
box f 0 0 100 100 label=[@frame
box l 0 0 100 100 label=(@layer parent=f
box w 0 0 100 100 label=*@widget parent=l
TXT

described odd_numbers <<'TXT'
page @views
box tvnview 99999999999 -99999999999 80 30
box far 0 0 2147483647 2147483647 parent=tvnview
edge nan tvnview far style=exitX=nan;exitY=inf;entryX=-inf;entryY=1e39;
edge huge tvnview far style=exitX=1e30;exitY=0;entryX=0;entryY=0;
edge points far tvnview style= points="99999999999,1 -99999999999,x"
TXT

# A long parent chain: positions add up without deep recursion.
{
  echo "page @views"
  echo "box n0 1 1 10 10"
  for i in $(seq 1 1000); do echo "box n$i 1 1 10 10 parent=n$((i - 1))"; done
} | described long_parent_chain

# One cell more than a definition may hold (Diagram::kMaxCells): refused
# before any page is read.
{
  printf '<mxfile><diagram name="@views"><mxGraphModel><root>\n'
  for i in $(seq 1 8193); do printf '<mxCell id="c%d" parent="1"/>\n' "$i"; done
  printf '</root></mxGraphModel></diagram></mxfile>\n'
} >"$out/over_cell_limit.xml"

# A label of 1 MiB.
{
  echo "page @views"
  printf 'box big 0 0 10 10 label=%s\n' "$(head -c 1048576 /dev/zero | tr '\0' 'x')@frame"
} | described huge_label

# Cut in the middle of a cell.
head -c 700 "$views/links.xml" >"$out/cut_xml.xml"

# A page in the editor's compressed form: its content is encoded text.
cat >"$out/compressed_page.xml" <<'XML'
<mxfile><diagram id="z" name="@views">7VhNb5tAEP01HCsBC9g5xk7SHnqIlEPbU7SGMawCLNpdJ3Z/fQdYDBhQrCYpVh</diagram></mxfile>
XML

# Cells without geometry, without id, and an object without its mxCell.
cat >"$out/no_geometry.xml" <<'XML'
<mxfile><diagram name="@views"><mxGraphModel><root>
<mxCell id="0"/><mxCell id="1" parent="0"/>
<mxCell id="a" value="tvnview" vertex="1" parent="1"/>
<mxCell value="noid" vertex="1" parent="1"><mxGeometry width="1" height="1" as="geometry"/></mxCell>
<object label="lonely" id="o"><mxGeometry width="1" height="1" as="geometry"/></object>
<mxCell id="e" source="a" target="a" style="" edge="1" parent="1"/>
</root></mxGraphModel></diagram></mxfile>
XML
