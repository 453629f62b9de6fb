#!/bin/bash
# The commit messages since BASE (default: the first commit this check applies to) as the
# project writes them: a subject of at most 72 characters with no full stop at its end, a
# blank line, then a body that says why. Merges are left out. Each fault is printed with
# its commit; the exit status is 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-11f3b00344f10854815114d11fe61156df731daa}"
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  # a shallow clone: the newest commit alone
  base="HEAD~1"
  git cat-file -e "$base^{commit}" 2>/dev/null || { echo "commit messages: no history"; exit 0; }
fi
faults=0
fault() {
  echo "$1: $2" >&2
  faults=$((faults + 1))
}
for commit in $(git rev-list --no-merges "$base..HEAD"); do
  short="$(git rev-parse --short "$commit")"
  subject="$(git log -1 --format=%s "$commit")"
  [ "${#subject}" -le 72 ] || fault "$short" "subject of ${#subject} characters: $subject"
  case "$subject" in *.) fault "$short" "subject ends with a full stop: $subject" ;; esac
  [ -z "$(git log -1 --format=%B "$commit" | sed -n 2p)" ] ||
    fault "$short" "no blank line after the subject"
  [ -n "$(git log -1 --format=%b "$commit" | tr -d '[:space:]')" ] ||
    fault "$short" "no body saying why: $subject"
done
[ "$faults" -eq 0 ] || { echo "commit messages: $faults faults" >&2; exit 1; }
echo "commit messages: $(git rev-list --no-merges --count "$base..HEAD") checked"
