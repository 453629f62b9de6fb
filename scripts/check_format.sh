#!/bin/sh
# Fails when a C++ file of the tree differs from what clang-format makes of it with the
# repository's .clang-format; prints each difference. Mend with clang-format -i on the files.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
echo "check_format: clang-format --dry-run -Werror over $(echo "$files" | wc -l) C++ files"
echo "$files" | xargs clang-format --dry-run -Werror
