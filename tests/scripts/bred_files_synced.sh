#!/bin/bash
# A power loss must not rotate a bred population file into place that is not on disk: the
# work copy is flushed to disk after breeding wrote it and before the rotation marker is
# written. (The bred genotype files need no flush: one that a power loss cuts differs from
# its section of that file, and Open makes it again.)
# Watches one generation of ravlox-cli run with strace; skipped where strace cannot run.
source "$(dirname "$0")/lib.sh"
if ! command -v strace > /dev/null || ! strace -o /dev/null true 2> /dev/null; then
  echo "bred_files_synced: skipped, strace cannot trace here"
  exit 0
fi
"$cli" new --name pop --file "$work/pop" --seed 3 --set GeneticAlphabetType=Lsys > /dev/null
# LeakSanitizer cannot run under a tracer
strace -f -e trace=openat,fsync,close,copy_file_range,pwrite64,write,link,linkat -o "$work/trace" \
  env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$cli" run "$work/pop.npf" --generations 1 --threads 3 > /dev/null 2>&1 \
  || fail "the run failed"
# fds are per process, so a thread's fd is known by its id and number until it is closed;
# a flush counts when no write into the work copy comes after it
awk -v copy="$work/_temp/pop.npf" '
  function fd_of(line) { sub(/.*= /, "", line); return line + 0 }
  function number(text) { sub(/^[a-z_0-9]*\(/, "", text); sub(/[^0-9].*/, "", text); return text + 0 }
  / openat\(/ {
    path = $0; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
    if (path == copy) { if (/unfinished/) pending[$1] = 1; else work[$1, fd_of($0)] = 1 }
  }
  /<\.\.\. openat resumed>/ && ($1 in pending) { work[$1, fd_of($0)] = 1; delete pending[$1] }
  / (openat|link|linkat)\(/ && /rotation\.new"/ { marker = 1 }
  / (write|pwrite64)\(/ && (($1, number($2)) in work) && !marker { written = 1; synced = 0 }
  / copy_file_range\(/ {
    out = $0; sub(/^[^,]*, [^,]*, /, "", out); sub(/,.*/, "", out)
    if (($1, out + 0) in work && !marker) { written = 1; synced = 0 }
  }
  / fsync\(/ && (($1, number($2)) in work) && written && !marker { synced = 1 }
  / close\(/ { delete work[$1, number($2)] }
  END {
    printf "bred_files_synced: work copy %s, flushed before the marker: %s, marker %s\n", written ? "written" : "not written", synced ? "yes" : "no", marker ? "written" : "missing"
    exit !(written && synced && marker)
  }' "$work/trace"
