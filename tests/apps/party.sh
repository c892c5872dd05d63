#!/usr/bin/env bash
# party.sh SERVER DRIVER: real clients on the shipped server make a party by its code, race for its last seat,
# get ready, play one match on one team and come back to the party together; a member who pauses is not ready,
# and one whose client is killed leaves the party.
set -euo pipefail
server=$1
driver=$2
source "$(dirname "$0")/common.sh"

names=(Ash Birch Cedar Dell)
# A client that has ended is reported, not a broken pipe.
trap '' PIPE
report_and_fail() {
    for name in "${names[@]}"; do printf '%s:\n%s\n' "$name" "$(<"$work/$name.out")"; done
    fail "$1"
}

"$server" --listen 127.0.0.1:0 --data "$work/data" --development --switches '{"pastTutorial":true}' \
    >"$work/listening" &
await "$work/listening" 'Listening on'
address=$(cut -d' ' -f3 "$work/listening")

declare -A script driver_id
# start NAME: a new guest who takes that name and opens the party panel
start() {
    mkfifo "$work/$1.in"
    touch "$work/$1.out"
    (
        for fd in "${script[@]}"; do exec {fd}>&-; done
        exec "$driver" --server "$address" --profile "$work/$1" - <"$work/$1.in" >"$work/$1.out" 2>&1
    ) &
    driver_id[$1]=$!
    local fd
    exec {fd}>"$work/$1.in"
    script[$1]=$fd
    say "$1" 'wait NavBar within 30' "call updateNickname {\"nickname\":\"$1\"}" 'restart' 'wait NavBar within 30' \
        'tap OpenParty' 'wait "Make a party"' 'texts'
}
say() {
    printf '%s\n' "${@:2}" >&"${script[$1]}" 2>/dev/null || report_and_fail "$1's client has ended"
}
finish() {
    local fd=${script[$1]}
    exec {fd}>&-
    wait "${driver_id[$1]}" || report_and_fail "$1's client failed"
}
# step NAME LINE...: says the lines and a `texts`, then waits until the client has printed those texts
step() {
    local before
    before=$(grep -c 'On screen' "$work/$1.out" || true)
    say "$1" "${@:2}" 'texts'
    for _ in {1..1800}; do
        (($(grep -c 'On screen' "$work/$1.out" || true) > before)) && return
        kill -0 "${driver_id[$1]}" 2>/dev/null || report_and_fail "$1's client ended"
        sleep 0.1
    done
    report_and_fail "$1's script did not get through: ${*:2}"
}
# table NAME TITLE: the texts of one team's statistics, without their places
table() {
    awk -v title="  \"$2\"" '
        { text = $0; sub(/ \(covered\)$/, "", text); y = text; sub(/.*,/, "", y); sub(/ at [0-9]+,[0-9]+$/, "", text) }
        text == title { team = 1; next }
        text ~ /^  "(Your team|Opponents)"$/ || y + 0 > 560 { team = 0 }
        team { print text }' "$work/$1.out"
}

for name in "${names[@]}"; do start "$name"; done
for name in "${names[@]}"; do await "$work/$name.out" '"Make a party"'; done

step Ash 'tap "Make a party"' 'wait "Leave"' 'texts'
code=$(grep -Eo -m1 '"[A-HJ-NP-Z2-9]{8}" at' "$work/Ash.out" | tr -d '"' | cut -d' ' -f1)
[[ -n $code ]] || report_and_fail 'Ash was shown no party code'

ash=$(grep -Eo -m1 '"[^"]+" at [0-9]+,24 ' "$work/Ash.out" | cut -d'"' -f2)
step Birch 'tap CodeField' "type \"${code,,}\"" 'tap "Join"' "wait \"$ash\" within 20"
# Two players go for the last seat at once.
say Cedar 'tap CodeField' "type \"$code\""
say Dell 'tap CodeField' "type \"$code\""
say Cedar 'tap "Join"' 'wait "Leave" "That party is full." within 20' 'run 2' 'texts'
say Dell 'tap "Join"' 'wait "Leave" "That party is full." within 20' 'run 2' 'texts'
step Cedar 'run 1'
step Dell 'run 1'
if grep -q '"That party is full."' "$work/Cedar.out"; then third=Dell late=Cedar; else third=Cedar late=Dell; fi
grep -q '"That party is full."' "$work/$late.out" || report_and_fail 'nobody was told that the party is full'
grep -q '"Leave"' "$work/$third.out" || report_and_fail "$third did not get the last seat"

# A pause makes a member not ready, until it is ready again.
step $third 'tap "Ready"' 'wait "Not ready"'
say Ash 'wait "Away" within 30' 'gone "Away" within 30'
step $third 'run 2' 'pause' 'run 4' 'resume' 'wait "Ready" within 10'
step Ash 'run 1'

step $third 'tap "Ready"' 'wait "Not ready"'
step Birch 'tap "Ready"' 'wait "Not ready"'
say Ash 'tap "Ready"' 'wait "Your rivals" within 60' 'autoplay 20' 'tap CheatOpener' 'tap "Conclude"' \
    'autoplay until "Continue" within 30' 'tap "Continue"' 'wait "Your team" within 30' 'texts'
for name in Birch $third; do
    say $name 'wait "Your rivals" within 60' 'autoplay until "Continue" within 90' 'tap "Continue"' \
        'wait "Your team" within 30' 'texts'
done
for name in Ash Birch $third; do step $name 'run 1'; done
team=$(table Ash "Your team")
for name in "$ash" Birch $third; do
    [[ $team == *"\"$name\""* ]] || report_and_fail "$name did not play on Ash's team"
done

# Back in the menus, the party is as it was.
for name in Ash Birch $third; do step $name 'tap "Continue"' 'wait OpenParty within 60' 'tap OpenParty' 'wait "Leave" within 20' 'texts'; done
step Ash "wait \"$third\" within 20" 'wait "Birch"'

# A member whose client is killed leaves the party by the write that the server makes for it.
kill -9 "${driver_id[$third]}"
step Ash "gone \"$third\" within 30" 'texts'
step Birch "gone \"$third\" within 30"
for name in Ash Birch $late; do finish $name; done
echo "party of Ash, Birch and $third played together; $late was turned away"
