#!/usr/bin/env bash
# guild-pass-reward.sh SERVER DRIVER: two real clients in one guild on the shipped server. Alder buys the premium
# season pass, and the chat tells the guild so; Alder's own message cannot be collected, Briar collects it once,
# gets the gold, and still sees it collected after a restart; a tap on the message offers Briar the premium pass.
set -euo pipefail
server=$1
driver=$2
source "$(dirname "$0")/common.sh"

report_and_fail() {
    for name in Alder Briar; do printf '%s:\n%s\n' "$name" "$(<"$work/$name.out")"; done
    echo "FAILED: $1"
    exit 1
}
# Whatever fails shows both clients.
fail() {
    report_and_fail "$1"
}

"$server" --listen 127.0.0.1:0 --data "$work/data" --development --switches '{"pastTutorial":true}' \
    >"$work/listening" &
await "$work/listening" 'Listening on'
address=$(cut -d' ' -f3 "$work/listening")

declare -A script driver_id
# start NAME: a new guest who takes that name, past the tier that opens guilds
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
    say "$1" 'wait NavBar' "call updateNickname {\"nickname\":\"$1\"}"
    say "$1" 'call dailyLoginMarkItemSeen {"item":0}' 'call markPromptToRateSeen'
    for _ in 1 2 3; do say "$1" 'call debugAction {"action":"tierup"}'; done
    say "$1" 'call markTierSeen {"tier":4}'
}

say() {
    printf '%s\n' "${@:2}" >&"${script[$1]}"
}

finish() {
    local fd=${script[$1]}
    exec {fd}>&-
    wait "${driver_id[$1]}" || report_and_fail "$1's client failed"
}

start Alder
start Briar
say Alder 'call debugAction {"action":"grantgems"}' \
    'call guilds-create {"options":{"name":"Lanterns","description":"","badgeID":"art/guilds/Star","visibility":"open","requirements":{"trophy":0},"filters":{"location":"europe"}}}' \
    'restart' 'wait NavBar'
say Briar 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Find a guild"' 'tap NameField' 'type "Lanterns"' \
    'tap Go' 'wait "Lanterns"' 'tap "Lanterns"' 'wait "Join"' 'tap "Join"' 'wait "Leave guild"' 'tap ChatTab' \
    'wait "Briar joined the guild."' 'run 1' 'texts'
await "$work/Briar.out" '"Briar joined the guild." at'

# Alder buys the premium pass, which the season pass offers on its first visit, and sees the message as its own.
say Alder 'tap SeasonPassBanner' 'wait "Premium pass"' 'run 1' 'tap BuyPassPopup/Buy' 'gone "Premium pass"' \
    'key Escape' 'gone SeasonPass/Backdrop' 'tap GuildTabButton' 'wait "Leave guild"' 'tap ChatTab' \
    'wait "Your guild mates can collect this."' 'gone "Collect"'

# Briar collects it once: the gold comes, the button goes, and it stays collected after a restart.
say Briar 'wait "Collect" within 10' 'wait "100"' 'tap "Collect"' 'wait RewardPopup/Collect' 'run 1' \
    'tap RewardPopup/Collect' 'gone RewardPopup/Overlay/Scrim' 'wait "Collected"' 'wait "150"'
say Briar 'tap "bought the premium pass*"' 'wait "Premium pass"' 'run 1' 'tap "Later"' 'gone "Premium pass"'
say Briar 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Leave guild"' 'tap ChatTab' 'wait "Collected"' \
    'gone "Collect"' 'wait "150"'
finish Alder
finish Briar
echo 'Guild pass reward: 1 passed, 0 failed'
