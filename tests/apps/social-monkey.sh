#!/usr/bin/env bash
# social-monkey.sh SERVER DRIVER PROXY SECONDS SEED [CLIENTS]: five to ten real clients on one shipped server,
# each behind a troubled-proxy of its own that lags, stalls and cuts its connections. For SECONDS each client
# taps at random, from the seed, what the social screens offer: friend requests and their answers, parties and
# custom matches made, joined by code, left and kicked from, guilds joined and left, chat lines, card requests
# and donations, and now and then a party's or custom match's match, which its leader ends early; now and then
# a client is killed and started again on its profile. Then the network heals,
# every client comes back and settles, and the invariants below are checked against the server's stored data
# and each client's screen. A fault prints the seed, which plays the same choices again.
set -euo pipefail
source "$(dirname "$0")/players.sh"
proxy=$3
seconds=$4
seed=$5
count=${6:-6}

all_names=(Alder Briar Cedar Dogwood Elder Fennel Gorse Hazel Iris Juniper)
((count >= 5 && count <= 10)) || fail 'the social monkey plays five to ten clients'
players=("${all_names[@]:0:count}")
RANDOM=$seed
faults=()
# Errors that the network's troubles explain, as the driver's own monkey allows them.
# A cut in the middle of a web reply ends its stream.
network_failures=('could not be reached' 'Could not reach the server' 'network is unreachable' 'timed out'
    'No ping response' 'Reachability changed' 'appears to be offline' 'There is no such room' 'end of stream')
fault() {
    faults+=("$1")
    echo "fault: $1"
}

weapon=Sword_Neutral
blade="Recruit's Blade"
pool=20   # Cards a donor of the fifth tier may give in a day.
reward=10 # Gold a card given.
match_pay=80 # Gold a match won on the fifth tier's map.
played_matches=0
guilds=(Lanterns Embers)

# --- The network ------------------------------------------------------------------------------------------

start_server '{"pastTutorial":true}'
server_port=${address##*:}
declare -A proxy_id proxy_address born
for at in "${!players[@]}"; do
    name=${players[at]}
    "$proxy" "$server_port" "$((seed * 16 + at))" >"$work/$name.proxy" &
    proxy_id[$name]=$!
    await "$work/$name.proxy" 'Listening on'
    proxy_address[$name]=$(cut -d' ' -f3 "$work/$name.proxy")
done
trouble() { for name in "${players[@]}"; do kill -USR2 "${proxy_id[$name]}"; done; }
heal() { for name in "${players[@]}"; do kill -USR1 "${proxy_id[$name]}"; done; }

# --- The clients -------------------------------------------------------------------------------------------

# join NAME: the client starts, or starts again, on its own profile, behind its own proxy
join() {
    address=${proxy_address[$1]}
    if [[ -z ${script[$1]:-} ]]; then
        enter "$1"
        return
    fi
    local fd=${script[$1]}
    exec {fd}>&-
    (
        for fd in "${script[@]}"; do exec {fd}>&-; done
        exec "$driver" --server "$address" --profile "$work/$1" - <"$work/$1.in" >>"$work/$1.out" 2>&1
    ) &
    driver_id[$1]=$!
    exec {fd}>"$work/$1.in"
    script[$1]=$fd
    born[$1]=$(($(wc -l <"$work/$1.out") + 1))
    listings[$1]=$(grep -c '^On screen:' "$work/$1.out" || true)
    say "$1" 'try wait NavBar within 60'
}

is_alive() { kill -0 "${driver_id[$1]}" 2>/dev/null; }
# is_idle NAME: it has carried out every line that it was given
is_idle() { (($(grep -c '^On screen:' "$work/$1.out" || true) >= listings[$1])); }

# --- What a player taps ------------------------------------------------------------------------------------

# Back to the hub, past whatever popup is up, a match's results and the offers after them.
home=('try tap QuitPopup/Stay within 0.3' 'try tap "OK" within 0.3' 'try tap "Confirm" within 0.3' 'try tap "Continue" within 0.3'
    'try tap "No, thanks" within 0.3' 'try tap "Later" within 0.3' 'try tap Close within 0.3' 'try tap Back within 0.5'
    'try tap "Cancel" within 0.3' 'try tap HomeTabButton within 1' 'try wait NavBar within 5')
# A match that has started, which the player ends early; its leader's members are taken along into it.
finish_match=('try tap CheatOpener within 60' 'try tap "Conclude" within 3' 'try autoplay until "Continue" within 90'
    'try tap "Continue" within 5' 'try tap "Continue" within 30')
awaits_match=('try wait "Your rivals" within 10')
declare -A counted
# tally KIND: one more action of that kind, for the summary at the end
tally() { counted[$1]=$((${counted[$1]:-0} + 1)); }
declare -A lines_written

# Each of these sets `picked`, and none runs in a subshell, so that the seed decides every choice.
pick() {
    local options=("$@")
    picked=${options[RANDOM % ${#options[@]}]}
}
# other NAME: another player's name
other() {
    pick "${players[@]}"
    while [[ $picked == "$1" ]]; do pick "${players[@]}"; done
}
# a_code: a party's or a custom match's code that some screen showed last, or a made-up one
a_code() {
    local codes
    mapfile -t codes < <(cat "$work"/*.out | grep -Eo '"[A-HJ-NP-Z2-9]{8}" at' | tr -d '"' | cut -d' ' -f1 | tail -20)
    codes+=(ZZZZ2345)
    pick "${codes[@]}"
}

# act NAME: sets `batch` to one social action of the player, chosen at random, as lines of its script
act() {
    local name=$1 who screen code guild
    other "$name" && who=$picked
    pick OpenParty OpenCustomMatch && screen=$picked
    a_code && code=$picked
    pick "${guilds[@]}" && guild=$picked
    batch=()
    case $((RANDOM % 18)) in
        0) tally 'friend request'
            batch=("${home[@]}" 'try tap OpenFriends' 'try tap PlayersTab within 5' "try tap \"$who\" within 8"
            'try tap "Add friend" within 3' 'try tap "OK" within 2' 'try tap 30,900') ;;
        1) tally 'friend answer'
            pick Accept Reject
            batch=("${home[@]}" 'try tap OpenFriends' 'try tap FriendsTab within 5' "try tap RequestRow/$picked within 3") ;;
        2) tally 'invite answer'
            batch=('try tap "See" within 0.5' 'try tap "Accept" within 3') ;;
        3) tally 'party made'
            batch=("${home[@]}" 'try tap OpenParty' 'try tap "Make a party" within 5') ;;
        4 | 5) tally 'joined by code'
            batch=("${home[@]}" "try tap $screen" 'try tap CodeField within 5' "try type \"$code\"" 'try tap "Join"'
            'try run 2' 'try tap "OK" within 1') ;;
        6) tally 'lobby left'
            batch=("${home[@]}" "try tap $screen" 'try tap "Leave" within 5') ;;
        7) tally 'party invite'
            batch=("${home[@]}" 'try tap OpenFriends' 'try tap FriendsTab within 5' "try tap \"$who\" within 5"
            'try tap "Invite to party" within 3' 'try tap 30,900') ;;
        8) tally 'invite joined'
            batch=('try tap "Join" within 0.5' 'try run 2' 'try tap "OK" within 1') ;;
        9) tally 'custom match made'
            batch=("${home[@]}" 'try tap OpenCustomMatch' 'try tap "Create a match" within 5') ;;
        10) tally 'seat kicked or swapped'
            pick '"Kick"' Seat2/Swap
            batch=("try tap Seat$((2 + RANDOM % 5))" "try tap $picked within 2") ;;
        11) tally 'guild joined'
            batch=("${home[@]}" 'try tap GuildTabButton' 'try tap "Find a guild" within 5' 'try tap NameField'
            "try type \"$guild\"" 'try tap Go' "try tap \"$guild\" within 8" 'try tap "Join" within 5') ;;
        12) tally 'guild left'
            batch=("${home[@]}" 'try tap GuildTabButton' 'try tap "Leave guild" within 5' 'try tap "Confirm" within 3') ;;
        13 | 14) tally 'chat line'
            lines_written[$name]=$((${lines_written[$name]:-0} + 1))
            batch=("${home[@]}" 'try tap GuildTabButton' 'try tap ChatTab within 5' 'try tap Write within 5' 'try run 0.6'
                "try type \"${name}_${lines_written[$name]}\"" 'try key Enter') ;;
        15) batch=("${home[@]}" 'try tap GuildTabButton' 'try tap ChatTab within 5')
            if ((RANDOM % 2)); then
                tally 'cards asked'
                batch+=('try tap AskCards within 5' "try tap \"$blade\" within 3" 'try tap "Ask guild" within 3')
            else
                tally 'donation'
                for _ in $(seq $((1 + RANDOM % 4))); do batch+=('try tap "Give 1" within 2'); done
            fi ;;
        # Ready in a party, which plays alone when nobody else is in it; the leader's match starts once all are.
        16) tally 'party ready'
            batch=("${home[@]}" 'try tap OpenParty' 'try tap "Ready" within 5' 'try tap "Play" within 2' "${awaits_match[@]}") ;;
        17) tally 'custom match ready'
            batch=("${home[@]}" 'try tap OpenCustomMatch' 'try tap LobbyActions/Ready within 5' "${awaits_match[@]}") ;;
    esac
    ((RANDOM % 20)) || batch+=('try pause' "try run $((1 + RANDOM % 6))" 'try resume')
    batch+=("try run 0.$((RANDOM % 10))")
}

# --- Before the troubles -----------------------------------------------------------------------------------

for name in "${players[@]}"; do
    join "$name"
    # All are donors of the fifth tier, whose loot gives them cards of the sword to spare, with trophies enough
    # that the matches that they lose keep them there, and so on its map.
    say "$name" 'call debugAction {"action":"tierup"}' 'call markTierSeen {"tier":5}' \
        'call debugAction {"action":"grantlotsloot"}'
    for _ in {1..6}; do say "$name" 'call debugAction {"action":"winmatch"}'; done
done
address=${proxy_address[Alder]}
found_guild Alder "${guilds[0]}"
found_guild Briar "${guilds[1]}"
# Both guilds are there before anyone looks for them.
step Alder 'run 0.1'
step Briar 'run 0.1'
for name in "${players[@]:2}"; do pick "${guilds[@]}" && join_guild "$name" "$picked"; done
for name in "${players[@]}"; do
    step "$name" 'wait "Leave guild" within 30'
    is_alive "$name" || fail "$name could not join a guild: $(grep -A1 'failed:' "$work/$name.out")"
done

# number PATH DEFAULT: a stored count of the copy, whole even where the store keeps it as 17.0, or DEFAULT where
# there is none
number() {
    "$server" --data "$work/copy" --print "$1" |
        jq --argjson default "$2" '(. // $default) | if . == floor then floor else . end'
}
# played COPY UID: the matches and the wins that the player's roads have counted
played() {
    "$server" --data "$1" --print "players/$2/rewardLists" |
        jq -r '[(. // {})[]] | "\(map(.matches // 0) | add // 0) \(map(.wins // 0) | add // 0)"'
}
declare -A uid cards0 gold0 matches0 wins0
for name in "${players[@]}"; do
    uid[$name]=$(uid_of "$name")
    [[ -n ${uid[$name]} ]] || fail "$name has no presence card"
done
snapshot
for name in "${players[@]}"; do
    cards0[$name]=$(number "players/${uid[$name]}/weapons/$weapon/cards" 0)
    gold0[$name]=$(number "players/${uid[$name]}/currencies/Gold" 0)
    read -r matches0[$name] wins0[$name] < <(played "$work/copy" "${uid[$name]}")
done

# --- The troubles ------------------------------------------------------------------------------------------

# match_started NAME: the player's last lines, which waited for a match, saw it start
match_started() {
    tail -n +"${match_from[$1]}" "$work/$1.out" | grep -q "^Tried: ${awaits_match[0]#try }:" && return 1
    return 0
}

echo "set up in ${SECONDS}s"
trouble
declare -A revive_at match_from
kills=0
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
    for name in "${players[@]}"; do
        if [[ -n ${revive_at[$name]:-} ]]; then
            ((SECONDS >= revive_at[$name])) && unset "revive_at[$name]" && join "$name"
        elif ! is_alive "$name"; then
            # A client that crashed printed no failure of this life: its exit status and last lines say why.
            status=0
            wait "${driver_id[$name]}" || status=$?
            why=$(tail -n +"${born[$name]:-1}" "$work/$name.out" | grep 'failed:' | tail -1 || true)
            [[ -n $why ]] || why="exit status $status, after: $(tail -3 "$work/$name.out")"
            grep -q -f <(printf '%s\n' "${network_failures[@]}") <<<"$why" ||
                fault "$name's client stopped by itself: $why"
            join "$name"
        elif is_idle "$name"; then
            if [[ -n ${match_from[$name]:-} ]] && match_started "$name"; then
                tally 'match ended early'
                batch=("${finish_match[@]}")
            else
                act "$name"
            fi
            unset "match_from[$name]"
            [[ ${batch[*]} == *"${awaits_match[0]}"* ]] && match_from[$name]=$(wc -l <"$work/$name.out")
            say "$name" "${batch[@]}" 'texts'
        fi
    done
    # About once a minute for each six clients, one is killed and comes back a few seconds later.
    if ((RANDOM % 200 == 0)); then
        pick "${players[@]}" && name=$picked
        if [[ -z ${revive_at[$name]:-} ]]; then
            kill -9 "${driver_id[$name]}" 2>/dev/null || true
            revive_at[$name]=$((SECONDS + 2 + RANDOM % 10))
            kills=$((kills + 1))
        fi
    fi
    sleep 0.3
done

# --- Healing -----------------------------------------------------------------------------------------------

echo "troubled until ${SECONDS}s"
heal
for name in "${players[@]}"; do
    if [[ -n ${revive_at[$name]:-} ]] || ! is_alive "$name"; then join "$name"; fi
done
# Everyone at once, since each client is slow on a busy machine: each waits for the others to finish.
# settled NAME...: waits until each has carried out all that it was told, the longest batch too (a match ended
# early takes up to three minutes and more)
settled() {
    local name
    for name in "$@"; do
        for _ in {1..3000}; do
            is_idle "$name" && break
            is_alive "$name" || fail "$name's client ended"
            sleep 0.1
        done
        is_idle "$name" || fail "$name's script did not get through"
    done
}
# tell NAME... -- LINE...: says the lines and a `texts` to each, and waits until all have carried them out
tell() {
    local names=() name
    while [[ $1 != -- ]]; do names+=("$1") && shift; done
    shift
    for name in "${names[@]}"; do say "$name" "$@" 'texts'; done
    settled "${names[@]}"
}
at_hub() { last "$1" | grep -q '^  "Play" at [0-9]*,[0-9]*$'; }
# to_hub NAME...: each taps its way back to the hub, through what a popup, a page or a match left on top of it
to_hub() {
    local left=("$@") name
    # A client that waited for the others stood still meanwhile, and may only now hear that its match's room
    # closed without it: the network's troubles explain that error too.
    tell "${left[@]}" -- 'try run 0.2'
    for _ in {1..12}; do
        for steps in home beyond; do
            mapfile -t left < <(for name in "${left[@]}"; do at_hub "$name" || echo "$name"; done)
            ((${#left[@]})) || return 0
            if [[ $steps == home ]]; then
                tell "${left[@]}" -- "${home[@]}"
            else
                # A popover goes with a tap beside it, a page with the back key; a match that goes on is ended.
                tell "${left[@]}" -- 'try tap 30,900' 'try key Escape' 'try tap CheatOpener within 1' \
                    'try tap "Conclude" within 2' 'try autoplay until "Continue" within 15'
            fi
        done
    done
    fail "${left[*]} do not come back to the hub"
}
# Each settles on its own: what the troubles left undone has time to arrive.
tell "${players[@]}" -- 'try wait NavBar within 60'
to_hub "${players[@]}"
sleep 15
to_hub "${players[@]}"

# is_shown FILE TEXT: the screen that FILE keeps shows the text whole
is_shown() { grep -q "^  \"$2\" at " "$work/$1"; }
# shows_gold FILE GOLD: the screen shows that sum, as the hub writes it (12,345)
shows_gold() { is_shown "$1" "$(sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta' <<<"$2")"; }

# see FILE LINE...: each client carries out the lines, which must not fail, and FILE keeps what it shows
see() {
    local file=$1 name
    tell "${players[@]}" -- "${@:2}"
    for name in "${players[@]}"; do last "$name" >"$work/$name.$file"; done
}
see hub 'wait NavBar within 30' 'run 1'
# A match that ends after its player has left it (a rejoin given up, a client killed) pays into the stored
# document, which the client reads again only as it starts or leaves a match. A hub that lags behind the store
# by such pay alone, whole halves of a match's, is looked at again after a restart; by anything else it is a fault.
snapshot
late=()
for name in "${players[@]}"; do
    gold=$(number "players/${uid[$name]}/currencies/Gold" 0)
    shows_gold "$name.hub" "$gold" && continue
    for ((lag = match_pay / 2; lag <= gold; lag += match_pay / 2)); do
        shows_gold "$name.hub" $((gold - lag)) && late+=("$name") && continue 2
    done
    fault "$name's hub shows neither its stored gold, $gold, nor that less a late match's pay"
done
if ((${#late[@]})); then
    tell "${late[@]}" -- 'restart' 'wait NavBar within 60'
    to_hub "${late[@]}"
    tell "${late[@]}" -- 'run 1'
    for name in "${late[@]}"; do last "$name" >"$work/$name.hub"; done
fi
see party 'tap OpenParty' 'wait "Make a party" "Leave" within 30' 'run 2'
to_hub "${players[@]}"
see custom 'tap OpenCustomMatch' 'wait "Create a match" "Leave" within 30' 'run 2'
to_hub "${players[@]}"
see guild 'tap GuildTabButton' 'wait "Leave guild" "Find a guild" within 30' 'run 1'
members=()
for name in "${players[@]}"; do
    : >"$work/$name.chat"
    grep -q '"Leave guild" at' "$work/$name.guild" && members+=("$name")
done
if ((${#members[@]})); then
    tell "${members[@]}" -- 'tap ChatTab' 'wait Feed within 30' 'gone Chat/Loading/Wheel within 30' 'run 3'
    for name in "${members[@]}"; do last "$name" >"$work/$name.chat"; done
fi
to_hub "${players[@]}"
snapshot
echo "healed and seen by ${SECONDS}s"

# --- The invariants ----------------------------------------------------------------------------------------

print() { "$server" --data "$work/copy" --print "$1"; }
print_node() { "$server" --data "$work/copy" --print-node "$1"; }
instance_of() { sqlite3 "$work/copy/backend.sqlite" "SELECT DISTINCT instance FROM leaves WHERE path LIKE '$1%' LIMIT 1"; }

# 1. No party holds more than three members, and none is kept for a player who is not in it: each member's
#    screen shows that party's code, and a player is in one party at most.
# 2. Each custom match has six seats, its people and an array of other seats, and no seat is held for a player
#    who is not in it: each seated player's screen shows the lobby, and a player sits in one lobby at most.
# 3. Each guild's chat room holds each line once, and each member's feed shows the room's newest lines, each
#    once and in the room's order; every line that a writer's own feed shows was stored.
# 4. No card or gold is paid twice or lost: the sword's cards of all players together are as many as before,
#    and each player's gold grew by the reward for exactly the cards that its pool gave, and for the matches that
#    its roads counted (each paid once: in full for a win, half for a tie or a loss, nothing when deserted).
# 5. Each account's screen agrees with its stored document: its gold, its guild and its party.
check_invariants() {
    check_lobbies parties 3 party
    check_lobbies matches 6 custom
    check_chat
    check_cards
    check_screens
}

# check_lobbies ROOT MOST SCREEN: invariants 1 and 2, for the parties or the custom matches
check_lobbies() {
    local root=$1 most=$2 screen=$3 instance code node members seats name
    instance=$(instance_of "$1")
    [[ -n $instance ]] || return 0
    declare -A seated=()
    for code in $(print_node "$instance:$root" | jq -r 'keys[]?'); do
        node=$(print_node "$instance:$root/$code")
        members=$(jq -r '(.players // {}) | keys[]' <<<"$node")
        (($(wc -w <<<"$members") <= most)) || fault "$root/$code holds $(wc -w <<<"$members"), more than $most"
        # A custom match's seats are its people and then its other seats, an array of six in all.
        if [[ $root == matches ]]; then
            jq -e '(.slots // []) | type == "array" and all(type == "object")' <<<"$node" >/dev/null ||
                fault "$root/$code keeps its seats as $(jq -c .slots <<<"$node")"
            seats=$(jq '(.players // {} | length) + (.slots // [] | length)' <<<"$node")
            ((seats == most)) || fault "$root/$code has $seats seats, not $most"
        fi
        for member in $members; do
            [[ -z ${seated[$member]:-} ]] || fault "a player is in both $root/${seated[$member]} and $root/$code"
            seated[$member]=$code
            name=$(name_of "$member")
            [[ -z $name ]] || is_shown "$name.$screen" "$code" || fault "$root/$code keeps $name, whose screen is not in it"
        done
    done
}
name_of() {
    local name
    for name in "${players[@]}"; do [[ ${uid[$name]} == "$1" ]] && echo "$name"; done
    return 0
}

# check_chat: invariant 3
check_chat() {
    local name guild room instance stored shown
    for name in "${players[@]}"; do
        guild=$(print "players/${uid[$name]}/guild/guildID" | tr -d '"')
        [[ $guild != null && -n $guild ]] || continue
        room=$(print "guilds/$guild/chatRoomID/key" | tr -d '"')
        instance=$(instance_of chatrooms)
        # The monkey's lines, in the room's order.
        stored=$(print_node "$instance:chatrooms/$room/ms" | jq -r 'to_entries | sort_by(.key)[] | .value.d.m? // empty' |
            grep -E '^[A-Z][a-z]+_[0-9]+$' || true)
        [[ -z $(sort <<<"$stored" | uniq -d) ]] || fault "$guild's room holds a line twice: $(sort <<<"$stored" | uniq -d | head -1)"
        shown=$(grep -Eo '^  "[A-Z][a-z]+_[0-9]+" at [0-9]+,[0-9]+' "$work/$name.chat" | sort -t, -k2 -n |
            cut -d'"' -f2 || true)
        [[ -z $(sort <<<"$shown" | uniq -d) ]] || fault "$name's feed shows a line twice"
        [[ -z $shown ]] && continue
        # What is shown is the end of what is stored, as far as the screen reaches.
        grep -qxF "$(tail -1 <<<"$stored")" <<<"$shown" || fault "$name's feed lacks the room's newest line"
        [[ $(grep -xF -f <(echo "$shown") <<<"$stored") == "$shown" ]] ||
            fault "$name's feed shows lines out of the room's order, or lines that it does not hold"
    done
}

# check_cards: invariant 4
check_cards() {
    local name total0=0 total=0 count given gold matches wins won rest
    for name in "${players[@]}"; do
        total0=$((total0 + cards0[$name]))
        total=$((total + $(number "players/${uid[$name]}/weapons/$weapon/cards" 0)))
        # The pool fills again by a day's cards over a day: in a run of under an hour, by less than a card.
        count=$(number "players/${uid[$name]}/guild/weaponRequest/donationPool/count" "$pool" | cut -d. -f1)
        given=$((pool - count))
        gold=$(number "players/${uid[$name]}/currencies/Gold" 0)
        read -r matches wins < <(played "$work/copy" "${uid[$name]}")
        matches=$((matches - matches0[$name])) wins=$((wins - wins0[$name]))
        played_matches=$((played_matches + matches))
        # What is not the cards' reward is the matches': a win pays in full, a tie or a loss half, a
        # deserted match nothing.
        won=$((gold - gold0[$name] - given * reward))
        rest=$((won - wins * match_pay))
        ((rest >= 0 && rest % (match_pay / 2) == 0 && rest / (match_pay / 2) <= matches - wins)) ||
            fault "$name gave $given cards and played $matches matches ($wins won), and its gold grew by $((gold - gold0[$name]))"
    done
    ((total == total0)) || fault "the players hold $total cards of the sword, not $total0"
}

# check_screens: invariant 5
check_screens() {
    local name gold guild guild_name
    for name in "${players[@]}"; do
        gold=$(number "players/${uid[$name]}/currencies/Gold" 0)
        shows_gold "$name.hub" "$gold" || fault "$name's hub does not show its stored gold, $gold"
        guild=$(print "players/${uid[$name]}/guild/guildID" | tr -d '"')
        if [[ $guild == null || -z $guild ]]; then
            is_shown "$name.guild" "Find a guild" || fault "$name has no stored guild, but its screen shows one"
        else
            guild_name=$(print "guilds/$guild/name" | tr -d '"')
            is_shown "$name.guild" "$guild_name" || fault "$name's guild page does not show its guild, $guild_name"
        fi
    done
}

check_invariants
for name in "${players[@]}"; do finish "$name"; done
# Each error that a tried line met, with the line that continues its message, if any.
tried=$(awk 'pending != "" { if ($0 !~ /^(Tried: |On screen:|\[|  )/) pending = pending " " $0; print pending; pending = "" }
        /^Tried: .*an error was logged: / { pending = $0; sub(/.*an error was logged: /, "", pending) }
        END { if (pending != "") print pending }' "$work"/*.out |
    grep -v -f <(printf '%s\n' "${network_failures[@]}") | sort | uniq -c || true)
[[ -z $tried ]] || fault "errors were logged: $tried"
for kind in "${!counted[@]}"; do echo "$kind: ${counted[$kind]}"; done | sort
echo "hubs that showed a late match's pay only after a restart: ${#late[@]}"
echo "social monkey, seed $seed, $count clients, ${seconds}s, $kills killed, $played_matches matches played: ${#faults[@]} faults"
((${#faults[@]} == 0)) || fail "the social monkey of seed $seed found ${#faults[@]} faults"
