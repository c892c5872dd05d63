#!/usr/bin/env bash
# monkey.sh DRIVER SECONDS SEED: the monkey passes with that seed, and gives the same hash a second time.
set -uo pipefail
driver=$1
first=$("$driver" --monkey "$2" --seed "$3") || { echo "FAILED the first time: $first"; exit 1; }
second=$("$driver" --monkey "$2" --seed "$3") || { echo "FAILED the second time: $second"; exit 1; }
[[ $first == "$second" ]] || { printf 'FAILED: two runs of one seed differ:\n%s\n%s\n' "$first" "$second"; exit 1; }
echo "$first"
