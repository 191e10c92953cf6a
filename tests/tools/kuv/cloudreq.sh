#!/usr/bin/env bash
# Usage: cloudreq.sh DVTOOL
# The cloud-save request the live-service client makes: choosing wins over
# downloading, neither uploads, and each flag reaches its manager field.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

req() {
  "$dvtool" kuv cloudreq "$@" 2>/dev/null || true
}

expect "choose over download" "mode 2 choose 1 showDialogs 1 resetBeforeUpload 1 restartAfter 0 infoOnly 0" \
  "$(req --choose --download --reset)"
expect "no flag uploads" "mode -1 choose 0 showDialogs 1 resetBeforeUpload 0 restartAfter 0 infoOnly 0" "$(req)"
expect "download" "mode 1 choose 0 showDialogs 0 resetBeforeUpload 0 restartAfter 1 infoOnly 1" \
  "$(req --download --no-dialogs --reboot --direct)"
[ "$failures" -eq 0 ]
