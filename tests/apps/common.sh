# What the scripts that run the shipped programs share: a work folder, which goes with their processes.
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null || true; wait 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $1"
    exit 1
}

# await FILE TEXT
await() {
    for _ in {1..600}; do
        grep -qs "$2" "$1" && return
        sleep 0.1
    done
    fail "\"$2\" never came in: $(<"$1")"
}

# serve ADDRESS FOLDER [OPTION...]: starts $server on that address with its data in the work folder's FOLDER, and
# sets `address` to where it listens and `server_id` to its process
serve() {
    rm -f "$work/listening"
    "$server" --listen "$1" --data "$work/$2" "${@:3}" >"$work/listening" &
    server_id=$!
    await "$work/listening" 'Listening on'
    address=$(cut -d' ' -f3 "$work/listening")
}
