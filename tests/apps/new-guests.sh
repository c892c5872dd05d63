#!/usr/bin/env bash
# new-guests.sh SERVER DRIVER: a server started as players start it makes only so many new guests for one
# address and one connection, and the game says why in the player's language; a development server makes as
# many as are asked for.
set -euo pipefail
server=$1
driver=$2
source "$(dirname "$0")/common.sh"

# guests COUNT...: on a new connection for each COUNT, asks for so many new guests, and prints for each "made"
# or the refusal
guests() {
    PYTHONPATH="$(dirname "$0")" python3 -c '
import sys
from backend_client import Backend
for count in sys.argv[2:]:
    line = Backend(sys.argv[1], signs_in=False)
    for _ in range(int(count)):
        frame = line.ask({"op": "auth.guest", "token": ""})
        print("made" if "result" in frame else frame["error"])
' "$address" "$@"
}

serve 127.0.0.1:0 data --switches '{"pastTutorial":true}'
# The player's own game makes the address's first guest, and plays in German.
printf '%s\n' 'wait "Play"' 'tap SettingsButton/Button' 'tap Languages/German' 'wait "Spielen" within 30' |
    "$driver" --server "$address" --profile "$work/player" -

# Three on one connection, and ten from the address with the player's own.
made=$(guests 4 3 2 2 | tr '\n' ',')
expected='made,made,made,Too many new players from here,made,made,made,made,made,made,Too many new players from here,'
[[ $made == "$expected" ]] || fail "the guests were $made"
# A player who comes back with a token is let in.
printf '%s\n' 'wait "Spielen"' | "$driver" --server "$address" --profile "$work/player" - >/dev/null ||
    fail 'the player came back no more'

# The same player's game that has lost its guest would make another, and is told why.
rm "$work/player/secrets.json"
printf '%s\n' 'expect-error "zu viele neue Spieler"' 'wait "*zu viele neue Spieler*" within 30' |
    "$driver" --server "$address" --profile "$work/player" - >"$work/refused.out" ||
    fail "the refusal was not shown: $(<"$work/refused.out")"

serve 127.0.0.1:0 development --development
made=$(guests 20 20 | sort | uniq -c | tr -s ' ')
[[ $made == ' 40 made' ]] || fail "a development server made $made"
