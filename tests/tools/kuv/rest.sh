#!/usr/bin/env bash
# Usage: rest.sh DVTOOL
# The team and block-list requests as the client sends them: paths by list
# kind with their numbers, the caller's texts percent-encoded in paths and
# queries, compact bodies with ascending keys and JSON-string values, the
# forwarding slots sending what their targets send, and a kind without a
# list refused before anything is sent.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

rest() {
  "$dvtool" kuv rest "$@" 2>/dev/null || true
}

expect "own teams" "GET /team/me/list/0/20" "$(rest getTeamList 2 0 20)"
expect "no such kind" "refused -15023" "$(rest getTeamList 0 0 20)"
expect "create" 'POST /team/me/new {"name":"A","teamProfile":"{\"x\":1}"}' \
  "$(rest createTeam name=A 'teamProfile={"x":1}')"
expect "block a quote" 'POST /user/block/add {"targetUserId":"a\"b"}' "$(rest addBlock 'a"b')"
expect "block list" "GET /user/block/get/0/10?namelike=a%20b" "$(rest getBlockList 0 10 'a b')"
expect "members" "GET /team/member/list/t%2F1/0/5" "$(rest getTeamMemberList t/1 0 5)"
expect "invited, dot segment" "GET /team/me/invite/list/%2E%2E/1/2" "$(rest getTeamInviteList .. 1 2)"
expect "kick is remove" "$(rest removeTeamMember 't?1' u-1 u-2)" "$(rest kickTeamMember 't?1' u-1 u-2)"
expect "remove" 'POST /team/me/remove/t%3F1 {"ids":["u-1","u-2"]}' "$(rest removeTeamMember 't?1' u-1 u-2)"
expect "decline is reject" 'POST /team/me/reject {"teamIds":["t1"]}' "$(rest declineTeams t1)"
expect "disband" "POST /team/me/disband/t1 {}" "$(rest disbandTeam t1)"
"$dvtool" kuv rest createTeam nokey >/dev/null 2>&1 && fail "a word without '=' is taken"
[ "$failures" -eq 0 ]
