#!/bin/sh
# Fails when a tracked file larger than 1 MiB lies outside the folders that may hold large data:
# data/, examples/, tests/golden/ and docs/. Generated inputs and outputs belong in no commit.
set -eu
cd "$(dirname "$0")/.."
limit=1048576
found=0
large=$(git ls-files -z | xargs -0 -r stat -c '%s %n' -- 2>/dev/null |
  awk -v limit="$limit" '$1 > limit { $1 = ""; sub(/^ /, ""); print }' |
  grep -v -E '^(data|examples|tests/golden|docs)/' || true)
if [ -n "$large" ]; then
  echo "check-file-sizes: tracked files larger than 1 MiB outside data/, examples/, tests/golden/ and docs/:" >&2
  echo "$large" >&2
  found=1
fi
exit "$found"
