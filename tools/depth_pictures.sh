#!/usr/bin/env bash
# Pictures of the terminal display in its colour depths, for docs/terminal.md: the demo menu run for
# real in an 80 x 25 tmux pane (24-bit colour; 256 colours; the terminal's own 16, as with
# TERM=xterm-16color; its first 8 with bold, as with TERM=xterm), its screen captured with its
# colours and drawn by tools/capture_png (bold as the bright colours, as most terminals show it).
#
#   tools/depth_pictures.sh [BUILD_DIR]   -> docs/terminal-24bit.png, -256.png, -16.png, -8.png
#
# Each depth gets a tmux server of its own (its own socket), ended and gone before the next one
# starts: a server started on the socket of one still shutting down finds it refusing or gone.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
for needed in "$build/programs/pellidor/pellidor" "$build/tools/capture_png"; do
  [[ -x $needed ]] || { echo "depth_pictures: $needed is not built" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "depth_pictures: tmux is not installed (Debian package tmux)" >&2; exit 1; }
demo=$(mktemp -d)
sockets=()
finish() {
  for socket in "${sockets[@]}"; do tmux -L "$socket" kill-server 2>/dev/null || true; done
  rm -rf "$demo"
}
trap finish EXIT
cp examples/demo/* "$demo"/
ln -s "$build/programs/pellidor/pellidor" "$demo/pellidor"
mkdir -p docs

# wait_for SECONDS COMMAND...: runs the command every tenth of a second until it succeeds (true)
# or the seconds have passed (false).
wait_for() {
  local tenths=$(( $1 * 10 ))
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
shows_menu() { tmux -L "$1" capture-pane -p -t shot 2>/dev/null | grep -q "Verplaats cursor"; }
# The same screen, colours and all, in two captures a fifth of a second apart.
stands_still() {
  local before after
  before=$(tmux -L "$1" capture-pane -p -e -N -t shot) || return 1
  sleep 0.2
  after=$(tmux -L "$1" capture-pane -p -e -N -t shot) || return 1
  [[ $before == "$after" ]]
}
gone() { ! tmux -L "$1" has-session 2>/dev/null; }

for depth in "24bit:COLORTERM=truecolor TERM=tmux-256color" "256:COLORTERM= TERM=tmux-256color" "16:COLORTERM= TERM=xterm-16color" \
             "8:COLORTERM= TERM=xterm"; do
  name=${depth%%:*}
  environment=${depth#*:}
  socket=depth-pictures-$$-$name
  sockets+=("$socket")
  tmux -L "$socket" -f /dev/null start-server \; set-option -g status off \; \
    new-session -d -x 80 -y 25 -s shot "cd $(printf %q "$demo") && env -u VPC_DISPLAY $environment ./pellidor; sleep 600"
  wait_for 60 shows_menu "$socket" || { echo "depth_pictures: the menu did not show ($name)" >&2; exit 1; }
  wait_for 60 stands_still "$socket" || { echo "depth_pictures: the menu kept changing ($name)" >&2; exit 1; }
  tmux -L "$socket" capture-pane -p -e -N -t shot | "$build/tools/capture_png" 80 25 "docs/terminal-$name.png"
  tmux -L "$socket" kill-server
  wait_for 30 gone "$socket" || { echo "depth_pictures: the tmux server for $name did not end" >&2; exit 1; }
  echo "docs/terminal-$name.png"
done
