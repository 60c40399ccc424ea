#!/usr/bin/env bash
# The bash completion offers the commands eep lists, each command's own
# options (one with a value also as --OPTION=), the serial devices and the
# starts of the port URLs for a DEVICE, com1/com2 after --set, the ways of
# --by, and files for the file arguments; a value as well after
# --OPTION= as one word as after bash broke it at the "=".
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch radio.eep rates.csv

# Completes the words (the last one being typed) as bash would; prints the
# offers sorted, one a line. What the completion asks of compopt goes to
# $work/compopt.
complete_words() {
  bash -c '
    compopt() { local IFS=" "; printf "%s\n" "$*" >>"$0"; }
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
    _eep
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort' "$work/compopt" "$src/completion/eep.bash" "$@"
}

check() {
  local want=$1; shift
  local got
  got=$(complete_words "$build/eep" "$@" | tr '\n' ' ')
  [ "$got" = "$want" ] || { echo "FAIL: eep $* -> '$got', not '$want'"; exit 1; }
}

check "export-csv " exp
check "read " rea
check "radio.eep rates.csv read " r
check "--image --image= " read --i
# every option read lists, and only those, with a value also as --OPTION=
check "$("$build/eep" read --help | sed -n 's/^  \(--[a-z0-9-]*\)\( [A-Z]\)\{0,1\}.*/\1\2/p' \
        | sed 's/^\(.*\) [A-Z]$/\1\n\1=/' | LC_ALL=C sort | tr '\n' ' ')" read --com1 x --
check "--verify " write --veri
check "--repeat " write --rep
check "--set --set= " ports --s
check "com1 com2 " ports --set ""
check "frequency tone " sort --by ""
check "--by --by= --help --version " sort --
check "--by --by= --help --version -o " sort -  # an option of one dash too (its value never after =)
check "radio.eep rates.csv " check ra
check "radio.eep " check rad
check "--com1 --com1= --com2 --com2= " --c
check "--port --port= --ports-from --ports-from= " write --po
check "radio.eep rates.csv " import-csv --settings radio.eep ra
# Values after --OPTION=: in one word they keep the option before them,
# after bash's break at "=" they come alone.
check "--by=frequency --by=tone " sort --by=
check "frequency tone " sort --by = ""
check "tone " sort --by = t
check "--set=com1 --set=com2 " ports --set=c
check "--image=radio.eep " read --image=rad
check "radio.eep " read --image = rad
check "" write --timeout ""  # a number: nothing to offer
check "" import-csv --at=

# A DEVICE: the serial devices and the starts of the URLs, no files, the
# same in every form; a URL's start takes no space after it.
devices=$(complete_words "$build/eep" write --port "" | tr '\n' ' ')
for url in rfc2217:// socket://; do
  [[ " $devices" == *" $url "* ]] || { echo "FAIL: eep write --port offers no $url: '$devices'"; exit 1; }
done
[[ " $devices" != *" radio.eep "* ]] || { echo "FAIL: eep write --port offers files: '$devices'"; exit 1; }
if [ -e /dev/ttyS0 ]; then
  [[ " $devices" == *" /dev/ttyS0 "* ]] || { echo "FAIL: eep write --port offers no /dev/ttyS0: '$devices'"; exit 1; }
fi
check "$devices" write --port = ""
check "$devices" --com1 ""
check "$devices" ports --set com1 ""
check "$devices" ports --set=com2 ""
check "$devices" ports --set = com2 ""
check "$(for d in $devices; do printf -- '--port=%s ' "$d"; done)" write --port=
check "$(for d in $devices; do [[ $d == /dev/tty* ]] && printf '%s ' "$d"; done)" diff --com2 = /dev/tty
: >"$work/compopt"
check "rfc2217:// " write --port rf
grep -qx -- "-o nospace" "$work/compopt" || { echo "FAIL: eep write --port rf: a space would follow rfc2217://"; exit 1; }
check "--port=socket:// " write --port=so
echo "e2e completion: ok"

# The zsh completion, with zsh's completion functions stood in for by ones
# that print what they are given: the commands with their summaries, the
# options of a command with their descriptions, the devices and the starts
# of the URLs for a DEVICE (also after --OPTION=), com1/com2 after --set,
# and files.
if ! command -v zsh >/dev/null; then
  echo "e2e completion: zsh is not installed, its completion is not tried"
  exit 0
fi
zsh -n "$src/completion/_eep" || { echo "FAIL: _eep does not parse"; exit 1; }
complete_zsh() {
  PATH="$build:$PATH" zsh -f -c '
    _describe() { print -l -- ${(P)${@[-1]}} }
    _files() { print -- "(files)" }
    _message() { print -- "(message $*)" }
    compadd() {
      if [[ $1 == -a ]]; then print -l -- ${(P)2}; return; fi
      while [[ $1 == -* ]]; do
        [[ $1 == -- ]] && { shift; break }
        [[ $1 == -[SPJVX] ]] && shift
        shift
      done
      print -l -- "$@"
    }
    compset() { [[ $1 == -P && $PREFIX == *=* ]] || return 1; IPREFIX=${PREFIX%%=*}=; PREFIX=${PREFIX#*=} }
    _call_program() { shift; eval "$@" }
    complete_it() { source "$1" }
    file=$1; shift
    words=("$@"); CURRENT=$#; PREFIX=${@[-1]}
    complete_it "$file" | sort' _ "$src/completion/_eep" "$@"
}
check_zsh() {
  local want=$1; shift
  local got
  got=$(complete_zsh eep "$@" | grep -F -x -e "$want" || true)
  [ -n "$got" ] || { echo "FAIL: zsh: eep $* does not offer '$want':"; complete_zsh eep "$@"; exit 1; }
}
check_zsh "export-csv:write the channels of a channel-table file as CSV" exp
check_zsh "(files)" ra
check_zsh "--version:the version of eep" --v
check_zsh "--verify:read back every page written and compare" write --
check_zsh "--set:keep DEVICE in EEP.CFG as the device of COM (com1 or com2)" ports --
check_zsh "-o:write the result to OUT and leave FILE as it is" pack -
check_zsh "com2" ports --set ""
check_zsh "tone" sort --by ""
check_zsh "tone" sort --by=t
check_zsh "(files)" check ""
check_zsh "(files)" read --image ""
check_zsh "(files)" read --image=
check_zsh "(message seconds)" write --timeout ""
# Every option of a command, each with the description its --help gives.
for line in $("$build/eep" write --help | sed -n 's/^  \(-[-a-z0-9]*\)\( [A-Z][^ ]*\)\{0,1\}  *\(.*\)$/\1:\3/p' | tr ' ' '\a'); do
  check_zsh "$(tr '\a' ' ' <<<"$line")" write -
done
# A DEVICE: the devices and the starts of the URLs, no files.
zsh_devices() {
  local want
  for want in rfc2217:// socket://; do check_zsh "$want" "$@"; done
  if [ -e /dev/ttyS0 ]; then check_zsh /dev/ttyS0 "$@"; fi
  if complete_zsh eep "$@" | grep -qxF "(files)"; then
    echo "FAIL: zsh: eep $* offers files"; exit 1
  fi
}
zsh_devices write --port ""
zsh_devices write --port=
zsh_devices diff --com2 ""
zsh_devices --com1 ""
zsh_devices ports --set com1 ""
zsh_devices ports --set=com2 ""
echo "e2e completion (zsh): ok"
