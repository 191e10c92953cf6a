#!/usr/bin/env bash
# Usage: kag_story_flags.sh PYTHON MKKAGDATA DVTOOL KAG_FIXTURES
# Plays story_flags.ks of the flow case with `dvtool kag flags`: two companions
# met, the first one's status menu, the lance (weapons position 3, slot 4),
# companion 4's patron change and flowchart node 33. A jump back to line 1
# takes the play's part back newest first; the installation's part stays.
set -euo pipefail
python=$1
mkkagdata=$2
dvtool=$3
sources=$4
. "$(dirname "$0")/../check.sh"

# has LINE...: each LINE is a whole line of the output.
has() {
  for line in "$@"; do
    grep -q -x -F -- "$line" "$work/out" || fail "'$line' missing from: $(tr '\n' '|' <"$work/out")"
  done
}

"$python" "$mkkagdata" "$sources/flow" "$work/flow" || fail "flow: mkkagdata exited $?"

# Forward only: both records hold everything, one notice per kind queued.
"$dvtool" kag flags --data "$work/flow" story_flags.ks >"$work/out" 2>"$work/log" \
  || fail "story_flags.ks: dvtool exited $? ($(tail -n 3 "$work/log"))"
has "context talvek0 statusopen=1 listopen=1" "context talvek0 listbyst=1" "context talvek1 statusopen=1 listopen=1" \
  "context talvek4 currentpatron=2" "system talvek4 currentpatron=2" "context weapon 0x10" "system weapon 0x10" \
  "flowopen word 1 0x2"
expect "notices forward" "notice string_msg_newtalvek|notice string_msg_newweapon|" \
  "$(grep '^notice ' "$work/out" | tr '\n' '|')"

# Back to line 1: the play's records taken back, the installation's kept.
"$dvtool" kag flags --data "$work/flow" --back-to 1 story_flags.ks >"$work/out" 2>"$work/log" \
  || fail "story_flags.ks --back-to 1: dvtool exited $? ($(tail -n 3 "$work/log"))"
expect "newtalvek notices" 1 "$(grep -c -x -F "notice string_msg_newtalvek" "$work/out" || true)"
has "system talvek0 statusopen=1 listopen=1" "context talvek0 statusopen=0 listopen=0" "context talvek0 listbyst=0" \
  "context talvek1 statusopen=0 listopen=0" "system talvek1 statusopen=1 listopen=1" \
  "context talvek4 currentpatron=6" "system talvek4 currentpatron=2" "context weapon 0" "system weapon 0x10" \
  "flowopen word 1 0x2"
expect "flow words" 1 "$(grep -c '^flowopen word ' "$work/out" || true)"

# A usage error names the command.
"$dvtool" kag flags --back-to x story_flags.ks >/dev/null 2>"$work/log" && fail "a bad --back-to was accepted"
grep -q "usage: dvtool kag" "$work/log" || fail "no usage line for a bad --back-to"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story flags: all checks passed"
