#!/usr/bin/env bash
# drive.sh DRIVER: the driver passes what it should, and says why it fails what it should not pass.
set -uo pipefail
driver=$1
content=$(cd "$(dirname "$0")/../content" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# check EXIT_CODE OUTPUT_PATTERN LINE...: plays the lines, from the third of a script, on the gallery screen,
# or after what `opening` holds.
opening=("mount \"$content\"" 'scene Gallery')
check() {
    printf '%s\n' "${opening[@]}" "${@:3}" >"$work/script"
    "$driver" --profile "$work/profile" "$work/script" >"$work/output" 2>&1
    local code=$?
    if [[ $code != "$1" || $(<"$work/output") != *$2* ]]; then
        printf 'FAILED: expected %s and %s, got %s from: %s\n' "$1" "$2" "$code" "${*:3}"
        cat "$work/output"
        status=1
    fi
}

check 0 '' 'wait "Nothing" "rea*"  # Any one will do.' 'gone "Read"'
check 1 'script:3: wait "Nothing"*not shown*On screen:*"Ready"' 'wait "Nothing" within 1'
check 1 'script:5:*"Talents" is covered by' 'tap "Open"' 'run 1' 'tap "Talents" within 1'
check 1 '"Bone Mask" is not on screen' 'tap "Bone Mask" within 1'
check 1 'there is no command jump' 'jump'
check 1 'did not expect 2' 'run 1 2'
check 1 'must come before' 'run 0' 'scene Main'
check 0 '' 'tap "Talents"' 'wait "Talents chosen"' 'restart' 'wait "Ready"'
check 0 '' 'wait "Ready"' 'pause' 'tap "Talents"' 'gone "Talents chosen" within 0' 'resume' 'wait "Talents chosen"'

check 0 '' "shot \"$work/skipped.png\""
[[ ! -e $work/skipped.png ]] || { echo "FAILED: a shot was taken without --shots" && status=1; }

# A fault of content is an error in the log.
mkdir -p "$work/broken/scenes"
echo 'children: [{Unheard_Of: {}}]' >"$work/broken/scenes/Broken.yaml"
check 1 'an error was logged*Unheard_Of' 'mount broken' 'scene Broken' 'run 1'
check 0 '' 'mount broken' 'scene Broken' 'expect-error "Unheard_Of"' 'run 1'
check 1 'was never logged' 'expect-error "Unheard_Of"' 'run 1'

# A command that turns the request down with a failure of its own fails the line that called it.
opening=('backend switch pastTutorial true' 'wait NavBar within 60')
check 1 'script:3: call*"failure":"invalid"' 'call updateNickname {"nickname":"Ivy"}'
check 0 '' 'call updateNickname {"nickname":"Iris"}'
exit $status
