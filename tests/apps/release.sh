#!/usr/bin/env bash
# release.sh DRIVER: the build that players run has no development menu. Its screen is not in the menus, the
# settings show no way to it, and the backend that the build embeds refuses the development command.
set -euo pipefail
driver=$1
source "$(dirname "$0")/common.sh"

# play LINE...: plays the lines on one profile; the output goes to $work/output.
play() {
    printf '%s\n' "$@" | "$driver" --profile "$work/profile" - >"$work/output" 2>&1
}

play 'backend switch pastTutorial true' 'wait "Play"' 'tap SettingsButton/Button' 'wheel SettingsScreen/List -10' \
    'wait Support/Write' 'gone Developer' 'tree' || fail "the settings did not play: $(<"$work/output")"
grep -q 'SettingsScreen' "$work/output" || fail 'the tree has no settings screen'
! grep -q 'DebugSettingsUIController' "$work/output" || fail 'the development menu is in the scene'

! play 'wait "Play"' 'call debugAction {"action":"grantgems"}' || fail 'the backend took a development action'
grep -q 'Development commands are switched off' "$work/output" || fail "no refusal: $(<"$work/output")"
