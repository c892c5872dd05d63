#!/usr/bin/env bash
# guilds.sh SERVER DRIVER: two real clients on the shipped server. One founds a guild, the other finds it and
# joins, and the founder's roster shows the newcomer online without fetching again; the founder promotes,
# demotes and kicks the newcomer, whose page follows each and whose mail tells of the removal; invited back, the
# newcomer joins from the inbox; then a guild that asks for more trophies keeps its door shut.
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
# On the season's leaderboard, the founder's row leads to the guild's page, once the founder has one.
expect Alder '"Lanterns" at'
say Briar 'restart' 'wait NavBar' 'tap LeaderboardButton/Leaderboard' 'wait "Briar" within 20' 'texts'
expect Briar '"Briar" at'
# The bots' trophies grow day by day, so the board is scrolled a little at a time until the founder's row shows.
for _ in {1..20}; do
    last Briar | grep -q '^  "Alder" at [0-9]*,[0-9]*$' && break
    step Briar 'wheel BoardScroll -2' 'run 0.5'
done
say Briar 'tap "Alder"' \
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
# The removal comes as mail, with the reason.
say Briar 'tap HomeTabButton' 'tap OpenMail' 'tap InboxTab' 'wait "Alder removed you from Lanterns.*" within 20' 'texts' \
    'tap Mail/Back' 'tap GuildTabButton' 'wait "Find a guild"'
await "$work/Briar.out" 'Room for a friend'
# Invited back, the kicked player joins again from the inbox, and leaves once more.
# The server holds its database alone, so the newcomer's id is read from a copy of it.
for file in "$work"/data/backend.sqlite*; do cp "$file" "$work/copy${file#"$work"/data/backend}"; done
briar=$(sqlite3 "$work/copy.sqlite" \
    "SELECT id FROM documents WHERE collection = 'friends' AND instr(data, CAST('Briar' AS BLOB)) > 0")
say Alder "call guilds-inviteJoin {\"id\":\"$briar\"}"
say Briar 'tap HomeTabButton' 'tap OpenMail' 'tap InboxTab' 'wait "Alder invites you to join Lanterns." within 20' \
    'tap "Join"' 'gone "Alder invites you to join Lanterns."' 'tap Mail/Back' 'tap GuildTabButton' \
    'wait "Leave guild"' 'wait "Alder"' 'texts' 'tap "Leave guild"' 'wait "Confirm"' 'run 1' 'tap "Confirm"' \
    'wait "Find a guild"'
await "$work/Briar.out" '"Alder" at'
# Asking for more trophies than the newcomer has keeps the door shut.
say Alder "call guilds-modify $(options 2000)" 'wait "2,000"' 'texts'
await "$work/Alder.out" '"2,000" at'
say Briar 'tap More' 'tap Go' 'wait "Lanterns"' 'tap "Lanterns"' 'wait "You need more trophies*"' 'texts'
finish Alder
finish Briar

grep -q '"You need more trophies to join that guild."' "$work/Briar.out" ||
    report_and_fail 'Briar could join a guild that asks for more trophies'
