#!/usr/bin/env bash
# check-clean-tree.sh [CHECKOUT]
# Fails, listing the files, when the checkout (by default the one holding this script) is not
# as committed, or holds binaries where none belong:
#   - a file changed, added, removed or left untracked, as a run of the tests could leave it;
#   - a file that .gitignore hides, outside the build folders (those holding a CMakeCache.txt):
#     the tests' pictures are ignored so that nobody commits them by mistake, which must not
#     hide that a test wrote one into the sources. Meant for CI's fresh checkout, where nothing
#     else is ignored; a developer's own ignored files count too;
#   - a tracked file that git takes for binary outside the folders of BinaryFolders.
set -euo pipefail
[ $# -le 1 ] || { echo "usage: check-clean-tree.sh [CHECKOUT]" >&2; exit 2; }
cd "${1:-$(dirname "$0")/..}"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "check-clean-tree: $(pwd) is not a git checkout" >&2; exit 2; }
cd "$(git rev-parse --show-toplevel)"

# The folders meant for tracked binary files, each with its trailing slash: the fuzz targets'
# seeds and the inputs that once found a fault, GIF files among them.
readonly BinaryFolders=(fuzz/corpus/)

failed=0
# report TITLE: tells TITLE and the files read from standard input, one a line, if any, and
# marks the check failed.
report() {
  local files
  mapfile -t files
  [ ${#files[@]} -gt 0 ] || return 0
  echo "check-clean-tree: $1:" >&2
  printf '  %s\n' "${files[@]}" >&2
  failed=1
}

# The ignored files, a wholly ignored folder as one entry; NUL-separated, as a path may hold any
# character but NUL.
ignored_outside_builds() {
  local path
  while IFS= read -r -d '' path; do
    [ -e "${path%/}/CMakeCache.txt" ] || printf '%s\n' "$path"
  done < <(git ls-files -z --others --ignored --exclude-standard --directory)
}

# A binary shows "-" for the counts of its lines; compared with the empty tree, every file of
# the index shows up as added.
binaries_outside_folders() {
  local empty_tree entry path folder allowed
  empty_tree=$(git hash-object -t tree /dev/null)
  while IFS= read -r -d '' entry; do
    [[ "$entry" == -$'\t'-$'\t'* ]] || continue
    path=${entry#-$'\t'-$'\t'}
    allowed=false
    for folder in "${BinaryFolders[@]}"; do
      [[ "$path" == "$folder"* ]] && allowed=true
    done
    "$allowed" || printf '%s\n' "$path"
  done < <(git diff --cached --numstat -z --no-renames "$empty_tree")
}

report "the checkout differs from what is committed (changed, added or untracked files)" \
  < <(git status --porcelain --untracked-files=all)
report "files hidden by .gitignore outside the build folders" < <(ignored_outside_builds)
report "binary files tracked outside ${BinaryFolders[*]}" < <(binaries_outside_folders)

[ "$failed" = 0 ] || exit 1
echo "check-clean-tree: the checkout is as committed, binaries only in ${BinaryFolders[*]}"
