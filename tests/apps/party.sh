#!/usr/bin/env bash
# party.sh SERVER DRIVER: real clients on the shipped server make a party: a friend joins by an invite from
# the friend's popover, two others race by its code for the last seat,
# get ready, play one match on one team and come back to the party together; a member who pauses is not ready,
# and one whose client is killed leaves the party.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Aspen Birch Cedar Delta)
start_server '{"pastTutorial":true}'

# enter NAME: a new guest who takes that name, back on the menu with its name
enter() {
    start "$1"
    say "$1" 'wait "Play" within 30' 'restart' 'wait NavBar within 30' 'texts'
}

# to_menu NAME: goes on through the screens and offers after a match until the menu is back and settled
to_menu() {
    local screen
    for _ in {1..8}; do
        step "$1" 'wait OpenParty "Continue" "Your name" "No, thanks" within 60' 'run 3'
        screen=$(last "$1")
        if grep -q '^  "Your name" at [0-9,]*$' <<<"$screen"; then
            step "$1" 'tap NameField' "type \"$1\"" 'tap "Save"' 'gone "Your name"'
        elif grep -q '^  "No, thanks" at [0-9,]*$' <<<"$screen"; then
            step "$1" 'tap "No, thanks"' 'gone "No, thanks"'
        elif grep -q '^  "Continue" at [0-9,]*$' <<<"$screen"; then
            step "$1" 'tap "Continue"'
        else
            return 0
        fi
    done
    report_and_fail "$1 did not come back to the menu"
}

for name in "${players[@]}"; do enter "$name"; done
for name in "${players[@]}"; do await "$work/$name.out" 'On screen'; done

# Cedar opens Aspen's invite link, and they are friends.
step Aspen 'tap OpenFriends' 'wait "Invite a friend" within 20' 'tap "Invite a friend"' 'wait "Your invite link*" within 20' \
    'tap "OK"'
link=$(grep -o 'https://link\.vaultmarch\.example/s/[A-Za-z0-9]*' "$work/Aspen.out" | head -1)
[[ -n $link ]] || report_and_fail 'Aspen was given no invite link'
step Cedar "link $link" 'wait "You have a new friend!" within 20' 'tap "OK"'

# Aspen invites Cedar from the friend's popover, which makes the party first; Cedar joins from the invite.
step Aspen 'wait "Online now" within 20' 'tap "Cedar"' 'wait "Invite to party"' 'run 1' 'shot party-invite-popover.png' \
    'tap "Invite to party"' 'wait "Party invite sent" within 20' 'shot party-invite-sent.png'
step Cedar 'wait "Party invite" within 20' 'run 1' 'shot party-invite.png' 'tap "Join"' 'wait "Leave" within 20' \
    'wait "Aspen" within 20' 'run 1' 'shot party-joined.png'
step Aspen 'tap 30,900' 'tap Back' 'tap OpenParty' 'wait "Leave" within 20' 'wait "Cedar" within 20' \
    'run 1' 'shot party-friend.png'
grep -q '"Friend" at' "$work/Aspen.out" || report_and_fail 'Aspen does not see Cedar marked as a friend'
code=$(grep -Eo '"[A-HJ-NP-Z2-9]{8}" at' "$work/Aspen.out" | tail -1 | tr -d '"' | cut -d' ' -f1)
[[ -n $code ]] || report_and_fail 'Aspen was shown no party code'
ash=$(grep -Eo -m1 '"[^"]+" at [0-9]+,24 ' "$work/Aspen.out" | cut -d'"' -f2)

# Two players go for the last seat at once.
for name in Birch Delta; do step $name 'tap OpenParty' 'wait "Make a party"' 'tap CodeField' "type \"${code,,}\""; done
say Birch 'tap "Join"' 'wait "Leave" "That party is full." within 20' 'run 2' 'texts'
say Delta 'tap "Join"' 'wait "Leave" "That party is full." within 20' 'run 2' 'texts'
step Birch 'run 1'
step Delta 'run 1'
if grep -q '"That party is full."' "$work/Birch.out"; then third=Delta late=Birch; else third=Birch late=Delta; fi
grep -q '"That party is full."' "$work/$late.out" || report_and_fail 'nobody was told that the party is full'
grep -q '"Leave"' "$work/$third.out" || report_and_fail "$third did not get the last seat"
# A member who is no friend is offered a request.
step Cedar "wait \"$third\" within 20" 'wait "Add friend" within 20' 'run 1' 'shot party-add-friend.png'

# A pause makes a member not ready, until it is ready again.
step $third 'tap "Ready"' 'wait "Not ready"'
say Aspen 'wait "Away" within 30' 'gone "Away" within 30'
step $third 'run 2' 'pause' 'run 4' 'resume' 'wait "Ready" within 10'
step Aspen 'run 1'

step $third 'tap "Ready"' 'wait "Not ready"'
step Cedar 'tap "Ready"' 'wait "Not ready"'
say Aspen 'tap "Ready"' 'wait "Your rivals" within 60' 'autoplay 20' 'tap CheatOpener' 'tap "Conclude"' \
    'autoplay until "Continue" within 30' 'tap "Continue"' 'wait "Your team" within 30'
for name in Cedar $third; do
    say $name 'wait "Your rivals" within 60' 'autoplay until "Continue" within 90' 'tap "Continue"' \
        'wait "Your team" within 30'
done
for name in Aspen Cedar $third; do step $name 'run 1'; done
team=$(table Aspen "Your team")
for name in "$ash" Cedar $third; do
    [[ $team == *"\"$name\""* ]] || report_and_fail "$name did not play on Aspen's team"
done

# Back in the menus, the party is as it was.
for name in Aspen Cedar $third; do to_menu $name; step $name 'tap OpenParty' 'wait "Leave" within 20'; done
step Aspen "wait \"$third\" within 20" 'wait "Cedar"'

# A member whose client is killed leaves the party by the write that the server makes for it.
kill -9 "${driver_id[$third]}"
step Aspen "gone \"$third\" within 30" 'texts'
step Cedar "gone \"$third\" within 30"
for name in Aspen Cedar $late; do finish $name; done
echo "party of Aspen, Cedar (by an invite) and $third played together; $late was turned away"
