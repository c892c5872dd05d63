#!/usr/bin/env bash
# server.sh SERVER DRIVER: the shipped server and real clients, as separate processes that get killed.
set -euo pipefail
server=$1
driver=$2
source "$(dirname "$0")/common.sh"

# play PROFILE LINE...
play() {
    printf '%s\n' "${@:2}" | "$driver" --server "$address" --profile "$work/$1" -
}

serve 127.0.0.1:0 data --switches '{"pastTutorial":true}'
"$server" --listen 127.0.0.1:0 --data "$work/data" 2>"$work/second" && fail 'two servers share one folder'
await "$work/second" 'Another process is using'

# A frame that announces 4 GiB is answered with close code 1009.
exec 3<>"/dev/tcp/${address/://}"
printf '%s\r\n' 'GET /backend HTTP/1.1' 'Host: here' 'Upgrade: websocket' 'Connection: Upgrade' \
    'Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==' 'Sec-WebSocket-Version: 13' '' >&3
while read -r -u 3 header && [[ $header != $'\r' ]]; do :; done
printf '\x82\xff\0\0\0\x01\0\0\0\0mask' >&3
[[ $(od -An -tx1 -N4 <&3) == ' 88 02 03 f1' ]] || fail 'an oversized frame was taken'
exec 3<&-

# One account on two devices: the second gets in only once the first has been killed.
"$driver" --server "$address" --profile "$work/phone" - <<<$'wait NavBar\ntexts\nrun 300' >"$work/phone.out" &
phone_id=$!
await "$work/phone.out" 'On screen'
mkdir "$work/tablet"
cp "$work/phone/secrets.json" "$work/tablet"
play tablet 'expect-error "another device"' 'wait "*another device*"'
kill -9 "$phone_id"
play tablet 'wait NavBar'

# The account outlasts the server: its token is still good, so the device makes no new guest.
kill -9 "$server_id"
wait "$server_id" 2>/dev/null || true
serve "$address" data --switches '{"pastTutorial":true}'
play tablet 'wait NavBar'
cmp -s "$work/phone/secrets.json" "$work/tablet/secrets.json" || fail 'the guest was lost'
