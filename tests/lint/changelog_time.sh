#!/usr/bin/env bash
# The time the build takes from a changelog entry's last line (the day
# the manual carries, the seconds of SOURCE_DATE_EPOCH for the package) is
# the one date(1) reads from it: across month ends, leap days, the years before and after
# 2000 and zones either side of UTC; a line without a time gives none.
#   tests/lint/changelog_time.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
src=${1:?the source directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases=("Sat, 26 Dec 2026 12:00:00 +0000" "Thu, 1 Jan 1970 00:00:00 +0000" "Tue, 29 Feb 2000 23:59:59 -0130"
       "Wed, 1 Mar 2000 00:00:00 +1400" "Mon, 28 Feb 2100 08:15:30 +0530" "Fri, 31 Dec 1999 23:59:59 -1200"
       "Sun, 9 Jun 2024 07:05:09 +0200")
{
  echo "include($src/cmake/changelog_time.cmake)"
  for c in "${cases[@]}" "no time here"; do
    echo "eep_changelog_time(\" -- eep developers <eep@example.org>  $c\" d e)"
    echo 'message("${d} ${e}")'
  done
} >"$work/t.cmake"
got=$(cmake -P "$work/t.cmake" 2>&1)
# The day as the entry writes it, the seconds of its time in its zone.
want=$(for c in "${cases[@]}"; do echo "$(date -d "$(cut -d' ' -f2-4 <<<"$c")" +%F) $(date -d "$c" +%s)"; done; echo " ")
if [ "$got" != "$want" ]; then
  echo "the changelog's times are read otherwise than date(1) reads them:"
  diff <(echo "$want") <(echo "$got") || true
  exit 1
fi
echo "lint changelog_time: ok (${#cases[@]} times)"
