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
