#!/bin/bash
# A power loss must not rotate empty genotype files into place: every bred ".tncf" file is
# flushed to disk by the thread that wrote it, before the rotation marker is written.
# Watches one generation of ravlox-cli run with strace; skipped where strace cannot run.
set -uo pipefail
cli="$(realpath "$1")"
if ! command -v strace > /dev/null || ! strace -o /dev/null true 2> /dev/null; then
  echo "bred_files_synced: skipped, strace cannot trace here"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
"$cli" new --name pop --file "$work/pop" --seed 3 --set GeneticAlphabetType=Lsys > /dev/null
# LeakSanitizer cannot run under a tracer
strace -f -e trace=openat,fsync,close -o "$work/trace" \
  env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$cli" run "$work/pop.npf" --generations 1 --threads 3 > /dev/null 2>&1 \
  || { echo "FAIL: the run failed"; exit 1; }
# fds are per process, so a thread's fd is known by its id and number until it is closed
awk '
  function fd_of(line) { sub(/.*= /, "", line); return line + 0 }
  / openat\(/ && /\.tncf"/ && /O_WRONLY/ {
    path = $0; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
    if (/unfinished/) pending[$1] = path; else file[$1, fd_of($0)] = path
    opened[path] = 1
  }
  /<\.\.\. openat resumed>/ && ($1 in pending) { file[$1, fd_of($0)] = pending[$1]; delete pending[$1] }
  / openat\(/ && /rotation\.new"/ { marker = 1 }
  / fsync\(/ {
    fd = $2; sub(/^fsync\(/, "", fd); sub(/[^0-9].*/, "", fd)
    if (($1, fd + 0) in file) { if (marker) late++; else synced[file[$1, fd + 0]] = 1 }
  }
  / close\(/ { fd = $2; sub(/^close\(/, "", fd); sub(/[^0-9].*/, "", fd); delete file[$1, fd + 0] }
  END {
    for (p in opened) { n++; if (p in synced) s++ }
    printf "bred_files_synced: %d bred files, %d flushed before the marker, %d after, marker %s\n", n, s, late, marker ? "written" : "missing"
    exit !(n == 240 && s == 240 && late == 0 && marker)
  }' "$work/trace"
