#!/usr/bin/env bash
# window.sh GAME DRIVER: works the gallery screen in a real window under Xvfb, with real mouse and key events,
# and starts a returning player to the menu.
set -euo pipefail
game=$1 driver=$2
content=$(cd "$(dirname "$0")/../content" && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
# No sound device is no error: the driver named here does not exist.
export XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=absent
readonly width=540 height=960
play=("$game" --profile "$work/profile" --size "${width}x$height" --mount "$content" --scene Gallery)

fail() { echo "FAILED: $*" >&2 && exit 1; }

# eventually WHAT COMMAND...
eventually() {
    for _ in {1..600}; do
        "${@:2}" && return
        sleep 0.1
    done
    fail "$1"
}

# refuses MESSAGE [VARIABLE=VALUE...] [COMMAND...]: the game, run under what follows the message, must not start.
refuses() {
    if env "${@:2}" timeout 60 "${play[@]}" 2>"$work/refusal"; then fail "started in spite of: $1"; fi
    grep -q "^vaultmarch: .*$1" "$work/refusal" || fail "did not say \"$1\" but: $(cat "$work/refusal")"
}

# The driver knows where the texts are, on the screen and in its dialog.
"$driver" - >"$work/texts" <<SCRIPT
mount "$content"
scene Gallery
run 1
texts
tap "Open"
run 1
texts
SCRIPT
place() { sed -nE "s/^  \"$1\" at ([0-9]+),([0-9]+)$/\1 \2/p" "$work/texts" | head -n 1; }
click() { xdotool mousemove $(place "$1") click "${2:-1}"; }

# A checksum of the row of pixels through a text. Xvfb keeps its screen at the end of a file.
row() {
    local x y
    read -r x y < <(place "$1")
    tail -c $(((height - y) * width * 4)) "$work/Xvfb_screen0" | { head -c $((width * 4)) && cat >/dev/null; } | cksum
}
row_is() { [[ $(row "$1") == "$2" ]]; }
row_is_not() { ! row_is "$@"; }
row_rests() { row_is "$1" "$(row "$1" && sleep 1)"; }

# changes TEXT WHAT COMMAND...: the command must change the row through that text.
changes() {
    eventually "the screen never came to rest" row_rests "$1"
    before=$(row "$1")
    "${@:3}"
    eventually "$2" row_is_not "$1" "$before"
}

refuses "no display"

Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -fbdir "$work" -nolisten tcp -noreset 3>"$work/display" &
eventually "Xvfb did not start" test -s "$work/display"
export DISPLAY=:$(<"$work/display")

refuses "no OpenGL ES" SDL_OPENGL_ES_DRIVER=1 SDL_VIDEO_EGL_DRIVER=none SDL_VIDEO_GL_DRIVER=none

# The fonts are hidden behind an empty folder, where the system lets a user mount one.
mkdir "$work/no-fonts"
without_fonts=(unshare --map-root-user --mount sh -c 'mount --bind "$0" /usr/share/fonts/truetype && exec "$@"'
    "$work/no-fonts")
if unshare --map-root-user --mount true 2>/dev/null; then
    refuses "Cannot load the font" "${without_fonts[@]}"
else
    echo "This system lets no user mount a folder, so a missing font is not tried." >&2
fi

start() {
    "${play[@]}" &
    player=$!
}
changes Ready "nothing was drawn" start
refuses "is in use"
xdotool windowfocus "$(xdotool search --name '^Vaultmarch$')"

# Tab under the dialog reaches no field that the dialog covers, so what is typed goes nowhere and Escape still
# closes the dialog.
placeholder=$(row "Name your hero")
changes Ready "a click did not open the dialog" click Open
xdotool key Tab && xdotool type Bo && xdotool key Escape
eventually "Escape did not close the dialog" row_is Ready "$before"
row_is "Name your hero" "$placeholder" || fail "Tab reached a field under the dialog"

changes "Oak Shield" "the wheel did not scroll the list" click "Oak Shield" 5

enter_name() { click "Name your hero" && sleep 0.5 && xdotool type Ada && xdotool key Return; }
changes Ready "Enter did not submit the field" enter_name
eventually "the field never came to rest" row_rests "Name your hero"
row_is_not "Name your hero" "$placeholder" || fail "typing did not reach the field"
# A quick Control and A, as a keyboard sends it, selects what is there for the next typing to replace.
named=$(row "Name your hero")
click "Name your hero" && sleep 0.5 && xdotool key ctrl+a && xdotool type Ada && xdotool key Return
eventually "Control and A did not select the name" row_is "Name your hero" "$named"

kill -TERM "$player"
wait "$player" || fail "the game did not end in good order"
if grep -F '[error]' "$work/profile/vaultmarch.log"; then fail "errors were logged"; fi
grep -qF 'Playing without sound' "$work/profile/vaultmarch.log" || fail "a sound device was found after all"

# A returning player's start: once the menus are shown with Play to be pressed, and not on the loading screen
# before them, the game's log says so, once.
log=$work/returning/vaultmarch.log
printf '%s\n' 'backend switch pastTutorial true' 'wait "Play" within 60' |
    "$driver" --profile "$work/returning" - >/dev/null || fail "the driver did not reach the menu"
count() { grep -cF "$1" "$log" || true; }
menus_before=$(count 'Init - Scene Complete')
"$game" --profile "$work/returning" &
player=$!
menus_up() { (($(count 'Init - Scene Complete') > menus_before)); }
playable() { (($(count 'Shown: Play can be pressed') > 0)); }
eventually "the game never came to the menus" menus_up
eventually "the game never said that Play can be pressed" playable
kill -TERM "$player"
wait "$player" || fail "the game did not end in good order"
(($(count 'Shown: Play can be pressed') == 1)) || fail "Play was said to be shown more than once"
menus=$(grep -nF 'Init - Scene Complete' "$log" | tail -n 1 | cut -d: -f1)
shown=$(grep -nF 'Shown: Play can be pressed' "$log" | cut -d: -f1)
((shown > menus)) || fail "Play was said to be shown before the menus were up"
