#!/usr/bin/env bash
# Usage: request.sh DVTOOL
# The group and matching-id requests as the client writes them: the whole
# envelope line for line, ids raw only when they are JSON on their own, a
# quote kept inside its string, the suffixed matching id from the
# application identifier's digest, and booleans raw with no limit when it
# is 0 and no empty object.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

id=0123456789abcdef0123456789abcdef
# params_line ARGS...: the fifth line of the request the operation sends.
params_line() {
  "$dvtool" kuv request "$@" --id "$id" 2>/dev/null | sed -n 5p
}

expect "envelope" '{
  "jsonrpc": "2.0",
  "method": "INVITE_GROUP",
  "params": {
"userId": 12345  },
  "id": "0123456789abcdef0123456789abcdef"
}' "$("$dvtool" kuv request inviteGroup userId=12345 --id "$id" 2>/dev/null)"
expect "text id" '"userId": "ab12"  },' "$(params_line inviteGroup userId=ab12)"
expect "quote in an id" '"userId": "a\"b"  },' "$(params_line inviteGroup 'userId=a"b')"
digest=$(printf '%s' a.b.c | md5sum | cut -d' ' -f1)
expect "matching id suffix" "\"newMatchingId\": \"${digest}_eu\"  }," \
  "$(params_line changeMatchingIdSuffix suffix=eu --app-id a.b.c)"
expect "reset to the default" "\"newMatchingId\": \"${digest}\"  }," "$(params_line resetMatchingId --app-id a.b.c)"
expect "create group" '"isAutoDisband": true,"canInviteAnyMember": false  },' \
  "$(params_line createGroup limit=0 isAutoDisband=true canInviteAnyMember=false 'groupInfo={}')"
expect "leave group" '"userId": "u-1"  },' "$(params_line leaveGroup --uuid u-1)"
expect "no parameters" '  },' "$(params_line getEnterRoom)"
"$dvtool" kuv request createGroup 'groupInfo={' >/dev/null 2>&1 && fail "a JSON value that does not parse is taken"
[ "$failures" -eq 0 ]
