# What the scripts that put several real clients on one shipped server share. Source it first, from a script
# whose first two arguments are the server and the driver, then set `players` to name the clients, whose outputs
# a failure shows. Their shots go to a folder for each under $SHOTS, when it is set.
server=$1
driver=$2
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Whatever fails shows every client's output, a wait of common.sh's too.
fail() {
    for name in "${players[@]}"; do printf '%s:\n%s\n' "$name" "$(cat "$work/$name.out" 2>/dev/null)"; done
    echo "FAILED: $1"
    exit 1
}
report_and_fail() {
    fail "$1"
}

# expect NAME TEXT: waits for the text in NAME's output
expect() {
    for _ in {1..600}; do
        grep -qs "$2" "$work/$1.out" && return
        sleep 0.1
    done
    report_and_fail "\"$2\" never came in for $1"
}

# start_server SWITCHES: the server, with the features' switches, on a loopback port that `address` gives
start_server() {
    serve 127.0.0.1:0 data --development --switches "$1"
}

# Each client reads its script line by line, as the test writes it.
declare -A script driver_id
# start NAME [LINK]: a new guest who takes that name, with a profile of its own
start() {
    mkfifo "$work/$1.in"
    touch "$work/$1.out"
    (
        # Another client's script ends only when no process holds it open.
        for fd in "${script[@]}"; do exec {fd}>&-; done
        exec "$driver" --server "$address" --profile "$work/$1" --shots "${SHOTS:-$work/shots}/$1" - \
            <"$work/$1.in" >"$work/$1.out" 2>&1
    ) &
    driver_id[$1]=$!
    local fd
    exec {fd}>"$work/$1.in"
    script[$1]=$fd
    say "$1" 'wait NavBar' "call updateNickname {\"nickname\":\"$1\"}"
}

# A client that stopped early shows why, instead of ending the test in silence.
trap '' PIPE

# say NAME LINE...
declare -A listings
say() {
    printf '%s\n' "${@:2}" >&"${script[$1]}" 2>/dev/null || report_and_fail "$1's client has stopped"
    local line
    for line in "${@:2}"; do [[ $line == texts ]] && listings[$1]=$((${listings[$1]:-0} + 1)); done
    return 0
}

# finish NAME: ends the script and the client
finish() {
    local fd=${script[$1]}
    exec {fd}>&-
    wait "${driver_id[$1]}" || report_and_fail "$1's client failed"
}

# step NAME LINE...: says the lines and a `texts`, then waits until the client has printed those texts, and
# so has carried out all that it was told
step() {
    say "$1" "${@:2}" 'texts'
    for _ in {1..1800}; do
        (($(grep -c '^On screen:' "$work/$1.out" || true) >= listings[$1])) && return
        kill -0 "${driver_id[$1]}" 2>/dev/null || report_and_fail "$1's client ended"
        sleep 0.1
    done
    report_and_fail "$1's script did not get through: ${*:2}"
}

# last NAME: the texts that the client printed last
last() {
    awk '/^On screen:/ { block = "" } { block = block $0 "\n" } END { printf "%s", block }' "$work/$1.out"
}

# shows NAME TEXT: the texts that NAME's client printed last hold that one
shows() {
    last "$1" | grep -q "^  \"$2\" at " || report_and_fail "$1 does not show \"$2\""
}

# lines_in_order FILE LINE...: the last listing of FILE shows the lines from the top down
lines_in_order() {
    local file=$1 previous=-1 y
    shift
    for line in "$@"; do
        y=$(grep "\"$line\" at" "$file" | tail -1 | sed -E 's/.* at [0-9]+,([0-9]+).*/\1/')
        [[ -n $y && $y -gt $previous ]] || return 1
        previous=$y
    done
}

# await_count NAME TEXT COUNT: runs NAME's client until its screen shows the text so many times, for 20 s
await_count() {
    for _ in {1..40}; do
        step "$1" 'run 0.5'
        (($(last "$1" | grep -c "^  \"$2\" at ") == $3)) && return
    done
    report_and_fail "$1 does not show \"$2\" $3 times"
}

# table NAME TITLE: the texts of one team's statistics, without their places
table() {
    awk -v title="  \"$2\"" '
        { text = $0; sub(/ \(covered\)$/, "", text); y = text; sub(/.*,/, "", y); sub(/ at [0-9]+,[0-9]+$/, "", text) }
        text == title { team = 1; next }
        text ~ /^  "(Your team|Opponents)"$/ || y + 0 > 560 { team = 0 }
        team { print text }' "$work/$1.out"
}

# enter NAME: a new guest who takes that name, past the tier that opens guilds, who has seen today's daily
# rewards and was asked for a rating before
enter() {
    start "$1"
    say "$1" 'call dailyLoginMarkItemSeen {"item":0}' 'call markPromptToRateSeen'
    for _ in 1 2 3; do say "$1" 'call debugAction {"action":"tierup"}'; done
    say "$1" 'call markTierSeen {"tier":4}'
}

# guild_options NAME VISIBILITY TROPHIES: what founding or editing a guild of that name sends
guild_options() {
    printf '{"options":{"name":"%s","description":"","badgeID":"art/guilds/Star","visibility":"%s",' "$1" "$2"
    printf '"requirements":{"trophy":%s},"filters":{"location":"europe"}}}' "$3"
}

# found_guild NAME GUILD: NAME founds an open guild and opens its page
found_guild() {
    say "$1" 'call debugAction {"action":"grantgems"}' "call guilds-create $(guild_options "$2" open 0)" 'restart' \
        'wait NavBar' 'tap GuildTabButton' 'wait "Leave guild"'
}

# join_guild NAME GUILD: NAME finds the open guild by its name and joins it from its page
join_guild() {
    say "$1" 'restart' 'wait NavBar' 'tap GuildTabButton' 'wait "Find a guild"' 'tap NameField' "type \"$2\"" \
        'tap Go' "wait \"$2\"" "tap \"$2\"" 'wait "Join"' 'tap "Join"' 'wait "Leave guild"'
}

# The server holds its database alone, so what it has stored is read from a copy of its files.
snapshot() {
    rm -rf "$work/copy"
    mkdir "$work/copy"
    cp "$work"/data/backend.sqlite* "$work/copy/"
}

# uid_of NAME: the player's id, from its presence card
uid_of() {
    snapshot
    sqlite3 "$work/copy/backend.sqlite" \
        "SELECT id FROM documents WHERE collection = 'friends' AND instr(data, CAST('$1' AS BLOB)) > 0"
}

# stored PATH: a stored value as JSON, such as players/UID/currencies/Gold
stored() {
    snapshot
    "$server" --data "$work/copy" --print "$1"
}

# expect_stored PATH VALUE: the stored value is that JSON, or comes to be within ten seconds; 16 is 16.0
expect_stored() {
    local value number='^-?[0-9]+(\.[0-9]+)?$'
    for _ in {1..50}; do
        value=$(stored "$1")
        [[ $value == "$2" ]] && return
        [[ $value =~ $number && $2 =~ $number ]] && awk -v a="$value" -v b="$2" 'BEGIN { exit !(a == b) }' && return
        sleep 0.2
    done
    report_and_fail "$1 is $value, not $2"
}
