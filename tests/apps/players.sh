# What the scripts that put several real clients on one shipped server share. Source it after common.sh, with
# `server` and `driver` set and `players` naming the clients, whose outputs a failure shows. Their shots go
# to a folder for each under $SHOTS, when it is set.

report_and_fail() {
    for name in "${players[@]}"; do printf '%s:\n%s\n' "$name" "$(<"$work/$name.out")"; done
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
    "$server" --listen 127.0.0.1:0 --data "$work/data" --development --switches "$1" >"$work/listening" &
    await "$work/listening" 'Listening on'
    address=$(cut -d' ' -f3 "$work/listening")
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
say() {
    printf '%s\n' "${@:2}" >&"${script[$1]}" 2>/dev/null || report_and_fail "$1's client has stopped"
}

# finish NAME: ends the script and the client
finish() {
    local fd=${script[$1]}
    exec {fd}>&-
    wait "${driver_id[$1]}" || report_and_fail "$1's client failed"
}

# step NAME LINE...: says the lines and a `texts`, then waits until the client has printed those texts
step() {
    local before
    before=$(grep -c 'On screen' "$work/$1.out" || true)
    say "$1" "${@:2}" 'texts'
    for _ in {1..1800}; do
        (($(grep -c 'On screen' "$work/$1.out" || true) > before)) && return
        kill -0 "${driver_id[$1]}" 2>/dev/null || report_and_fail "$1's client ended"
        sleep 0.1
    done
    report_and_fail "$1's script did not get through: ${*:2}"
}

# last NAME: the texts that the client printed last
last() {
    awk '/^On screen:/ { block = "" } { block = block $0 "\n" } END { printf "%s", block }' "$work/$1.out"
}

# table NAME TITLE: the texts of one team's statistics, without their places
table() {
    awk -v title="  \"$2\"" '
        { text = $0; sub(/ \(covered\)$/, "", text); y = text; sub(/.*,/, "", y); sub(/ at [0-9]+,[0-9]+$/, "", text) }
        text == title { team = 1; next }
        text ~ /^  "(Your team|Opponents)"$/ || y + 0 > 560 { team = 0 }
        team { print text }' "$work/$1.out"
}
