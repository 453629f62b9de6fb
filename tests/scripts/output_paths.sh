#!/bin/bash
# Every command that writes a named output, through one table of output paths: a symbolic
# link, a dangling link, a FIFO and a device node (both made in this test's own folder) are
# refused with a message that names them and stay as they were, their targets untouched;
# an existing file is replaced (the scores: appended to); a name that begins with '-' is a
# file of that name; a link planted where the partial file goes (OUT.new, OUT.part) is not
# written through; a folder that cannot be written is reported. No file is left beside
# the output by any row.
source "$(dirname "$0")/lib.sh"
bin="$(dirname "$cli")"
chmod 755 "$work"
export LC_ALL=C
render=yes
[ -x "$bin/ravlox-render" ] || render=""
video=yes
[ -n "$render" ] && command -v ffmpeg > /dev/null || video=""

# the inputs: a population after one generation, its statistics file, an experiment
cd "$work" || exit
mkdir "$work/in"
"$cli" new --name pop --file "$work/in/pop" --seed 2 > /dev/null
"$cli" run "$work/in/pop.npf" --generations 1 --seed 2 --threads 2 > /dev/null
printf '[Experiment]\nName=paths\nGenerations=1\nReplicates=1\nSeed=3\n' > "$work/exp.ini"
"$cli" experiment create "$work/exp.ini" "$work/ex" > /dev/null
"$cli" experiment run "$work/ex" --threads 2 > /dev/null

# root writes in any folder: the unwritable-folder row runs as nobody, with the programs
# copied where nobody can run them
nobody=()
if [ "$(id -u)" = 0 ]; then
  nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env XDG_CONFIG_HOME="$work/nobody")
  mkdir -m 777 "$work/nobody"
  mkdir -p "$work/bin" && cp -a "$cli" "$work/bin/ravlox-cli"
  [ -z "$render" ] || cp -a "$bin/ravlox-render" "$bin/graphics" "$work/bin/"
  chmod -R a+rX "$work"
  cli_nobody="$work/bin/ravlox-cli"
  "${nobody[@]}" test -x "$cli_nobody" 2> /dev/null || cli_nobody=""
else
  cli_nobody="$cli"
fi

# The command of kind $1 writing output $2 (with the option's '=' form, so that a name
# beginning with '-' stays a value); the program is $cli_run.
command_of() {
  case "$1" in
    plot) echo "$cli_run plot $work/in/pop.dat --png=$2 --width 200 --height 150" ;;
    experiment_plot) echo "$cli_run experiment plot $work/ex --png=$2 --width 200 --height 150" ;;
    summary) echo "$cli_run experiment summary $work/ex --out=$2" ;;
    video) echo "$cli_run replay $work/in/pop.npf --animat 1 --video=$2 --every 400" ;;
    scores) echo "$cli_run run $case/pop/pop.npf --generations 1 --threads 2 --scores=$2" ;;
  esac
}
extension_of() {
  case "$1" in
    plot | experiment_plot) echo png ;;
    summary | scores) echo tsv ;;
    video) echo mp4 ;;
  esac
}

# case | expected exit | what the message holds
cases="
link|1|it is a symbolic link
dangling link|1|it is a symbolic link
existing file|0|
FIFO|1|it is a FIFO
device node|1|it is a device
name beginning with -|0|
a link where the partial file goes|0|
unwritable folder|1|Permission denied
"

i=0
for kind in plot experiment_plot summary video scores; do
  if { [ "$kind" = plot ] || [ "$kind" = experiment_plot ]; } && [ -z "$render" ]; then
    echo "  skip  $kind: no ravlox-render here"
    continue
  fi
  [ "$kind" != video ] || [ -n "$video" ] || { echo "  skip  video: no ravlox-render or ffmpeg here"; continue; }
  ext="$(extension_of "$kind")"
  while IFS='|' read -r name want says; do
    [ -n "$name" ] || continue
    i=$((i + 1))
    case="$work/case$i"
    mkdir -p "$case/out" "$case/outside"
    echo keep > "$case/outside/victim"
    [ "$kind" != scores ] || { cp -a "$work/in" "$case/pop"; chmod -R a+rwX "$case/pop"; }
    out="$case/out/o.$ext"
    cli_run="$cli"
    case "$name" in
      link) ln -s "$case/outside/victim" "$out" ;;
      "dangling link") ln -s "$case/outside/made" "$out" ;;
      "existing file") echo old > "$out" ;;
      FIFO) mkfifo "$out" ;;
      "device node")
        # the null device's numbers, on a node of this test's folder
        mknod "$out" c 1 3 2> /dev/null || { echo "  skip  $kind, $name: mknod needs root"; continue; }
        ;;
      "name beginning with -") out="-o.$ext" ;;
      "a link where the partial file goes")
        # what is written beside the output before it is renamed into place
        [ "$kind" != scores ] || { echo "  skip  $kind, $name: appended in place"; continue; }
        partial="$out.new"
        [ "$kind" != video ] || partial="$out.part"
        ln -s "$case/outside/victim" "$partial"
        ;;
      "unwritable folder")
        [ -n "$cli_nobody" ] || { echo "  skip  $kind, $name: user nobody cannot run the programs here"; continue; }
        chmod 555 "$case/out"
        cli_run="${nobody[*]} $cli_nobody"
        ;;
    esac
    before="$(ls -l "$case/out" | sed 1d)"
    rc=0
    # shellcheck disable=SC2046 # the command line is split into its words on purpose
    (cd "$case/out" && timeout 300 $(command_of "$kind" "$out") > "$case/stdout" 2> "$case/err") || rc=$?
    problem=""
    [ "$rc" = "$want" ] || problem="exit $rc, not $want"
    [ "$(cat "$case/outside/victim")" = keep ] || problem="$problem; the link's target was written"
    [ ! -e "$case/outside/made" ] || problem="$problem; the dangling link's target was made"
    if [ "$want" = 1 ]; then
      grep -qF "o.$ext" "$case/err" || problem="$problem; no message naming o.$ext"
      grep -qF "$says" "$case/err" || problem="$problem; the message does not say \"$says\""
      [ "$(ls -l "$case/out" | sed 1d)" = "$before" ] || problem="$problem; the folder changed: $(ls -l "$case/out")"
    else
      written="$case/out/${out##*/}"
      if [ ! -f "$written" ] || [ -L "$written" ]; then
        problem="$problem; no regular file ${out##*/}"
      elif [ "$kind" = scores ] && [ "$name" = "existing file" ]; then
        [ "$(head -1 "$written")" = old ] && [ "$(wc -l < "$written")" = 241 ] || problem="$problem; the scores were not appended"
      elif [ "$(head -c 3 "$written" | tr -d '\0')" = old ]; then
        problem="$problem; the old file was not replaced"
      fi
      left="$(find "$case/out" -mindepth 1 -maxdepth 1 ! -name "${out##*/}" -printf '%f ')"
      [ -z "$left" ] || problem="$problem; left beside it: $left"
    fi
    chmod 755 "$case/out"
    if [ -z "$problem" ]; then
      ok "$kind, $name"
    else
      bad "$kind, $name" "$problem: $(head -c 300 "$case/err")"
    fi
  done <<< "$cases"
done
tally
