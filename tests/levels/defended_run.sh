#!/bin/sh
# Plays a level defended the way the game shows itself and checks its trace. Usage:
# defended_run.sh BULWARK DIR SCENARIO SECONDS. The level is won and not lost, at least two
# survivors or defences bought in it were dragged to their cells and confirmed there, the
# scenario presses the grenade button no more than ten times, and at least half of the gold
# coins the zombies dropped were collected.
set -eu
bulwark="$1" dir="$2" scenario="$3" seconds="$4"
trace="$dir/trace.jsonl"
rm -rf "$dir" && mkdir -p "$dir"
"$bulwark" --headless --seconds "$seconds" --save-dir "$dir/save" --trace "$trace" \
  --scenario "$scenario" > "$dir/out.txt" 2>&1
grep -q '"type":"game_win"' "$trace" || { echo "the level is not won" >&2; exit 1; }
! grep -q '"type":"game_over"' "$trace" || { echo "the level is lost" >&2; exit 1; }
placed=$(grep -c '"kind":"placement","event":"define","object":"Survuving' "$trace" || true)
[ "$placed" -ge 2 ] || { echo "only $placed survivors placed" >&2; exit 1; }
grenades=$(grep -c '^at .* click ".*/bottom_right/grenade"' "$scenario" || true)
[ "$grenades" -le 10 ] || { echo "$grenades grenade presses" >&2; exit 1; }
coins() { grep -c "\"kind\":\"drop\",\"event\":\"$1\",\"pays\":\"gold\"" "$trace" || true; }
dropped=$(coins drop) collected=$(coins collect)
echo "collected $collected of $dropped coins"
[ "$dropped" -gt 0 ] && [ $((2 * collected)) -ge "$dropped" ] ||
  { echo "only $collected of $dropped coins collected" >&2; exit 1; }
