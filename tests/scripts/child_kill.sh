#!/bin/bash
# No helper process outlives the command that started it: `ravlox-cli replay --video`
# (ravlox-render, ffmpeg) and `ravlox-cli experiment run` (its tasks), sent SIGTERM, or
# SIGKILL alone, or SIGKILL with their whole process group. Within 2 s of the signal no
# process of the command's group is left, the video that was there is as it was, and no
# OUT.part is left (after a killed group: once the next attempt has written the video).
set -uo pipefail
cli="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" LC_ALL=C
passed=0
failed=0
ok() { passed=$((passed + 1)); echo "  ok    $1"; }
bad() { failed=$((failed + 1)); echo "  FAIL  $1: $2"; }

# the processes of group $1 that are not yet gone (zombies are)
living() { ps -e -o pid=,pgid=,stat=,comm= | awk -v g="$1" '$2 == g && $3 !~ /^Z/ { printf "%s(%s) ", $4, $1 }'; }
# waits up to 2 s for group $1 to be empty
ends_within_2s() {
  local i
  for ((i = 0; i < 40; ++i)); do
    [ -z "$(living "$1")" ] && return 0
    sleep 0.05
  done
  return 1
}
# waits (at most a minute) until a process named $2 runs in group $1
wait_for() {
  local i
  for ((i = 0; i < 1200; ++i)); do
    pgrep -g "$1" -f "$2" > /dev/null && return 0
    sleep 0.05
  done
  return 1
}

# case name | the command's words | what appears in its group when it is under way
# | signal | to the group too | expected exit code ("" for any) | video file ("" for none)
check_case() {
  local name="$1" started="$2" signal="$3" group="$4" want="$5" video="$6"
  shift 6
  [ -z "$video" ] || { echo old > "$video"; rm -f "$video.part"; }
  setsid "$@" > "$work/out" 2> "$work/err" &
  local pid=$!
  if ! wait_for "$pid" "$started"; then
    bad "$name" "$started never ran: $(head -c 300 "$work/err")"
    kill -KILL -- "-$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    return
  fi
  if [ "$group" = group ]; then kill -s "$signal" -- "-$pid"; else kill -s "$signal" "$pid"; fi
  local problem=""
  ends_within_2s "$pid" || problem="left after 2 s: $(living "$pid")"
  wait "$pid"
  local rc=$?
  [ -z "$want" ] || [ "$rc" = "$want" ] || problem="$problem exit $rc (not $want): $(head -c 300 "$work/err")"
  if [ -n "$video" ]; then
    [ "$(cat "$video")" = old ] || problem="$problem; the earlier video changed"
    [ "$group" = group ] || [ ! -e "$video.part" ] || problem="$problem; $video.part left"
  fi
  kill -KILL -- "-$pid" 2> /dev/null
  if [ -z "$problem" ]; then ok "$name"; else bad "$name" "$problem"; fi
}

if [ -x "$(dirname "$cli")/ravlox-render" ] && command -v ffmpeg > /dev/null; then
  cd "$work"
  "$cli" new --name pop --file pop --seed 2 --set GeneticAlphabetType=Lsys > /dev/null
  "$cli" run pop.npf --generations 1 --seed 2 --threads 2 > /dev/null
  # the longest of a few lives, so that the video is under way for a while
  animat="$(for n in 1 2 3 4 5 6; do echo "$("$cli" replay pop.npf --animat $n | wc -l) $n"; done \
    | sort -n | tail -1 | cut -d' ' -f2)"
  video=(replay pop.npf --animat "$animat" --video "$work/v.mp4")
  check_case "replay --video, SIGTERM" ffmpeg TERM alone 143 "$work/v.mp4" "$cli" "${video[@]}"
  check_case "replay --video, SIGINT" ffmpeg INT alone 130 "$work/v.mp4" "$cli" "${video[@]}"
  check_case "replay --video, SIGKILL alone" ffmpeg KILL alone 137 "$work/v.mp4" "$cli" "${video[@]}"
  check_case "replay --video, SIGKILL of its group" ffmpeg KILL group 137 "$work/v.mp4" "$cli" "${video[@]}"
  # the next attempt clears what the killed group left and puts the video in place
  if "$cli" replay pop.npf --animat "$animat" --video "$work/v.mp4" --every 20 2> "$work/err" \
    && [ "$(stat -c %s "$work/v.mp4")" -gt 100 ] && [ ! -e "$work/v.mp4.part" ]; then
    ok "the next attempt writes the video and leaves no v.mp4.part"
  else
    bad "the next attempt" "$(ls "$work"; head -c 300 "$work/err")"
  fi
else
  echo "  skip  replay --video: no ravlox-render or no ffmpeg here"
fi

cat > "$work/exp.ini" <<'INI'
[Experiment]
Name=kill
Generations=3
Replicates=2
Seed=5
INI
"$cli" experiment create "$work/exp.ini" "$work/ex" > /dev/null
ex=(experiment run "$work/ex" --jobs 2 --threads 1)
check_case "experiment run, SIGTERM" "experiment task" TERM alone 130 "" "$cli" "${ex[@]}"
check_case "experiment run, SIGKILL alone" "experiment task" KILL alone 137 "" "$cli" "${ex[@]}"

echo "child_kill: $passed passed, $failed failed"
[ "$failed" = 0 ]
