#!/usr/bin/env bash
# guild-donations.sh SERVER DRIVER: three real clients in one guild on the shipped server, each with its own
# profile. Alder asks the guild for cards of its sword, and the cooldown that this starts refuses a second
# request; Briar and Cedar, whose development loot gave them cards to spare, give their share of it at once with
# quick taps. Every card arrives once: Alder's stored cards grow by what was given, each donor's cards and
# donation pool fall by it and its gold grows by the reward, and a restart of Alder's client loses none of it.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Alder Briar Cedar)
start_server '{"pastTutorial":true}'

weapon=Sword_Neutral
blade="Recruit's Blade"
share=4    # Of a request, for a donor of the fifth tier.
pool=20    # A day, for the same.
reward=10  # Gold a card.

for name in "${players[@]}"; do enter "$name"; done
# The donors climb to the fifth tier, and their loot gives them cards of the sword that they may give.
for name in Briar Cedar; do
    say "$name" 'call debugAction {"action":"tierup"}' 'call markTierSeen {"tier":5}' \
        'call debugAction {"action":"grantlotsloot"}'
done
found_guild Alder Lanterns
step Alder 'tap ChatTab' 'wait "Alder joined the guild."'
# Each newcomer's feed loads the room's history, and stops showing that it loads.
for name in Briar Cedar; do
    join_guild "$name" Lanterns
    step "$name" 'tap ChatTab' "wait \"$name joined the guild.\"" 'wait "Alder joined the guild."' \
        'gone Chat/Loading/Wheel within 10'
done

alder=$(uid_of Alder)
briar=$(uid_of Briar)
cedar=$(uid_of Cedar)
guild=$(stored "players/$alder/guild/guildID" | tr -d '"')
declare -A cards gold
for uid in "$alder" "$briar" "$cedar"; do
    cards[$uid]=$(stored "players/$uid/weapons/$weapon/cards")
    gold[$uid]=$(stored "players/$uid/currencies/Gold" | sed 's/^null$/0/')
done
((cards[$briar] > share && cards[$cedar] > share)) || report_and_fail 'The donors have no cards to give'

# Alder asks for the sword's cards from the chat; the request shows in every feed, and the button waits.
say Alder 'wait "Briar joined the guild."' 'wait "Cedar joined the guild."' 'tap AskCards' 'wait "Ask for Cards"' \
    "tap \"$blade\"" 'wait "Ask guild"' 'tap "Ask guild"' 'gone "Ask for Cards"' 'wait AskCards/Wait' \
    'wait "asks for weapon cards"' 'run 1'
step Alder 'shot requested.png'
request=$(stored "guilds/$guild/members/$alder/weaponRequest/id")
[[ $request == \"*\" ]] || report_and_fail "Alder's request is not in the guild: $request"
# Within the cooldown the backend refuses another request, and the first stays open.
say Alder "call guilds-createWeaponRequest {\"weapon\":\"$weapon\"}"
step Alder 'run 1'
[[ $(stored "guilds/$guild/members/$alder/weaponRequest/id") == "$request" ]] ||
    report_and_fail 'A second request was made within the cooldown'

# Both donors tap at once, each as fast as a finger can; the tap that reaches the share sends the batch.
for name in Briar Cedar; do
    say "$name" 'wait "asks for weapon cards" within 20' 'wait "Give 1"' 'run 1' 'shot request.png'
    for _ in $(seq "$share"); do say "$name" 'tap "Give 1"'; done
    say "$name" 'run 0.3' 'shot given.png'
done
for name in Briar Cedar; do step "$name" 'run 3' 'shot after.png'; done

given=$((2 * share))
# Every card is stored once: with the requester, out of each donor's stock and pool, and paid for in gold.
stored_once() {
    expect_stored "players/$alder/weapons/$weapon/cards" "$((cards[$alder] + given))"
    for uid in "$briar" "$cedar"; do
        expect_stored "guilds/$guild/members/$alder/weaponRequest/donations/$uid" "$share"
        expect_stored "players/$uid/weapons/$weapon/cards" "$((cards[$uid] - share))"
        expect_stored "players/$uid/guild/weaponRequest/donationPool/count" "$((pool - share))"
        expect_stored "players/$uid/currencies/Gold" "$((gold[$uid] + share * reward))"
    done
}
stored_once

# Each screen shows the cards given.
for name in Briar Cedar; do
    step "$name" 'run 1'
    shows "$name" "$given"
done
# Alder's own cell shows its cards, grown once by the donations, before and after a restart.
step Alder 'wait "asks for weapon cards"' 'run 2' 'shot received.png'
shows Alder "$given"
shows Alder "$((cards[$alder] + given))"
say Alder 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Leave guild"' 'tap ChatTab' \
    'wait "asks for weapon cards"' 'wait AskCards/Wait' 'run 2'
step Alder 'shot after-restart.png'
shows Alder "$given"
shows Alder "$((cards[$alder] + given))"
stored_once
for name in "${players[@]}"; do finish "$name"; done
echo 'Guild donations: 1 passed, 0 failed'
