#!/usr/bin/env bash
# guild-pass-reward.sh SERVER DRIVER: two real clients in one guild on the shipped server. Alder buys the premium
# season pass, and the chat tells the guild so; Alder's own message cannot be collected, Briar collects it once,
# gets the gold, and still sees it collected after a restart; a tap on the message offers Briar the premium pass.
set -euo pipefail
source "$(dirname "$0")/players.sh"
players=(Alder Briar)
start_server '{"pastTutorial":true}'

enter Alder
enter Briar
found_guild Alder Lanterns
step Alder 'tap HomeTabButton' 'wait SeasonPassBanner'
join_guild Briar Lanterns
say Briar 'tap ChatTab' 'wait "Briar joined the guild."' 'run 1' 'texts'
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
