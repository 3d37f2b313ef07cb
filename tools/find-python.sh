#!/usr/bin/env bash
# Prints the path of a working CPython 3.13: python3.13 from PATH, else a pyenv-installed
# 3.13 (pyenv's shim on PATH fails when 3.13 is not the active version).
set -u
ok() { "$1" -c 'import sys; sys.exit(sys.version_info[:2] != (3, 13))' >/dev/null 2>&1; }

if p=$(command -v python3.13) && ok "$p"; then
  echo "$p"; exit 0
fi
if command -v pyenv >/dev/null 2>&1; then
  for p in "$(pyenv root)"/versions/3.13*/bin/python3.13; do
    if [ -x "$p" ] && ok "$p"; then echo "$p"; exit 0; fi
  done
fi
echo "find-python: CPython 3.13 (python3.13) was not found on PATH or through pyenv" >&2
exit 1
