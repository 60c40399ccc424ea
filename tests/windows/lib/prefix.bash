# A throw-away wine prefix for the Windows tests, made once by wineboot and
# used by every test after it; its wine server is killed and its folder
# removed by remove_prefix, which the caller's EXIT trap runs.
#   source tests/windows/lib/prefix.bash
#   make_prefix || exit 1     (exports WINEPREFIX)
#   trap remove_prefix EXIT
# or, for a script that cross.sh runs in its own prefix:
#   use_prefix || exit 1

# No questions about wine's .NET and HTML parts, none of its own messages.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
made_prefix=

make_prefix() {
  if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "windows: wine is not installed, so the Windows tests cannot run" >&2
    return 1
  fi
  made_prefix=$(mktemp -d "${TMPDIR:-/tmp}/eep-wine-XXXXXX")
  export WINEPREFIX=$made_prefix
  local log=$made_prefix.log what=
  # The prefix is ready once wineboot has made it and its server has ended.
  if ! timeout 120 wineboot -i >"$log" 2>&1; then
    what="wineboot did not make its prefix within 120 s"
  elif ! timeout 60 wineserver -w; then
    what="the wine server did not end within 60 s of wineboot"
  fi
  if [ -n "$what" ]; then
    echo "windows: $what ($made_prefix); what it said:" >&2
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

remove_prefix() {
  [ -n "$made_prefix" ] || return 0
  WINEPREFIX=$made_prefix timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$made_prefix" "$made_prefix.log"
  made_prefix=
}

# The prefix cross.sh names in EEP_E2E_PREFIX, else one made here; the EXIT
# trap comes first, so that a prefix half made goes too.
use_prefix() {
  trap remove_prefix EXIT
  if [ -n "${EEP_E2E_PREFIX:-}" ]; then
    export WINEPREFIX=$EEP_E2E_PREFIX
  else
    make_prefix
  fi
}
