#!/usr/bin/env bash
# two-players.sh SERVER DRIVER: two real clients press Play a moment apart on the shipped server, meet in one
# match, play it, see the same result, and then find each other among the players met lately.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Alder Briar)
start_server '{"pastTutorial":true}'


# outcome NAME
outcome() {
    grep -o '"\(Victory\|Defeat\|Draw\)" at 270,40' "$work/$1.out" | cut -d' ' -f1
}

for name in "${players[@]}"; do
    start "$name"
    say "$name" 'texts'
done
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
# Each finds the other among the players met lately.
for name in "${players[@]}"; do
    say "$name" 'restart' 'wait NavBar' 'run 3' 'tap OpenFriends' 'tap PlayersTab' 'wait "Played with lately"' 'run 2' \
        'texts' 'shot recent.png'
done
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
recent() {
    awk '/"Played with lately" at/ { on = 1; next } /"You might like" at/ { on = 0 } on' "$work/$1.out"
}
[[ $(recent Alder) == *'"Briar"'* && $(recent Briar) == *'"Alder"'* ]] ||
    report_and_fail 'the players did not find each other among those met lately'
duration='"[0-9]+:[0-9]{2}\.[0-9]" at'
[[ $(grep -Eo "$duration" "$work/Alder.out") == "$(grep -Eo "$duration" "$work/Briar.out")" ]] ||
    report_and_fail 'the durations differ'
