#!/bin/bash
# Whole-process comparison with other programs in an 80x25 terminal (a pseudo-terminal of
# bench/pty_run.py; /usr/bin/time -v for the peak memory):
#   the same five-entry menu in pellidor (VPC_DISPLAY=terminal), dialog --menu, whiptail --menu:
#     time to the first complete frame (the output quiet for QUIET_MS), the processor time the
#     program used up to it (exec and loading included) and the frame's bytes (medians of
#     interleaved rounds, see below), the bytes of one Down (the key as each program asked for
#     it), the time from a lone Esc to the quit question (pellidor) or to the end (peers), peak
#     memory;
#   txtview against less on the same 749-line file: time to the first frame, bytes and time to
#   scroll to the end one row at a time, peak memory.
# Prints each figure for both and the ratio; figures of the interleaved rounds with their spread
# (bench/paired.py), and "even" where the spread does not tell the two apart.
# Usage: bench/peers.sh [build directory]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
run="$here/pty_run.py"
for tool in dialog whiptail less /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "peers.sh: $tool is not installed"; exit 2; }
done
work=$(mktemp -d /tmp/peers-XXXXXX)
trap 'rm -rf "$work"' EXIT
export QUIET_MS=${QUIET_MS:-300}
export COLORTERM=truecolor

# The menu: pellidor beside its menu file.
cp "$here/five_entries.dat" "$work/PELLIDOR.DAT"
ln -s "$build/programs/pellidor/pellidor" "$work/pellidor"
items=(1 "Informatie" 2 "Programma's starten" 3 "Map bekijken" 4 "Leesmij lezen" 5 "Stoppen")

# The text: 749 lines, as the viewer's longest.
for i in $(seq 1 749); do
  printf 'Regel %3d  De tekst schuift regel voor regel omhoog onder de statusregel door.\r\n' "$i"
done > "$work/LEESMIJ.TXT"
ln -s "$build/programs/txtview/txtview" "$work/txtview"

# One run: prints the step results as "bytes seconds" lines, then the peak memory in kB.
measure() {
  local steps=$1; shift
  MEMORY_FILE="$work/memory" python3 "$run" "$steps" -- "$@" > "$work/result" || return 1
  python3 -c 'import json,sys; [print(s["bytes"], s["seconds"], s["reached"], s.get("cpu_s") or "-") for s in json.load(open(sys.argv[1]))]' "$work/result"
  awk -F': ' '/Maximum resident set size/ {print $2}' "$work/memory"
}

json_steps() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])))' "$1"; }
# Cursor keys go as each program asked for them (pty_run.py: "key"): dialog and whiptail put the
# keypad in application mode and get ESC O B.
menu_steps='[{"quiet":true},{"key":"down","until":"quiet"}]'
cd "$work"
declare -A fig

# First frames: ROUNDS rounds, each running every program once in turn after a baseline run of
# /bin/echo (the harness's own share of a start: a fork of Python, /usr/bin/time, the exec). A
# program's time is its time minus the baseline of the same round, so that a machine busier in
# one round than another moves both alike; its peak memory is taken in the same runs. Each figure
# is given as the median with the middle half of the rounds, and each ratio as the median of the
# ratios paired by round, with theirs.
ROUNDS=${ROUNDS:-21}
rounds_file="$work/rounds"
read -r load_before _ < /proc/loadavg
first_run() {  # name: one first-frame run; prints "bytes seconds memory processor-seconds"
  local steps
  case $1 in
    echo) measure '[{"quiet":true}]' /bin/echo x ;;
    pellidor) VPC_DISPLAY=terminal measure "$(json_steps '[{"quiet":true},{"send":"\u001b","until":"text","text":"Wilt u stoppen?"},{"send":"\r","until":"exit"}]')" ./pellidor ;;
    dialog) measure '[{"quiet":true},{"send":"\u001b","until":"exit"}]' dialog --menu "Hoofdmenu" 12 50 5 "${items[@]}" ;;
    whiptail) measure '[{"quiet":true},{"send":"\u001b","until":"exit"}]' whiptail --menu "Hoofdmenu" 12 50 5 "${items[@]}" ;;
    txtview) VPC_DISPLAY=terminal measure '[{"quiet":true},{"send":"\u001b","until":"exit"}]' ./txtview LEESMIJ.TXT ;;
    less) measure '[{"quiet":true},{"send":"q","until":"exit"}]' less LEESMIJ.TXT ;;
  esac | sed -n '1p;$p' | tr '\n' ' ' | cut -d' ' -f1,2,4,5 | awk '{print $1, $2, $4, $3}'
}
first_programs=(pellidor dialog whiptail txtview less)
declare -A first_times first_bytes
baselines=()
for round in $(seq 1 "$ROUNDS"); do
  base=$(first_run echo | cut -d' ' -f2)
  baselines+=("$base")
  for name in "${first_programs[@]}"; do
    read -r bytes seconds memory cpu <<<"$(first_run "$name")"
    net=$(python3 -c 'import sys; print(round(float(sys.argv[1]) - float(sys.argv[2]), 5))' "$seconds" "$base")
    first_times[$name]+=" $net"
    first_bytes[$name]+=" $bytes"
    printf '%s %s first_s %s\n%s %s memory_kB %s\n' "$round" "$name" "$net" "$round" "$name" "$memory" >> "$rounds_file"
    # The processor time to the first frame needs no baseline: the harness's fork is not in it.
    [ "$cpu" = - ] || printf '%s %s first_cpu_s %s\n' "$round" "$name" "$cpu" >> "$rounds_file"
  done
done
read -r load_after _ < /proc/loadavg
median() { python3 -c 'import statistics,sys; print(round(statistics.median(float(x) for x in sys.argv[1:]), 5))' "$@"; }
baseline=$(median "${baselines[@]}")
for name in "${first_programs[@]}"; do
  # shellcheck disable=SC2086
  fig[$name,first_s]=$(median ${first_times[$name]})
  # shellcheck disable=SC2086
  fig[$name,first_b]=$(median ${first_bytes[$name]} | cut -d. -f1)
done

menu_figures() {  # name, Esc target kind, command...
  local name=$1 kind=$2; shift 2
  local out
  out=$(measure "$menu_steps" "$@") || return 1
  fig[$name,down_b]=$(sed -n 2p <<<"$out" | cut -d' ' -f1)
  # Esc; pellidor then gets Enter (yes) so that every program ends by itself and its peak
  # memory is written.
  local esc
  if [ "$kind" = text ]; then
    esc='[{"quiet":true},{"send":"\u001b","until":"text","text":"Wilt u stoppen?"},{"send":"\r","until":"exit"}]'
  else
    esc='[{"quiet":true},{"send":"\u001b","until":"exit"}]'
  fi
  out=$(measure "$(json_steps "$esc")" "$@") || return 1
  fig[$name,esc_s]=$(sed -n 2p <<<"$out" | cut -d' ' -f2)
  fig[$name,esc_ok]=$(sed -n 2p <<<"$out" | cut -d' ' -f3)
  fig[$name,mem]=$(tail -1 <<<"$out")
}

VPC_DISPLAY=terminal menu_figures pellidor text ./pellidor
menu_figures dialog exit dialog --menu "Hoofdmenu" 12 50 5 "${items[@]}"
menu_figures whiptail exit whiptail --menu "Hoofdmenu" 12 50 5 "${items[@]}"

# The floors of one highlight move and of the first frame, from pellidor's menu in 24-bit colour
# (bench/terminal_bench, bench/terminal_floor.h), and the fewest bytes the model of the cheapest
# writer finds for them (bench/terminal_model.h; a search of some 20 seconds).
bench_figure() {  # benchmark name, counter: its value
  "$build/bench/terminal_bench" --benchmark_filter="$1" --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; print(round(json.load(sys.stdin)["benchmarks"][0][sys.argv[1]]))' "$2"
}
floor=$(bench_figure 'TerminalHighlightMove/0' floor)
[ -n "$floor" ] || floor=0
full_floor=$(bench_figure 'TerminalFullScreen/0' floor)
[ -n "$full_floor" ] || full_floor=0
model=$(bench_figure 'TerminalCheapestModel/0/1' model)
[ -n "$model" ] || model=0
full_model=$(bench_figure 'TerminalCheapestModel/0/0' model)
[ -n "$full_model" ] || full_model=0

# The viewer: 16 Down presses give one row a frame, and it scrolls on by itself to the end.
rows=$((751 - 25))
viewer_steps='[{"quiet":true},{"key":"down","count":16,"until":"quiet"},{"send":"\u001b","until":"exit"}]'
# One "j" (a row forward) at a time for less, each answered before the next: sent at once, less
# would skip the rows in between and write far less than a scroll through the text. (less puts
# the terminal in keypad mode, where a Down key would come as ESC O B.)
less_steps=$(python3 -c 'import json,sys; print(json.dumps([{"quiet":True},{"send":"j","repeat":int(sys.argv[1]),"quiet_ms":25},{"send":"q","until":"exit"}]))' "$rows")
out=$(QUIET_MS=1000 VPC_DISPLAY=terminal measure "$viewer_steps" ./txtview LEESMIJ.TXT)
fig[txtview,scroll_b]=$(sed -n 2p <<<"$out" | cut -d' ' -f1); fig[txtview,scroll_s]=$(sed -n 2p <<<"$out" | cut -d' ' -f2)
fig[txtview,mem]=$(tail -1 <<<"$out")
out=$(QUIET_MS=1000 measure "$less_steps" less LEESMIJ.TXT)
fig[less,scroll_b]=$(sed -n 2p <<<"$out" | cut -d' ' -f1); fig[less,scroll_s]=$(sed -n 2p <<<"$out" | cut -d' ' -f2)
fig[less,mem]=$(tail -1 <<<"$out")

ratio() { python3 -c 'import sys; a,b=float(sys.argv[1]),float(sys.argv[2]); print("%.2f" % (a/b) if b else "-")' "$1" "$2"; }
row() { printf '%-36s %12s %12s %8s\n' "$@"; }
echo "Quiet after ${QUIET_MS} ms ends a frame; terminal 80x25, TERM=xterm-256color, COLORTERM=$COLORTERM"
echo "Machine: $(nproc) cores, load average $load_before before the rounds and $load_after after them"
echo "First frames: $ROUNDS interleaved rounds, each time less the same round's /bin/echo (median $baseline s);"
echo "median [first-third quartile] of the rounds; ratios paired by round, \"even\" where their spread holds 1;"
echo "first_cpu_s: the program's processor time up to its first frame (exec and loading included), no baseline"
echo
printf '%-11s %-9s %-3s %-26s %-26s %s\n' "figure" "peer" "n" "ours" "peer's" "ratio"
python3 "$here/paired.py" "$rounds_file" first_s pellidor dialog whiptail
python3 "$here/paired.py" "$rounds_file" first_cpu_s pellidor dialog whiptail
python3 "$here/paired.py" "$rounds_file" memory_kB pellidor dialog whiptail
python3 "$here/paired.py" "$rounds_file" first_s txtview less
python3 "$here/paired.py" "$rounds_file" first_cpu_s txtview less
python3 "$here/paired.py" "$rounds_file" memory_kB txtview less
echo
echo "Single runs:"
for peer in dialog whiptail; do
  row "figure" "pellidor" "$peer" "ratio"
  for f in "first frame, bytes:first_b" "one Down, bytes:down_b" "Esc answered, s:esc_s"; do
    label=${f%%:*}; key=${f##*:}
    row "$label" "${fig[pellidor,$key]}" "${fig[$peer,$key]}" "$(ratio "${fig[pellidor,$key]}" "${fig[$peer,$key]}")"
  done
  echo
done
row "figure" "pellidor" "floor" "ratio"
row "first frame, bytes" "${fig[pellidor,first_b]}" "$full_floor" "$(ratio "${fig[pellidor,first_b]}" "$full_floor")"
row "one Down, bytes" "${fig[pellidor,down_b]}" "$floor" "$(ratio "${fig[pellidor,down_b]}" "$floor")"
echo
row "figure" "pellidor" "model" "ratio"
row "first frame, bytes" "${fig[pellidor,first_b]}" "$full_model" "$(ratio "${fig[pellidor,first_b]}" "$full_model")"
row "one Down, bytes" "${fig[pellidor,down_b]}" "$model" "$(ratio "${fig[pellidor,down_b]}" "$model")"
echo
row "figure" "txtview" "less" "ratio"
for f in "first frame, bytes:first_b" "scroll to the end, bytes:scroll_b" "scroll to the end, s:scroll_s" "peak memory scrolling, kB:mem"; do
  label=${f%%:*}; key=${f##*:}
  row "$label" "${fig[txtview,$key]}" "${fig[less,$key]}" "$(ratio "${fig[txtview,$key]}" "${fig[less,$key]}")"
done
echo
echo "Goals:"
python3 - "$here" "$rounds_file" "${fig[pellidor,esc_s]}" "${fig[pellidor,down_b]}" "$floor" \
  "${fig[txtview,scroll_b]}" "${fig[less,scroll_b]}" \
  "${fig[pellidor,first_b]}" "$full_floor" "$full_model" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from paired import compare, verdict
rounds = sys.argv[2]
esc, down, floor, tscroll, lscroll, fbytes, ffloor, fmodel = map(float, sys.argv[3:])
def goal(text, ok): print("  %-76s %s" % (text, "met" if ok else "MISSED"))
def paired(text, figure, at_most):
    # Met when the median of the paired ratios is within the goal and the middle half of the
    # rounds lies below 1 (not "even").
    found = compare(rounds, figure, "pellidor", "dialog")
    if not found:
        return goal(text + " (no rounds)", False)
    low, mid, high = found[2]
    goal("%s (%.2f [%.2f-%.2f] %s)" % (text, mid, low, high, verdict(low, high)),
         mid <= at_most and (at_most >= 1 or high < 1))
goal("Esc answered within 50 ms (%.0f ms)" % (esc * 1000), esc <= 0.05)
paired("first frame at most 0.7 times dialog's time", "first_s", 0.7)
paired("processor time to the first frame at most 0.7 times dialog's", "first_cpu_s", 0.7)
goal("first frame within 1.2 x the floor's bytes (%.2f)" % (fbytes / ffloor), fbytes <= 1.2 * ffloor)
goal("first frame within 1.2 x the cheapest writer's bytes found (%.2f)" % (fbytes / fmodel), fbytes <= 1.2 * fmodel)
goal("one Down within 1.2 x the floor (%.2f)" % (down / floor), down <= 1.2 * floor)
goal("scroll to the end within 1.5 x less's bytes (%.2f)" % (tscroll / lscroll), tscroll <= 1.5 * lscroll)
paired("peak memory no more than dialog's", "memory_kB", 1.0)
PY
