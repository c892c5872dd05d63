#!/usr/bin/env bash
# invite-waits.sh SERVER DRIVER: a party invite that comes while a notice that came by itself is up, here the
# news that the leader of a custom match has kicked the player, waits behind the notice and shows once it is closed;
# one that runs out while it waits leaves the queue and never shows.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Aspen Birch Cedar)
start_server '{"pastTutorial":true}'

for name in "${players[@]}"; do
    start "$name"
    say "$name" 'wait "Play" within 30' 'restart' 'wait NavBar within 30' 'texts'
done
for name in "${players[@]}"; do await "$work/$name.out" 'On screen'; done

# Cedar opens Aspen's invite link, and they are friends.
step Aspen 'tap OpenFriends' 'wait "Invite a friend" within 20' 'tap "Invite a friend"' 'wait "Your invite link*" within 20' \
    'tap "OK"'
link=$(grep -o 'https://link\.vaultmarch\.example/s/[A-Za-z0-9]*' "$work/Aspen.out" | head -1)
[[ -n $link ]] || report_and_fail 'Aspen was given no invite link'
step Cedar "link $link" 'wait "You have a new friend!" within 20' 'tap "OK"' 'gone "You have a new friend!"'
step Birch 'tap OpenCustomMatch' 'wait "Create a match"'
step Cedar 'tap OpenCustomMatch' 'wait "Create a match"'

# Birch makes a custom match, which Cedar joins by its code and from which Birch kicks Cedar.
step Birch 'tap "Create a match"' 'wait "Your match" within 20'
code=$(grep -Eo '"[A-HJ-NP-Z2-9]{8}" at' <<<"$(last Birch)" | tail -1 | tr -d '"' | cut -d' ' -f1)
[[ -n $code ]] || report_and_fail 'Birch was shown no code'
removed='You were removed from the custom match.'

# kick_cedar: Cedar joins Birch's custom match and is kicked, which Cedar is told by a popup that comes by
# itself and that Cedar leaves up
kick_cedar() {
    step Cedar 'tap CodeField' "type \"$code\"" 'tap "Join"' "wait \"*'s match\" within 20"
    step Birch 'wait "Cedar" within 20' 'tap Seat2' 'wait "Kick"' 'tap "Kick"' 'gone "Cedar" within 20'
    step Cedar "wait \"$removed\" within 20"
}

# invite_cedar: Aspen invites Cedar into a party from the friend's popover
invite_cedar() {
    step Aspen 'wait "Online now" within 20' 'run 2' 'tap "Cedar"' 'wait "Invite to party" within 20' \
        'tap "Invite to party"' 'wait "Party invite sent" within 20'
    shows Aspen 'Party invite sent'
    step Aspen 'tap 30,900' 'run 1'
}

# waits_behind_the_notice SHOT: Cedar's screen shows the notice and no invite
waits_behind_the_notice() {
    step Cedar 'run 3' "shot $1"
    shows Cedar "$removed"
    [[ $(last Cedar) != *'"Party invite" at'* ]] || report_and_fail 'the invite did not wait behind the notice'
}

kick_cedar
invite_cedar
waits_behind_the_notice invite-waiting.png
step Cedar 'tap "OK"' 'wait "Party invite" within 10' 'run 1' 'shot invite-after-notice.png'
shows Cedar 'Party invite'
shows Cedar 'Aspen'
step Cedar 'tap "Ignore"' 'gone "Party invite"'

# The second invite runs out, a minute after it was sent, while it waits.
kick_cedar
invite_cedar
waits_behind_the_notice invite-running-out.png
step Cedar 'run 62'
waits_behind_the_notice invite-run-out.png
step Cedar 'tap "OK"' "gone \"$removed\"" 'run 3' 'shot invite-gone.png'
[[ $(last Cedar) != *'"Party invite" at'* ]] || report_and_fail 'the invite that ran out still showed'
[[ $(stored "invites/$(uid_of Cedar)/pp") == '""' ]] || report_and_fail "the invite that ran out still holds Cedar's slot"

for name in "${players[@]}"; do finish "$name"; done
echo "Cedar's invite waited behind the notice and showed after it; the one that ran out while it waited never showed"
