#!/usr/bin/env bash
# Reads the #include lines of every folder that FLOORS lists (with its
# subfolders, such as a seam's posix/ and windows/ sides) and names, by
# file and line, each include of a folder that is not the file's own and not
# on a lower floor, and each include of the curses library below the screen
# (the floor of ui/ and those above it).
#   tests/lint/floors.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# floor number of each folder, counted from the top (0)
declare -A floor
n=0
while IFS= read -r line; do
  line=${line%%#*}
  read -ra folders <<<"$line"
  [ ${#folders[@]} -eq 0 ] && continue
  for f in "${folders[@]}"; do floor[$f]=$n; done
  n=$((n + 1))
done <FLOORS
[ ${#floor[@]} -gt 0 ] || { echo "FLOORS lists no folder"; exit 1; }

# every top-level folder of the tree: an include of one that FLOORS does not
# list (sim/, tests/) runs out of the house
declare -A top
for d in */; do top[${d%/}]=1; done

# The folder of the tree that an include names, found as the compiler finds
# the file: beside the including file first, else from the top of the tree
# (where every folder's include path leads), with "." and ".." steps taken
# out, so that "../app/x.h" and "ui/../app/x.h" name app/. Prints nothing
# for a name without a folder, and ".." for one outside the tree.
included_folder() {
  local from=$1 name=$2 path step
  local -a steps kept=()
  path=$name
  [ -e "${from%/*}/$name" ] && path="${from%/*}/$name"
  IFS=/ read -ra steps <<<"$path"
  for step in "${steps[@]}"; do
    case $step in
      '' | .) ;;
      ..) [ ${#kept[@]} -eq 0 ] && { echo ..; return; }; unset 'kept[-1]' ;;
      *) kept+=("$step") ;;
    esac
  done
  [ ${#kept[@]} -gt 1 ] && echo "${kept[0]}"
  return 0
}

# the screen's lowest floor: below it nothing may reach the terminal library
screen_floor=${floor[ui]:-}

bad=0
for folder in "${!floor[@]}"; do
  [ -d "$folder" ] || { echo "FLOORS lists $folder/, which does not exist"; bad=1; continue; }
  mine=${floor[$folder]}
  if [ -n "$screen_floor" ] && [ "$mine" -gt "$screen_floor" ]; then
    while IFS=: read -r file lineno text; do
      echo "$file:$lineno: $folder/ is below the screen and includes the curses library: $text"; bad=1
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(n?curses(w)?/)?(n?curses|term|panel|menu|form)\.h>' \
               "$folder"/*.cpp "$folder"/*.h "$folder"/*/*.cpp "$folder"/*/*.h 2>/dev/null || true)
  fi
  while IFS=: read -r file lineno text; do
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]] || continue
    target=$(included_folder "$file" "${BASH_REMATCH[1]}")
    [ -n "$target" ] || continue  # no folder in the name
    if [ "$target" = .. ]; then
      echo "$file:$lineno: includes a file outside the tree: $text"; bad=1; continue
    fi
    [ -n "${top[$target]:-}" ] || continue  # not a folder of the tree
    [ "$target" = "$folder" ] && continue
    theirs=${floor[$target]:-}
    if [ -z "$theirs" ]; then
      echo "$file:$lineno: includes $target/, which is on no floor: $text"; bad=1
    elif [ "$theirs" -lt "$mine" ]; then
      echo "$file:$lineno: $folder/ includes $target/ from a higher floor: $text"; bad=1
    elif [ "$theirs" -eq "$mine" ]; then
      echo "$file:$lineno: $folder/ includes $target/ of its own floor: $text"; bad=1
    fi
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder"/*.cpp "$folder"/*.h "$folder"/*/*.cpp "$folder"/*/*.h 2>/dev/null || true)
done
[ $bad -eq 0 ] && echo "floors: every include runs down"
exit $bad
