#!/usr/bin/env bash
# Pictures of the terminal display in its three colour depths, for the README: the demo menu run
# for real in an 80 x 25 tmux pane (24-bit colour; 256 colours; the terminal's own 16, as with
# TERM=rxvt-unicode, whose entry lists 88), its screen captured with its colours and drawn by
# tools/capture_png.
#
#   tools/depth_pictures.sh [BUILD_DIR]   -> docs/terminal-24bit.png, -256.png, -16.png
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
demo=$(mktemp -d)
socket=depth-pictures-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$demo"' EXIT
cp examples/demo/* "$demo"/
ln -s "$build/programs/pellidor/pellidor" "$demo/pellidor"
mkdir -p docs
for depth in "24bit:COLORTERM=truecolor TERM=tmux-256color" "256:COLORTERM= TERM=tmux-256color" "16:COLORTERM= TERM=rxvt-unicode"; do
  name=${depth%%:*}
  environment=${depth#*:}
  tmux -L "$socket" -f /dev/null start-server \; set-option -g status off \; \
    new-session -d -x 80 -y 25 -s shot "cd $demo && env -u VPC_DISPLAY $environment ./pellidor; sleep 60"
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p -t shot | grep -q "Verplaats cursor" && break
    sleep 0.1
  done
  sleep 0.3
  tmux -L "$socket" capture-pane -p -e -N -t shot | "$build/tools/capture_png" 80 25 "docs/terminal-$name.png"
  tmux -L "$socket" kill-server
  echo "docs/terminal-$name.png"
done
