#!/usr/bin/env bash
# guilds.sh SERVER DRIVER: two real clients on the shipped server. One founds a guild, the other finds it and
# joins, and the founder's roster shows the newcomer online without fetching again; the founder promotes,
# demotes and kicks the newcomer, whose page follows each; then a guild that asks for more trophies keeps its
# door shut.
set -euo pipefail
server=$1
driver=$2
source "$(dirname "$0")/common.sh"

players=(Alder Briar)
source "$(dirname "$0")/players.sh"
start_server '{"pastTutorial":true}'

# prepare NAME: past the tier that opens guilds
prepare() {
    # Today's daily rewards were seen, and the player was asked for a rating before.
    say "$1" 'call dailyLoginMarkItemSeen {"item":0}' 'call markPromptToRateSeen'
    for _ in 1 2 3; do say "$1" 'call debugAction {"action":"tierup"}'; done
    say "$1" 'call markTierSeen {"tier":4}'
}

options() {
    printf '{"options":{"name":"Lanterns","description":"","badgeID":"art/guilds/Star","visibility":"open",'
    printf '"requirements":{"trophy":%s},"filters":{"location":"europe"}}}' "$1"
}

for name in "${players[@]}"; do
    start "$name"
    prepare "$name"
done
say Alder 'call debugAction {"action":"grantgems"}' "call guilds-create $(options 0)" 'restart' 'wait NavBar' \
    'tap GuildTabButton' 'wait "Leave guild"' 'wait "Lanterns"' 'texts'
# On the season's leaderboard, the founder's row leads to the guild's page.
say Briar 'restart' 'wait NavBar' 'tap LeaderboardButton/Leaderboard' 'wait "Briar" within 20' 'wheel BoardScroll -6' \
    'wait "Alder"' 'tap "Alder"' \
    'wait "Guild page"' 'gone "Add friend"' 'texts' 'tap "Guild page"' 'wait "Join"' 'wait "Lanterns"' \
    'tap Page/Header/Close' 'gone "Join"'
expect Briar '"Guild page" at'
say Briar 'tap GuildTabButton' 'wait "Find a guild"' 'tap NameField' 'type "Lanterns"' \
    'tap Go' 'wait "Lanterns"' 'tap "Lanterns"' 'wait "Join"' 'tap "Join"' 'wait "Leave guild"' 'wait "Alder"' \
    'texts'
# The founder's roster follows the guild's document: the newcomer comes in, online.
say Alder 'wait "Briar" within 20' 'wait "Online"' 'texts'
await "$work/Alder.out" '"Briar" at'
# The leader promotes, demotes and kicks the newcomer from the roster; the newcomer's page follows each.
say Alder 'tap "Briar"' 'wait "Promote"' 'tap "Promote"' 'wait "Make Briar an officer?*"' 'run 1' 'tap "Confirm"'
say Briar 'wait "Officer" within 20' 'texts'
await "$work/Briar.out" '"Officer" at'
say Alder 'run 1' 'tap "Briar"' 'wait "Demote"' 'tap "Demote"' 'wait "Make Briar a plain member again?"' 'run 1' \
    'tap "Confirm"'
say Briar 'gone "Officer" within 20' 'texts'
say Alder 'run 1' 'tap "Briar"' 'wait "Kick"' 'tap "Kick"' 'wait "Kick Briar out of the guild?"' 'run 1' \
    'tap Reason' 'type "Room for a friend"' 'tap GuildKickPopup/Kick' 'gone "Briar" within 20' 'texts'
say Briar 'wait "Find a guild" within 20' 'texts'
await "$work/Briar.out" '"Find a guild" at'
# Asking for more trophies than the newcomer has keeps the door shut.
say Alder "call guilds-modify $(options 2000)" 'wait "2,000"' 'texts'
await "$work/Alder.out" '"2,000" at'
say Briar 'tap More' 'tap Go' 'wait "Lanterns"' 'tap "Lanterns"' 'wait "You need more trophies*"' 'texts'
finish Alder
finish Briar

grep -q '"You need more trophies to join that guild."' "$work/Briar.out" ||
    report_and_fail 'Briar could join a guild that asks for more trophies'
