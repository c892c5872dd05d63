#!/usr/bin/env bash
# two-players.sh SERVER DRIVER: two real clients press Play a moment apart on the shipped server, meet in one
# match, play it, and see the same result.
set -euo pipefail
server=$1
driver=$2
source "$(dirname "$0")/common.sh"

# The outputs of both clients tell why.
report_and_fail() {
    for name in Alder Briar; do printf '%s:\n%s\n' "$name" "$(<"$work/$name.out")"; done
    fail "$1"
}

"$server" --listen 127.0.0.1:0 --data "$work/data" --development --switches '{"pastTutorial":true}' \
    >"$work/listening" &
await "$work/listening" 'Listening on'
address=$(cut -d' ' -f3 "$work/listening")

# Each client reads its script line by line, as the test writes it.
declare -A script driver_id
# start NAME: a new guest who takes that name
start() {
    mkfifo "$work/$1.in"
    touch "$work/$1.out"
    (
        # The other client's script ends only when no process holds it open.
        for fd in "${script[@]}"; do exec {fd}>&-; done
        exec "$driver" --server "$address" --profile "$work/$1" - <"$work/$1.in" >"$work/$1.out" 2>&1
    ) &
    driver_id[$1]=$!
    local fd
    exec {fd}>"$work/$1.in"
    script[$1]=$fd
    say "$1" 'wait NavBar' "call updateNickname {\"nickname\":\"$1\"}" 'texts'
}

# say NAME LINE...
say() {
    printf '%s\n' "${@:2}" >&"${script[$1]}"
}

# finish NAME: ends the script and the client
finish() {
    local fd=${script[$1]}
    exec {fd}>&-
    wait "${driver_id[$1]}" || report_and_fail "$1's client failed"
}

# table NAME TITLE: the texts of one team's statistics, without their places
table() {
    awk -v title="  \"$2\"" '
        { text = $0; sub(/ \(covered\)$/, "", text); y = text; sub(/.*,/, "", y); sub(/ at [0-9]+,[0-9]+$/, "", text) }
        text == title { team = 1; next }
        text ~ /^  "(Your team|Opponents)"$/ || y + 0 > 560 { team = 0 }
        team { print text }' "$work/$1.out"
}

# outcome NAME
outcome() {
    grep -o '"\(Victory\|Defeat\|Draw\)" at 270,40' "$work/$1.out" | cut -d' ' -f1
}

start Alder
start Briar
await "$work/Alder.out" 'On screen'
await "$work/Briar.out" 'On screen'

say Alder 'tap "Play"'
sleep 2
say Briar 'tap "Play"'
# A whole match takes minutes on the real clock: Alder's client ends this one after a while of play.
say Alder 'wait "Your rivals" within 30' 'autoplay 30' 'tap CheatOpener' 'tap "Conclude"' \
    'autoplay until "Continue" within 20' 'tap "Continue"' 'wait "Your team"' 'texts'
say Briar 'wait "Your rivals" within 30' 'autoplay until "Continue" within 60' 'tap "Continue"' \
    'wait "Your team"' 'texts'
finish Alder
finish Briar

[[ $(table Alder "Your team") == *'"Alder"'* && $(table Alder Opponents) == *'"Briar"'* ]] ||
    report_and_fail 'Alder did not play against Briar'
[[ $(table Alder "Your team") == "$(table Briar Opponents)" && $(table Alder Opponents) == "$(table Briar "Your team")" ]] ||
    report_and_fail "the teams' statistics differ"
case "$(outcome Alder) $(outcome Briar)" in
'"Victory" "Defeat"' | '"Defeat" "Victory"' | '"Draw" "Draw"') ;;
*) report_and_fail "the outcomes do not agree" ;;
esac
duration='"[0-9]+:[0-9]{2}\.[0-9]" at'
[[ $(grep -Eo "$duration" "$work/Alder.out") == "$(grep -Eo "$duration" "$work/Briar.out")" ]] ||
    report_and_fail 'the durations differ'
