#!/usr/bin/env bash
# CleanTreeTest.sh CHECK_CLEAN_TREE
# Runs scripts/check-clean-tree.sh on throwaway git checkouts made in the working folder (the
# test's own under the build tree): a clean one, with a binary seed in fuzz/corpus/ and a build
# folder, passes; one with a file changed, a file left untracked, a picture that .gitignore hides
# or a binary committed outside fuzz/corpus/ fails and names the file.
set -euo pipefail
[ $# = 1 ] || { echo "usage: CleanTreeTest.sh CHECK_CLEAN_TREE" >&2; exit 2; }
check=$1
# The machine's own git settings, such as a global excludes file, stay out of the checkouts.
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_SYSTEM=/dev/null
scratch=$(mktemp -d "$PWD/checkouts.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# fresh_checkout DIR: a repository with a text file, a binary seed where binaries belong and the
# ignore rules of a build folder and of a failed check's pictures, all committed.
fresh_checkout() {
  git init -q "$1"
  mkdir -p "$1/fuzz/corpus/gif"
  echo "text" >"$1/README.md"
  printf 'GIF89a\0\1\0\1\0' >"$1/fuzz/corpus/gif/seed.gif"
  printf '/build*/\n*-diff.png\n' >"$1/.gitignore"
  commit "$1"
}

commit() {
  git -C "$1" add -A
  git -C "$1" -c user.name=test -c user.email=test@example.invalid commit -q -m test
}

# Each case: its name, the exit code wanted, the file the report must name, and the step that
# makes the checkout so.
cases=(
  "clean|0||:"
  "a build folder|0||mkdir -p build/tests && touch build/CMakeCache.txt build/tests/x-diff.png"
  "a changed file|1|README.md|echo more >>README.md"
  "an untracked file|1|left-behind.txt|touch left-behind.txt"
  "an ignored picture|1|cell-diff.png|touch cell-diff.png"
  "a committed binary|1|art/owl.gif|mkdir art && printf 'GIF\0' >art/owl.gif && commit ."
  "a binary in a folder named like the seeds'|1|fuzz/corpus-old/seed.gif|mkdir fuzz/corpus-old && cp fuzz/corpus/gif/seed.gif fuzz/corpus-old/ && commit ."
)

# fail CASE WHY: tells what went wrong and what the check said.
fail() {
  echo "FAIL: $1: $2; it said:"
  while IFS= read -r line; do echo "  | $line"; done <<<"$output"
  failures=$((failures + 1))
}

n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name want file step <<<"$entry"
  n=$((n + 1))
  dir=$scratch/$n
  fresh_checkout "$dir"
  (cd "$dir" && eval "$step")
  status=0
  output=$("$check" "$dir" 2>&1) || status=$?
  if [ "$status" != "$want" ]; then
    fail "$name" "exit code $status, not $want"
  elif [ -n "$file" ] && ! grep -qF "$file" <<<"$output"; then
    fail "$name" "the report does not name $file"
  else
    echo "ok: $name"
  fi
done

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all checks passed"
