# Shared by the package scripts.
#   src=...; source "$(dirname "$0")/lib/package.bash"
#   copy_tree DEST                  the source tree without .git, build
#                                   folders and what a package build left
#   check_hardened BIN              Debian's hardening in a program:
#                                   position-independent, relocations
#                                   read-only and bound at start, the stack
#                                   protector and the checked functions
#   lintian_clean WORKDIR FILE...   lintian's verdict on a .deb or a
#                                   .changes: no error, and no warning that
#                                   the README's packaging notes do not name
#                                   with the reason it stays; prints the
#                                   warnings that stood, or fails

copy_tree() {
  mkdir -p "$1"
  tar -C "$src" --exclude=./.git --exclude='./build*' --exclude='./obj-*' --exclude=./fuzz/out \
      --exclude=./debian/.debhelper --exclude=./debian/tmp --exclude=./debian/eep --exclude=./debian/eep-dbgsym \
      --exclude=./debian/files --exclude=./debian/debhelper-build-stamp --exclude='./debian/*.substvars' \
      -cf - . | tar -C "$1" -xf -
}

check_hardened() {
  local bin=$1 prog syms
  prog=$(basename "$1")
  readelf -h "$bin" | grep -qE 'Type: +DYN' || fail "$prog is not position-independent"
  readelf -lW "$bin" | grep -q GNU_RELRO || fail "$prog has no RELRO"
  readelf -dW "$bin" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || fail "$prog is not bound at start (-z now)"
  syms=$(readelf --dyn-syms -W "$bin")
  grep -q __stack_chk_fail <<<"$syms" || fail "$prog has no stack protector"
  grep -qE '__[a-z0-9_]+_chk@' <<<"$syms" || fail "$prog uses no checked function (_FORTIFY_SOURCE)"
}

lintian_clean() {
  local work=$1; shift
  command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (./test.sh installs it)"; exit 1; }
  local rc=0
  lintian --no-tag-display-limit "$@" >"$work/lintian.out" 2>"$work/lintian.err" || rc=$?
  if [ $rc -gt 1 ]; then
    echo "FAIL: lintian did not run (status $rc):"; cat "$work/lintian.err"; exit 1
  fi
  if grep -q '^E: ' "$work/lintian.out"; then
    echo "FAIL: lintian finds errors:"; grep '^E: ' "$work/lintian.out"; exit 1
  fi
  local notes warned tag
  notes=$(sed -n '/^## Packaging notes/,/^## /p' "$src/README.md")
  warned=$(sed -n 's/^W: [a-z0-9.+-]*\( [a-z]*\)\?: \([a-z0-9-]*\).*/\2/p' "$work/lintian.out" | sort -u)
  for tag in $warned; do
    grep -qF "\`$tag\`" <<<"$notes" \
      || { echo "FAIL: lintian warns $tag, which the README's packaging notes do not name: $(grep "$tag" "$work/lintian.out")"; exit 1; }
  done
  echo "${warned:-none}"
}
