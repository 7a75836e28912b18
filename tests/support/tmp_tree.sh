#!/bin/sh
# The temporary tree of a test run (TMPDIR of every test).
#   tmp_tree.sh prepare <dir> <runtime-dir>   empties it, and makes Qt's runtime directory
#   tmp_tree.sh check <dir>                   fails when the tests left anything in it
# A test program's stand-in roots go when it ends, some removed by a process that
# waits for its end: the check gives them a moment.
set -eu
case $1 in
prepare)
  rm -rf "$2"
  mkdir -p "$2"
  mkdir -p -m 0700 "$3"
  ;;
check)
  for _ in $(seq 100); do
    [ -z "$(ls -A "$2")" ] && exit 0
    sleep 0.1
  done
  echo "left behind in $2 by the tests (with the last files written in each):"
  for entry in "$2"/* "$2"/.[!.]*; do
    [ -e "$entry" ] || continue
    echo "${entry#"$2"/}: $(find "$entry" | wc -l) entries"
    find "$entry" -type f -printf '%T@ %p\n' | sort -rn | head -5 | sed "s|^[^ ]* $2/|    |"
  done
  exit 1
  ;;
*)
  echo "usage: $0 prepare <dir> <runtime-dir> | check <dir>" >&2
  exit 2
  ;;
esac
