#!/bin/bash
# No helper process outlives the command that started it: `ravlox-cli replay --video`
# (ravlox-render, ffmpeg) and `ravlox-cli experiment run` (its tasks), sent SIGTERM, or
# SIGKILL alone, or SIGKILL with their whole process group. Within 2 s of the signal no
# process of the command's group is left, the video that was there is as it was, and no
# OUT.part is left (after a killed group: once the next attempt has written the video).
source "$(dirname "$0")/lib.sh"
export LC_ALL=C

# the processes of group $1 that are not yet gone (zombies are)
living() { ps -e -o pid=,pgid=,stat=,comm= | awk -v g="$1" '$2 == g && $3 !~ /^Z/ { printf "%s(%s) ", $4, $1 }'; }
gone() { [ -z "$(living "$1")" ]; }
# a process named $2 runs in group $1
runs_in() { pgrep -g "$1" -f "$2" > /dev/null; }

# case name | the command's words | what appears in its group when it is under way
# | signal | to the group too | expected exit code ("" for any) | video file ("" for none)
check_case() {
  local name="$1" started="$2" signal="$3" group="$4" want="$5" video="$6"
  shift 6
  [ -z "$video" ] || { echo old > "$video"; rm -f "$video.part"; }
  setsid "$@" > "$work/out" 2> "$work/err" &
  local pid=$!
  if ! wait_until 60 runs_in "$pid" "$started"; then
    bad "$name" "$started never ran: $(head -c 300 "$work/err")"
    kill -KILL -- "-$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    return
  fi
  if [ "$group" = group ]; then kill -s "$signal" -- "-$pid"; else kill -s "$signal" "$pid"; fi
  local problem=""
  wait_until 2 gone "$pid" || problem="left after 2 s: $(living "$pid")"
  local rc=0
  wait "$pid" || rc=$?
  [ -z "$want" ] || [ "$rc" = "$want" ] || problem="$problem exit $rc (not $want): $(head -c 300 "$work/err")"
  if [ -n "$video" ]; then
    [ "$(cat "$video")" = old ] || problem="$problem; the earlier video changed"
    [ "$group" = group ] || [ ! -e "$video.part" ] || problem="$problem; $video.part left"
  fi
  kill -KILL -- "-$pid" 2> /dev/null || true
  if [ -z "$problem" ]; then ok "$name"; else bad "$name" "$problem"; fi
}

if [ -x "$(dirname "$cli")/ravlox-render" ] && command -v ffmpeg > /dev/null; then
  cd "$work" || exit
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

tally
