#!/usr/bin/env bash
# custom-match.sh SERVER DRIVER: real clients on the shipped server set up a custom match by its code: the
# leader kicks one player, is refused a fourth in a team, moves a seat, changes the tier, a level cap and the
# bonus, and when both players are ready the match starts with two people and four bots in two teams, as set;
# the leader ends it after a question, which nobody wins and which moves no trophies; back in the lobby a member
# leaves, and one whose client is killed is taken out, without a stray seat, and the leader's leaving disbands
# the lobby. Wrong codes are told.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Aspen Birch Cedar)
start_server '{"pastTutorial":true}'

# enter NAME: a new guest who takes that name and opens the custom-match screen
enter() {
    start "$1"
    say "$1" 'restart' 'wait NavBar within 30' 'tap OpenCustomMatch' 'wait "Create a match"' 'texts'
}

for name in "${players[@]}"; do enter "$name"; done
for name in "${players[@]}"; do await "$work/$name.out" '"Create a match"'; done

# A code that no lobby has, and one that is no code, are told apart from nothing.
step Cedar 'tap CodeField' 'type "ZZZZ2345"' 'tap "Join"' 'wait "There is no custom match with that code." within 20' \
    'tap "OK"' 'tap CodeField' 'type "ZZ-Z2345"' 'tap "Join"' 'wait "There is no custom match with that code." within 20' 'tap "OK"'

step Aspen 'tap "Create a match"' 'wait "Your match" within 20'
code=$(grep -Eo -m1 '"[A-HJ-NP-Z2-9]{8}" at' "$work/Aspen.out" | tr -d '"' | cut -d' ' -f1)
[[ -n $code ]] || report_and_fail 'Aspen was shown no code'
ash=$(grep -Eo -m1 '"[^"]+" at [0-9]+,24 ' "$work/Aspen.out" | cut -d'"' -f2)
step Birch 'tap CodeField' "type \"${code,,}\"" 'tap "Join"' "wait \"$ash's match\" within 20"
step Cedar 'tap CodeField' "type \"$code\"" 'tap "Join"' "wait \"$ash's match\" within 20"
step Aspen 'wait "Cedar" within 20'

# The leader kicks Cedar, whose seat goes back to a bot.
step Aspen 'tap Seat3' 'wait "Kick"' 'tap "Kick"' 'gone "Cedar" within 20'
step Cedar 'wait "You were removed from the custom match." within 20' 'tap "OK"'
[[ $(last Aspen) == *'"2" at'* ]] || report_and_fail 'Aspen does not count two players'

# Birch cannot move into the red team of three bots, and stays blue; once a red bot is gone, Birch moves, a
# seat becomes a blue bot, and the match is set.
step Aspen 'tap Seat2/Swap' 'wait "A team can have at most three."' 'run 2' 'tap Seat4' 'run 1' 'tap Seat2/Swap' \
    'run 2' 'tap Seat4' 'run 2' 'tap TierLine/Change' \
    'wait "Vault Legend"' 'tap "Vault Legend"' 'run 1' 'drag Lobby by 0,-500' 'run 1' 'tap PlayerCap/Less' \
    'run 1' 'tap BonusLine/Change' 'run 1' 'tap 265,500' 'run 2' 'texts'
step Birch 'drag Lobby by 0,-500' 'wait "Empowered" within 20' 'wait "45" within 20' 'wait "Vault Legend"'

step Birch 'tap LobbyActions/Ready' 'wait "Not ready"'
# The leader's end of the match asks first; the match then ends for both, won by nobody.
say Aspen 'tap LobbyActions/Ready' 'wait "Your rivals" within 60' 'autoplay 20' 'wait "End match"' 'tap "End match"' \
    'wait "End the match?"' 'tap "Cancel"' 'autoplay 3' 'tap HostControls' 'tap EndMatchQuestion/End' \
    'wait "Match ended" within 30' 'autoplay until "Continue" within 30' 'tap "Continue"' 'wait "Your team" within 30' 'texts'
say Birch 'wait "Your rivals" within 60' 'wait "Match ended" within 90' 'autoplay until "Continue" within 90' \
    'tap "Continue"' 'wait "Your team" within 30' 'texts'
step Aspen 'run 1'
step Birch 'run 1'
for name in Aspen Birch; do
    shows $name 'Match ended'
    [[ $(last $name) != *'"Victory" at'* && $(last $name) != *'"Defeat" at'* ]] ||
        report_and_fail "$name was told of a winner of a match that the leader ended"
done
[[ $(table Aspen "Your team") == *"\"$ash\""* && $(table Aspen Opponents) == *'"Birch"'* ]] ||
    report_and_fail 'Aspen and Birch did not play on the teams that were set'
# The bots are those of the chosen tier's map, whose levels start at 7; the players are new, at level 1.
levels=$(grep -Eo '"[0-9]+" at 93,' "$work/Aspen.out" | cut -d'"' -f2 | sort -nu | tr '\n' ' ')
[[ $levels =~ ^1\ ([7-9]\ |1[0-2]\ )+$ ]] || report_and_fail "the bots were not of the chosen tier: $levels"
grep -q '"End match"' "$work/Birch.out" && report_and_fail 'Birch was offered the leader'"'"'s end of the match'

# Both come back to the lobby; Birch leaves it, and the seat is a bot again.
for name in Aspen Birch; do
    step $name 'tap "Continue"' 'wait "Rewards" "*match" within 60' 'run 1' 'texts'
done
for name in Aspen Birch; do
    say $name 'tap "Continue"'
    # The menu may first ask for a rating, offer a video or ask for a name.
    for _ in 1 2 3; do
        step $name "wait \"Your match\" \"$ash's match\" \"Later\" \"No, thanks\" \"Your name\" within 60" 'run 2'
        case $(last $name) in
            *'"Later" at'*) say $name 'tap "Later"' ;;
            *'"No, thanks" at'*) say $name 'tap "No, thanks"' ;;
            *'"Your name" at'*) say $name 'key Escape' ;;
        esac
    done
    step $name "wait \"Your match\" \"$ash's match\" within 60"
done
# A custom match moves no trophies.
for name in Aspen Birch; do
    uid=$(uid_of $name)
    [[ -n $uid ]] || report_and_fail "$name has no presence card"
    trophies=$(stored "players/$uid/trophies")
    [[ $trophies =~ ^(0|null)$ ]] || report_and_fail "$name's trophies moved to $trophies"
done
step Birch 'tap "Leave"' 'wait "Create a match" within 20' 'run 3'
step Aspen 'gone "Birch" within 20' 'run 1'
[[ $(last Aspen) == *'"1" at'* ]] || report_and_fail 'a member who left still counts'
[[ $(grep -c '"Bot" at' <<<"$(last Aspen)") -eq 5 ]] || report_and_fail 'the lobby does not have five bots again'

# A kicked player may come back. One whose client is killed is marked by the write that the server makes for
# it, and the leader's screen takes the seat back. The leader's leaving then closes the lobby for the rest.
step Cedar 'tap CodeField' "type \"$code\"" 'tap "Join"' "wait \"$ash's match\" within 20"
step Birch 'tap CodeField' "type \"$code\"" 'tap "Join"' "wait \"$ash's match\" within 20"
step Aspen 'wait "Cedar" within 20' 'wait "Birch" within 20'
kill -9 "${driver_id[Cedar]}"
step Aspen 'gone "Cedar" within 40' 'run 1'
[[ $(last Aspen) == *'"2" at'* ]] || report_and_fail 'a killed member still counts'
step Aspen 'tap "Leave"' 'wait "Create a match" within 20' 'run 3'
step Birch 'wait "The leader has closed the custom match." within 20' 'tap "OK"'

for name in Aspen Birch; do finish "$name"; done
echo "custom match of Aspen and Birch played as set; Cedar was kicked, came back and was taken out when killed"
