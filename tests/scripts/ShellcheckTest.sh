#!/usr/bin/env bash
# ShellcheckTest.sh SOURCE_ROOT
# Runs shellcheck on every shell script of the tree: ./project, .ci's scripts, scripts/ and the
# tests' scripts, found afresh at each run (every file named *.sh or starting with a shell's #!
# line), outside .git and the build folders, which hold a CMakeCache.txt. Each is checked with
# the files it sources, found from its own folder. Any finding fails the test; a line that must
# stay as it is carries a directive that says why.
set -euo pipefail
[ $# = 1 ] || { echo "usage: ShellcheckTest.sh SOURCE_ROOT" >&2; exit 2; }
command -v shellcheck >/dev/null ||
  { echo "shellcheck is not installed; run scripts/install-deps.sh test" >&2; exit 1; }
cd "$1"

# shell_scripts: the files found that are scripts, one a line. Each file's first line is read
# on its own, so that one that goes away meanwhile (a test running beside this one may remove
# its files) is only left out, where one reader over all of them would stop at it.
shell_scripts() {
  local file first
  while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]]; then
      printf '%s\n' "$file"
      continue
    fi
    first=$(head -c 200 -- "$file" 2>/dev/null | head -n 1 | tr -d '\0') || true
    if [[ $first =~ ^#!.*(/|env\ )(ba|da)?sh(\ |$) ]]; then
      printf '%s\n' "$file"
    fi
  done < <(find . \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f -print0)
}
mapfile -t scripts < <(shell_scripts | sort)
# The scripts that ./project and CI run must be among them, or the search is broken.
for known in ./project ./.ci/run ./scripts/with-xvfb.sh ./tests/app/lib.sh; do
  printf '%s\n' "${scripts[@]}" | grep -qxF "$known" ||
    { echo "FAIL: the search for scripts missed $known" >&2; exit 1; }
done

echo "shellcheck on ${#scripts[@]} scripts"
if ! shellcheck --external-sources --source-path=SCRIPTDIR "${scripts[@]}"; then
  echo "FAIL: shellcheck finds the above; fix it, or add a directive that says why it stays"
  exit 1
fi
echo "all checks passed"
