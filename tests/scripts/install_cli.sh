#!/bin/bash
# cmake --install into a fresh prefix: both programs, the sprites, the desktop file, the
# icon, the AppStream metadata (validated), the man page and the completion; the installed
# programs run from there, ravlox-render and the sprites found in the prefix.
source "$(dirname "$0")/lib.sh"
build="$(dirname "$(dirname "$cli")")"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "install: $(cat "$work/install.log")"
bin="$prefix/bin"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
"$bin/ravlox-cli" --version | grep -qxE "ravlox-cli $version( \(commit [0-9a-f]{12}(-modified)?\))?" \
  || fail "installed --version: $("$bin/ravlox-cli" --version)"
[ -s "$prefix/share/bash-completion/completions/ravlox-cli" ] || fail "no completion"

# the completion offers the commands, then a command's options, from the program's help
(
  source "$prefix/share/bash-completion/completions/ravlox-cli"
  COMP_WORDS=("$bin/ravlox-cli" ru) COMP_CWORD=1
  _ravlox_cli
  [ "${COMPREPLY[*]}" = run ] || fail "completion of \"ru\": ${COMPREPLY[*]}"
  COMP_WORDS=("$bin/ravlox-cli" replay --ev) COMP_CWORD=2
  _ravlox_cli
  [ "${COMPREPLY[*]}" = --every ] || fail "completion of \"replay --ev\": ${COMPREPLY[*]}"
  COMP_WORDS=("$bin/ravlox-cli" experiment su) COMP_CWORD=2
  _ravlox_cli
  [ "${COMPREPLY[*]}" = "summary submit" ] || fail "completion of \"experiment su\": ${COMPREPLY[*]}"
  COMP_WORDS=("$bin/ravlox-cli" experiment run --jo) COMP_CWORD=3
  _ravlox_cli
  [ "${COMPREPLY[*]}" = --jobs ] || fail "completion of \"experiment run --jo\": ${COMPREPLY[*]}"
)
if command -v help2man > /dev/null; then
  man -l "$prefix/share/man/man1/ravlox-cli.1" > "$work/man.txt" 2> "$work/man.err" \
    || fail "man -l of the installed page: $(head -c 300 "$work/man.err")"
  grep -q "^COMMANDS" "$work/man.txt" || fail "man page"
  grep -q "ravlox-cli experiment submit DIR" "$work/man.txt" || fail "man page without experiment submit"
  for section in "STORED SETTINGS" "EXPERIMENT FILE" FILES EXAMPLES; do
    grep -q "^$section" "$work/man.txt" || fail "man page without $section"
  done
  grep -q "InitialPopulationNetworkConnectivity (text; default AllRandom)" "$work/man.txt" \
    || fail "man page without the stored keys"
fi

# a short run from the installed program, in a fresh folder
mkdir "$work/runs"
(cd "$work/runs" && "$bin/ravlox-cli" new --name p --file p --seed 4 --set GeneticAlphabetType=Lsys \
  > /dev/null && "$bin/ravlox-cli" run p.npf --generations 1 --seed 4 > run.log) || fail "new + run"
grep -q "^Run ended: the generations asked for (1) are done" "$work/runs/run.log" || fail "run log"

if [ -x "$build/cli/ravlox-render" ]; then
  share="$prefix/share"
  id=org.ravlox.Ravlox
  for f in bin/ravlox bin/ravlox-render share/ravlox/graphics/herb_north.png \
    "share/applications/$id.desktop" "share/icons/hicolor/64x64/apps/$id.png" \
    "share/metainfo/$id.metainfo.xml"; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
  done
  if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" > "$work/as.log" \
      || fail "AppStream metadata: $(cat "$work/as.log")"
  fi
  if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$share/applications/$id.desktop" || fail "desktop file"
  fi
  # ravlox-render beside the installed ravlox-cli, the sprites from share/ravlox/graphics
  (cd "$work/runs" && "$bin/ravlox-cli" plot p.dat --png p.png && [ -s p.png ]) || fail "installed plot"
  if command -v ffmpeg > /dev/null; then
    (cd "$work/runs" && "$bin/ravlox-cli" replay p.npf --animat 1 --video v.gif --every 100 \
      2> "$work/err" && [ -s v.gif ]) || fail "installed video: $(cat "$work/err")"
  fi
  # the desktop program starts offscreen with its sprites, and runs until it is ended
  set +e
  QT_QPA_PLATFORM=offscreen timeout 3 "$bin/ravlox" 2> "$work/err"
  rc=$?
  set -e
  [ "$rc" = 124 ] || fail "the installed desktop program ended with $rc: $(cat "$work/err")"
fi
echo "install_cli: ok"
