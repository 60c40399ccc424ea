#!/usr/bin/env bash
# Above the seams nothing knows which system it runs on: names, by file and
# line, each test of the system (#if on _WIN32, __linux__ and the like) and
# each include of one system's own headers (POSIX's unistd.h, poll.h,
# sys/..., Windows' windows.h, winsock2.h, ...) in a file of the folders of
# FLOORS, or of sim/, outside their posix/ and windows/ sides.
#   tests/lint/seams.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

folders=$(sed 's/#.*//' FLOORS | tr -s ' \t\n' '\n' | sed '/^$/d')
[ -n "$folders" ] || { echo "FLOORS lists no folder"; exit 1; }

system_test='^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|WIN32|__MINGW32__|__MINGW64__|_MSC_VER|__linux__|__linux|__unix__|__APPLE__|__FreeBSD__|_POSIX_VERSION)\b'
system_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|poll|termios|fcntl|spawn|grp|pwd|dirent|netdb|langinfo|pty|signal|dlfcn|syslog|windows|winsock2|ws2tcpip|setupapi|io|conio|direct|shlobj|winbase|winioctl|devguid|initguid)\.h>|^[[:space:]]*#[[:space:]]*include[[:space:]]*<(sys|netinet|arpa|linux)/'

found=0
for folder in $folders sim; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' file; do
    case "$file" in */posix/* | */windows/*) continue ;; esac
    while IFS= read -r hit; do
      echo "$file:${hit%%:*}: the system's own $(grep -qE "$system_test" <<<"${hit#*:}" && echo test || echo header) above the seams: ${hit#*:}"
      found=1
    done < <(grep -nE "$system_test|$system_header" "$file" || true)
  done < <(find "$folder" \( -name '*.cpp' -o -name '*.h' \) -print0)
done
exit $found
