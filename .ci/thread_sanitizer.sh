#!/bin/bash
# ThreadSanitizer over the lives and the breeding on worker threads: ravlox-cli and the
# platform tests alone in a build of their own, then a generation or two of each alphabet at
# 4 threads. Any report fails the step. The populations come from the tested build in build/
# (made by make test), as creating one is single-threaded and slow under the sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# -O1 and line tables, as ThreadSanitizer's manual asks (speed, and files and lines in its
# reports): at -O2 with full debug information cli/main.cpp took 70 % longer to compile
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVLOX_SANITIZE_THREAD=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DRAVLOX_WERROR=ON -DRAVLOX_GUI=OFF
cmake --build build-tsan -j "$(sh scripts/jobs.sh)" --target ravlox-cli platform_tests
export TSAN_OPTIONS=halt_on_error=1:exitcode=66
build-tsan/tests/platform_tests --gtest_shuffle --gtest_brief=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
# the Lsys run's second generation is evaluated beside the first one's genotype files moving
for run in Matrix:1 Lsys:2; do
  alphabet="${run%:*}"
  generations="${run#*:}"
  mkdir -p "$work/$alphabet"
  build/cli/ravlox-cli new --name tsan --file "$work/$alphabet/tsan" --seed 11 \
    --set GeneticAlphabetType="$alphabet" --set WorldType=Pac-man1 > /dev/null
  build-tsan/cli/ravlox-cli run "$work/$alphabet/tsan.npf" --generations "$generations" \
    --seed 11 --threads 4 > /dev/null
  echo "thread sanitizer: $generations $alphabet generation(s) on 4 threads, no report"
done
