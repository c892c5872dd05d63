#!/usr/bin/env bash
# guild-chat.sh SERVER DRIVER: two real clients in one guild on the shipped server, each with its own profile.
# Lines, a rude line masked and, once the filter is switched off, shown as written, and an emote reach the
# other's feed within a second and in order; a report is confirmed; what is written while one client is paused
# all arrives when it resumes; the unseen badge counts and clears; and after 300 more lines a fresh start pages
# back from the top to the room's first message.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Alder Briar)
start_server '{"pastTutorial":true}'

# write NAME LINE: typed into the composer and sent with Enter
write() {
    say "$1" 'tap Write' 'run 0.6' "type \"$2\"" 'key Enter'
}

# settle NAME: returns once NAME's client has carried out every command given so far
settle() {
    local before
    before=$(wc -l <"$work/$1.out")
    say "$1" 'texts'
    for _ in {1..600}; do (($(wc -l <"$work/$1.out") > before)) && return; sleep 0.1; done
    report_and_fail "$1 never got through its commands"
}

enter Alder
enter Briar
found_guild Alder Lanterns
step Alder 'tap ChatTab' 'wait "Alder joined the guild."'
join_guild Briar Lanterns
say Briar 'tap ChatTab' 'wait "Briar joined the guild."' 'texts'
await "$work/Briar.out" '"Briar joined the guild." at'

# Lines and an emote arrive on the other within a second, in order; a rude one masked.
say Alder 'wait "Briar joined the guild." within 20'
write Alder 'one'
write Alder 'two'
write Alder 'you bastard'
say Alder 'wait "you \*\*\*\*\*\*\*"'
settle Alder
say Briar 'wait "you \*\*\*\*\*\*\*" within 1' 'run 1' 'texts'
await "$work/Briar.out" '"you \*\*\*\*\*\*\*" at'
lines_in_order "$work/Briar.out" one two 'you \*\*\*\*\*\*\*' || report_and_fail 'The lines came out of order'
# With the filter switched off, the next rude line arrives as written.
step Briar 'preference ChatProfanityFilterEnabled 0'
write Alder 'you bastard again'
say Alder 'wait "you \*\*\*\*\*\*\* again"'
settle Alder
say Briar 'wait "you bastard again" within 1' 'preference ChatProfanityFilterEnabled 1' 'texts'
await "$work/Briar.out" '"you bastard again" at'
say Alder 'tap EmoteButton' 'wait Emotes/Grid' 'run 1' 'tap Emotes/Grid/*' 'gone Emotes/Grid' \
    'wait EmoteCell*/Bubble/Emote'
settle Alder
say Briar 'wait EmoteCell*/Bubble/Emote within 1'

# A report of another's line is confirmed.
say Briar 'tap "you *"' 'wait Popover/Card/Report' 'tap Popover/Card/Report' 'wait "Report Alder for this message?"' \
    'run 1' 'tap "Confirm"' 'wait "Thank you. The message has been reported."' 'texts'
await "$work/Briar.out" '"Thank you. The message has been reported." at'
say Briar 'tap "Confirm"' 'gone "Thank you. The message has been reported."'

# What is written while Briar is away all arrives on the return, in order.
say Briar 'run 1' 'pause'
settle Briar
write Alder 'away one'
write Alder 'away two'
write Alder 'away three'
say Alder 'wait "away three"' 'texts'
await "$work/Alder.out" '"away three" at'
say Briar 'resume' 'wait "away three" within 5' 'texts'
await "$work/Briar.out" '"away three" at'
lines_in_order "$work/Briar.out" 'away one' 'away two' 'away three' ||
    report_and_fail 'Not all that was written while paused arrived, in order'

# The badge counts what Briar has not seen, and clears once the feed shows it.
say Briar 'tap MembersTab' 'wait "Alder"'
write Alder 'unseen one'
write Alder 'unseen two'
say Alder 'wait "unseen two"'
settle Alder
say Briar 'wait ChatTab/Unseen within 5' 'run 1' 'texts'
await "$work/Briar.out" '"2" at 5[0-9][0-9],3'
say Briar 'tap ChatTab' 'wait "unseen two"' 'gone ChatTab/Unseen within 5'
settle Briar

# 300 lines later a fresh start shows the newest, and pulling past the top pages back to the first of them.
for n in $(seq -w 0 299); do say Alder "call guilds-postChat {\"message\":\"line_$n\"}"; done
say Alder 'wait "line_299" within 60'
say Briar 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Leave guild"' 'tap ChatTab' 'wait "line_299"'
for _ in $(seq 20); do say Briar 'wheel Feed 60' 'run 1.2'; done
say Briar 'wait "Alder joined the guild."' 'texts'
finish Alder
finish Briar
grep -q '"Alder joined the guild." at' "$work/Briar.out" || report_and_fail 'The room never paged back to its start'
echo 'Guild chat: 1 passed, 0 failed'
