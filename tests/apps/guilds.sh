#!/usr/bin/env bash
# guilds.sh SERVER DRIVER: two real clients on the shipped server, each with its own profile. One founds a
# guild, the other finds it and joins, and the founder's roster shows the newcomer online, and offline while
# away, without fetching again; the founder promotes, demotes and kicks the newcomer, whose page follows each,
# the chat tells of each, and mail of the removal; invited back, the newcomer joins from the inbox. Refused and
# changing nothing: a guild that asks for more trophies, a rude name for a guild of one's own, a full guild.
# Once the guild takes requests, one is turned down and the next accepted from the chat.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Alder Briar)
start_server '{"pastTutorial":true}'

for name in "${players[@]}"; do enter "$name"; done
# The founder founds the guild from the form, pays for it once, and edits its description.
say Alder 'call debugAction {"action":"grantgems"}'
step Alder 'run 0.1'
alder=$(uid_of Alder)
gems=$(stored "players/$alder/currencies/Gems")
say Alder 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Find a guild"' 'tap FoundOne' 'wait "Badge"' \
    'tap GuildForm/NameField' 'type "Lanterns"' 'tap GuildForm/Found' 'wait "Found your guild for this price?"' \
    'run 1' 'tap PurchaseConfirmPopup/Pay' 'wait "Leave guild"' 'wait "Lanterns"' 'tap Page/Actions/Edit' \
    'wait "Edit the guild"' 'tap GuildForm/DescriptionField' 'type "Late raids only"' 'tap GuildForm/Save' \
    'wait "Late raids only"' 'run 1' 'shot founded.png' 'texts'
expect Alder '"Late raids only" at'
guild=$(stored "players/$alder/guild/guildID" | tr -d '"')
expect_stored "guilds/$guild/description" '"Late raids only"'
expect_stored "players/$alder/currencies/Gems" "$((gems - 100))"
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
    'wait "Late raids only"' \
    'tap Page/Header/Close' 'gone "Join"'
expect Briar '"Guild page" at'
say Briar 'tap GuildTabButton' 'wait "Find a guild"' 'tap NameField' 'type "Lanterns"' \
    'tap Go' 'wait "Lanterns"' 'tap "Lanterns"' 'wait "Join"' 'tap "Join"' 'wait "Leave guild"' 'wait "Alder"' \
    'texts'
# The founder's roster follows the guild's document and the members' cards: the newcomer comes in online beside
# the founder, is shown away while its client is paused, and online again on its return.
say Alder 'wait "Briar" within 20' 'texts'
await "$work/Alder.out" '"Briar" at'
await_count Alder Online 2
step Alder 'shot roster-online.png'
# A paused client still talks to the server while it waits: the script runs it on.
say Briar 'pause' 'run 10' 'resume' 'run 5'
await_count Alder Online 1
step Alder 'shot roster-away.png'
await_count Alder Online 2
# The leader promotes, demotes and kicks the newcomer from the roster; the newcomer's page follows each, and the
# chat of each tells of it.
say Alder 'tap "Briar"' 'wait "Promote"' 'run 1' 'shot popover.png' 'tap "Promote"' \
    'wait "Make Briar an officer?*"' 'run 1' 'shot promote.png' 'tap "Confirm"'
say Briar 'wait "Officer" within 20' 'tap ChatTab' 'wait "Alder made Briar Officer." within 20' 'tap MembersTab' \
    'texts'
await "$work/Briar.out" '"Officer" at'
say Alder 'run 1' 'tap "Briar"' 'wait "Demote"' 'tap "Demote"' 'wait "Make Briar a plain member again?"' 'run 1' \
    'tap "Confirm"'
say Briar 'gone "Officer" within 20' 'tap ChatTab' 'wait "Alder made Briar Member." within 20' 'tap MembersTab' \
    'texts'
say Alder 'run 1' 'tap "Briar"' 'wait "Kick"' 'tap "Kick"' 'wait "Kick Briar out of the guild?"' 'run 1' \
    'tap Reason' 'type "Room for a friend"' 'shot kick.png' 'tap GuildKickPopup/Kick' 'gone "Briar" within 20' 'tap ChatTab' \
    'wait "Alder kicked Briar out of the guild." within 20' 'run 1' 'shot rank-notices.png'
step Alder 'run 0.1'
lines_in_order "$work/Alder.out" 'Alder made Briar Officer.' 'Alder made Briar Member.' \
    'Alder kicked Briar out of the guild.' || report_and_fail 'The chat did not tell of each change, in order'
say Alder 'tap MembersTab'
say Briar 'wait "Find a guild" within 20' 'texts'
await "$work/Briar.out" '"Find a guild" at'
# The removal comes as mail, with the reason.
say Briar 'tap HomeTabButton' 'tap OpenMail' 'tap InboxTab' 'wait "Alder removed you from Lanterns.*" within 20' \
    'texts' 'tap Mail/Back' 'tap GuildTabButton' 'wait "Find a guild"'
await "$work/Briar.out" 'Room for a friend'
# Invited back, the kicked player joins again from the inbox, and leaves once more.
briar=$(uid_of Briar)
say Alder "call guilds-inviteJoin {\"id\":\"$briar\"}"
say Briar 'tap HomeTabButton' 'tap OpenMail' 'tap InboxTab' 'wait "Alder invites you to join Lanterns." within 20' \
    'tap "Join"' 'gone "Alder invites you to join Lanterns."' 'tap Mail/Back' 'tap GuildTabButton' \
    'wait "Leave guild"' 'wait "Alder"' 'texts' 'tap "Leave guild"' 'wait "Confirm"' 'run 1' 'tap "Confirm"' \
    'wait "Find a guild"'
await "$work/Briar.out" '"Alder" at'

# Refused, and nothing changes: Briar stays outside, and the guild keeps its one member.
refused() {
    expect_stored "guilds/$guild/members/$briar" null
    [[ $(stored "players/$briar/guild/guildID") == @(null|'""') ]] || report_and_fail 'Briar is in a guild'
    [[ $(stored "guilds/$guild/members" | grep -o '"rank"' | wc -l) == "$1" ]] ||
        report_and_fail "The guild does not have $1 members"
}
# Asking for more trophies than the newcomer has keeps the door shut.
say Alder "call guilds-modify $(guild_options Lanterns open 2000)" 'wait "2,000"' 'texts'
await "$work/Alder.out" '"2,000" at'
step Briar 'tap More' 'tap Go' 'wait "Lanterns"' 'tap "Lanterns"' 'wait "You need more trophies*"' \
    'shot too-few-trophies.png'
shows Briar 'You need more trophies to join that guild.'
# The page offers no Join; asked behind its back, the backend refuses as well.
say Briar "call guilds-join {\"guildID\":\"$guild\"}"
step Briar 'run 0.1'
refused 1
# A rude name for a guild of one's own is refused, and costs nothing.
say Briar 'tap Page/Header/Close' 'call debugAction {"action":"grantgems"}'
step Briar 'run 0.1'
gems=$(stored "players/$briar/currencies/Gems")
say Briar 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Find a guild"' 'tap FoundOne' 'wait "Badge"' \
    'tap GuildForm/NameField' 'type "Bastard Band"' 'tap GuildForm/Found' 'wait "Found your guild for this price?"' \
    'run 1' 'tap PurchaseConfirmPopup/Pay' 'wait "That name is taken, or not allowed."' 'run 1' 'shot rude-name.png'
step Briar 'run 0.1'
expect_stored "players/$briar/currencies/Gems" "$gems"
refused 1
say Briar 'tap GuildForm/Back' 'gone "Badge"'

# Once the guild takes requests, Briar asks; the first request is turned down from the chat, the second let in.
say Alder "call guilds-modify $(guild_options Lanterns private 0)" 'tap ChatTab'
# search: Briar looks for the guild by its name
search() {
    say Briar 'tap NameField' "key $(printf 'Backspace %.0s' {1..12})" 'type "Lanterns"' 'tap Go' 'wait "Lanterns"'
}
# ask N: Briar finds the guild and asks to join it
ask() {
    search
    step Briar 'tap "Lanterns"' 'wait Page/Actions/Ask' 'tap Page/Actions/Ask' \
        'wait "Your request was sent. An officer will answer it."' 'run 1' "shot asked-$1.png" 'tap Page/Header/Close' \
        'wait "Find a guild"'
    say Alder 'wait "asks to join the guild" within 20' 'wait "Reject"' 'run 1' "shot request-$1.png"
}
ask 1
say Alder 'tap "Reject"' "wait \"Alder turned down Briar's request to join.\" within 20" 'gone "Reject"' 'run 1' \
    'shot rejected.png'
step Alder 'run 0.1'
refused 1
step Briar 'run 2'
shows Briar 'Find a guild'
ask 2
step Alder 'tap "Accept"' 'wait "Alder let Briar into the guild." within 20' 'gone "Accept"' 'run 1' \
    'shot accepted.png'
shows Alder 'Alder let Briar into the guild.'
step Alder 'tap MembersTab' 'wait "Briar" within 20'
await_count Alder Online 2
# Nothing tells Briar's client of the answer: its next start finds Briar in the guild.
step Briar 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Leave guild" within 20' 'wait "Alder"' \
    'shot let-in.png'
expect_stored "players/$briar/guild/guildID" "\"$guild\""
expect_stored "guilds/$guild/members/$briar/rank" '"member"'

# A full guild turns Briar away. The development action fills it with bots.
step Briar 'tap "Leave guild"' 'wait "Confirm"' 'run 1' 'tap "Confirm"' 'wait "Find a guild"'
say Alder 'call debugAction {"action":"guildFillUsers"}' 'wait "30"'
step Alder 'run 1'
search
say Briar 'tap "Lanterns"' 'wait "That guild has no room left."' 'run 1' 'shot full.png'
step Briar 'run 0.1'
shows Briar 'That guild has no room left.'
say Briar "call guilds-requestJoin {\"guildID\":\"$guild\"}"
step Briar 'run 0.1'
refused 30
finish Alder
finish Briar
