#!/bin/sh
# Plays a tutorial scenario headless and checks its trace. Usage: guide_run.sh BULWARK DIR
# SCENARIO SECONDS won|followed|idle. "won": the tutorial is won, every guide step shows, and
# the director is resumed five times by a click, once by the character walking to the gold and
# once by the fence reaching its cell.
# "followed" as "won", and the one grenade, thrown by the tap on the grenade step, hits more
# than one zombie of the last pack. "idle": the first step is shown and nothing resumes it, so
# no zombie comes and neither result falls.
set -eu
bulwark="$1" dir="$2" scenario="$3" seconds="$4" want="$5"
trace="$dir/trace.jsonl"
rm -rf "$dir" && mkdir -p "$dir"
"$bulwark" --headless --seconds "$seconds" --save-dir "$dir/save" --trace "$trace" \
  --scenario "$scenario" > "$dir/out.txt" 2>&1
has() { grep -q "$1" "$trace" || { echo "missing in the trace: $1" >&2; exit 1; }; }
hasnt() { ! grep -q "$1" "$trace" || { echo "unexpected in the trace: $1" >&2; exit 1; }; }
count() { grep -c "$1" "$trace" || true; }
hasnt '"type":"game_over"'
if [ "$want" != idle ]; then
  has '"type":"game_win"'
  for step in StartGuide MoveMask ShowHand ShowText ShowNextUI SetGuideMainFuntion \
      SetCoinWalk EndGuide SetMoveTagetPos; do
    has "\"command\":\"$step\""
  done
  [ "$(count '"resume":"click"')" -eq 5 ] || { echo "not five resumes by a click" >&2; exit 1; }
  [ "$(count '"resume":"walk"')" -eq 1 ] || { echo "no resume by the walk to the gold" >&2; exit 1; }
  [ "$(count '"resume":"target"')" -eq 1 ] || { echo "no resume by the target cell" >&2; exit 1; }
  if [ "$want" = followed ]; then
    [ "$(count '"kind":"damage".*"value":80}')" -ge 2 ] ||
      { echo "the lesson's grenade hit fewer than two zombies" >&2; exit 1; }
  fi
else
  has '"command":"SetGuideMainFuntion"'
  hasnt '"resume":'
  hasnt '"type":"ins_unit"'
  hasnt '"type":"game_win"'
fi
