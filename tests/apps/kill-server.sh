#!/usr/bin/env bash
# kill-server.sh SERVER [ROUNDS]: kill -9 of the shipped server around each kind of command that pays or takes
# loses no answered command and pays nothing twice (kill-server.py says how).
set -euo pipefail
server=$1
source "$(dirname "$0")/common.sh"

python3 "$(dirname "$0")/kill-server.py" "$server" "$work/data" "${2:-6}"
