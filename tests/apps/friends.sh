#!/usr/bin/env bash
# friends.sh SERVER DRIVER: three real clients on the shipped server, where a friends list holds one friend and
# one request may wait for a player. Alder asks Briar, who accepts from the toast, and each sees the other
# online; Carrow's request to Alder is rejected; Alder's full list and Carrow's waiting request turn further
# requests away with their messages; Briar removes Alder; Alder's invite link, opened by Carrow twice, makes
# them friends once, and Alder sees Carrow go offline when Carrow quits.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Alder Briar Carrow)
start_server '{"pastTutorial":true,"maxFriends":1,"friendRequestsIncomingMax":1}'

# online NAME: the texts of the friends who are online now, as NAME's friends screen shows them
online_section() {
    awk '/"Online now" at/ { on = 1; next } /"You and your friends" at/ { on = 0 } on' "$work/$1.out"
}

for name in "${players[@]}"; do
    start "$name"
    # Today's daily rewards were seen, and the player was asked for a rating before.
    say "$name" 'call dailyLoginMarkItemSeen {"item":0}' 'call markPromptToRateSeen' 'texts'
done
for name in "${players[@]}"; do expect "$name" "On screen"; done
# Each fetches again, so that the others are among the players suggested, and opens the friends.
for name in "${players[@]}"; do say "$name" 'restart' 'wait NavBar' 'tap OpenFriends' 'wait "Invite a friend"'; done

# A stranger's popover offers a request, and nothing that only a friend or a guild's member would get.
say Alder 'tap PlayersTab' 'wait "Briar" within 20' 'tap "Briar"' 'wait "Add friend"' 'gone "Remove friend"' \
    'gone "Guild page"' 'gone "Invite to the guild"' 'tap "Add friend"'
say Briar 'wait "wants to be your friend" within 20' 'run 0.5' 'shot toast.png' 'tap "See"' 'wait "Accept"' 'tap "Accept"' \
    'wait "Online now" within 5' 'texts' 'run 1' 'shot friends.png'
say Alder 'tap FriendsTab' 'wait "Online now" within 5' 'texts' 'tap "Briar"' 'wait "Remove friend"' \
    'gone "Add friend"' 'shot friend-popover.png' 'texts' 'tap 30,900'
expect Briar '"Online now" at'
expect Alder '"Remove friend" at'
[[ $(online_section Briar) == *'"Alder"'* ]] || report_and_fail 'Briar does not see Alder online'
[[ $(online_section Alder) == *'"Briar"'* ]] || report_and_fail 'Alder does not see Briar online'

# Carrow asks Alder, who rejects it; Carrow may not ask again.
say Carrow 'tap PlayersTab' 'wait "Alder" within 20' 'tap "Alder"' 'wait "Add friend"' 'tap "Add friend"'
say Alder 'wait "Friend requests" within 20' 'run 1' 'shot request.png' 'tap RequestRow/Reject' 'gone "Friend requests" within 20'
say Carrow 'run 2' 'tap "Alder"' 'wait "Request sent"' 'texts' 'tap 30,900'
expect Carrow '"Request sent" at'

# Alder's list is full.
say Alder 'tap PlayersTab' 'wait "Carrow" within 20' 'tap "Carrow"' 'wait "Add friend"' 'tap "Add friend"' \
    'wait "A friends list is full*" within 20' 'texts' 'tap "OK"'
expect Alder '"A friends list is full, so you cannot become friends now." at'

# Briar removes Alder, and both lists lose each other.
say Briar 'tap "Alder"' 'wait "Remove friend"' 'tap "Remove friend"' 'wait "Remove Alder from your friends?"' \
    'run 1' 'tap "Confirm"' 'gone "Online now" within 20' 'texts'
say Alder 'tap FriendsTab' 'gone "Online now" within 20' 'texts'
expect Briar 'Remove Alder from your friends?'

# Briar's request waits for Carrow, as many as may wait; Alder's is turned away.
say Briar 'tap PlayersTab' 'wait "Carrow" within 20' 'tap "Carrow"' 'wait "Add friend"' 'tap "Add friend"' \
    'run 1' 'tap "Carrow"' 'wait "Request sent" within 20' 'texts' 'tap 30,900'
expect Briar '"Request sent" at'
say Carrow 'wait "wants to be your friend" within 20' 'texts'
expect Carrow '"wants to be your friend" at'
say Alder 'tap PlayersTab' 'wait "Carrow" within 20' 'tap "Carrow"' 'wait "Add friend"' 'tap "Add friend"' \
    'wait "That player has too many friend requests waiting*" within 20' 'tap "OK"' 'tap FriendsTab'

# Alder's invite link, opened by Carrow twice, makes them friends once.
say Alder 'tap "Invite a friend"' 'wait "Your invite link*" within 20' 'texts' 'tap "OK"'
expect Alder 'Your invite link is on the clipboard'
link=$(grep -o 'https://link\.vaultmarch\.example/s/[A-Za-z0-9]*' "$work/Alder.out" | head -1)
say Carrow "link $link" 'wait "You have a new friend!" within 20' 'tap "OK"' "restart $link" \
    'wait "You are friends already." within 30' 'tap "OK"' 'tap OpenFriends' 'wait "Alder" within 20' 'texts'
say Alder 'wait "Carrow" within 20' 'wait "Online now" within 20' 'texts'
expect Carrow '"Alder" at'
expect Alder '"Online now" at'
finish Carrow
say Alder 'gone "Online now" within 20' 'texts'
finish Alder
finish Briar

# friend_count NAME: the friends that NAME's screen counted last
friend_count() {
    grep -o '"[0-9]*" at 75,204' "$work/$1.out" | tail -1 | cut -d'"' -f2
}
for name in Alder Carrow; do
    [[ $(friend_count $name) == 1 ]] || report_and_fail "$name has $(friend_count $name) friends, not one"
done
[[ $(online_section Alder | tail -1) != *'"Carrow"'* ]] || report_and_fail 'Alder still sees Carrow online'
