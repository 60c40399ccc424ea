#!/usr/bin/env bash
# The bash completion offers the commands eep lists, each command's own
# options, com1/com2 after --set, the ways of --by, and files for the file
# arguments.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch radio.eep rates.csv

# Completes the words (the last one being typed) as bash would; prints the
# offers sorted, one a line.
complete_words() {
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
    _eep
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$src/completion/eep.bash" "$@"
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
check "--image " read --i
# every option read lists, and only those
check "$("$build/eep" read --help | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p' | sort | tr '\n' ' ')" read --com1 x --
check "--verify " write --veri
check "--repeat " write --rep
check "--set " ports --s
check "com1 com2 " ports --set ""
check "frequency tone " sort --by ""
check "--by --help --version " sort --
check "--by --help --version -o " sort -  # an option of one dash too
check "radio.eep rates.csv " check ra
check "radio.eep " check rad
check "--com1 --com2 " --c
check "radio.eep rates.csv " import-csv --settings radio.eep ra
echo "e2e completion: ok"

# The zsh completion, with zsh's completion functions stood in for by ones
# that print what they are given: the commands with their summaries, the
# options of a command, com1/com2 after --set, and files.
if ! command -v zsh >/dev/null; then
  echo "e2e completion: zsh is not installed, its completion is not tried"
  exit 0
fi
zsh -n "$src/completion/_eep" || { echo "FAIL: _eep does not parse"; exit 1; }
complete_zsh() {
  PATH="$build:$PATH" zsh -f -c '
    _describe() { print -l -- ${(P)${@[-1]}} }
    _files() { print -- "(files)" }
    compadd() { if [[ $1 == -a ]]; then print -l -- ${(P)2}; else [[ $1 == -- ]] && shift; print -l -- "$@"; fi }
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
check_zsh "--version" --v
check_zsh "--verify" write --
check_zsh "--set" ports --
check_zsh "-o" pack -
check_zsh "com2" ports --set ""
check_zsh "tone" sort --by ""
check_zsh "(files)" check ""
echo "e2e completion (zsh): ok"
