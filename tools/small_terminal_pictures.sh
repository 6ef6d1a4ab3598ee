#!/usr/bin/env bash
# Pictures of both programs in an 80 x 24 terminal, for docs/terminal.md: the demo menu and the viewer
# with the demo's LEESMIJ.TXT run for real in an 80 x 24 tmux pane (24-bit colour), their screens
# captured with their colours and drawn by tools/capture_png.
#
#   tools/small_terminal_pictures.sh [BUILD_DIR]   -> docs/terminal-80x24-menu.png, -viewer.png
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
demo=$(mktemp -d)
socket=small-pictures-$$
trap 'tmux -L "$socket-menu" kill-server 2>/dev/null || true; tmux -L "$socket-viewer" kill-server 2>/dev/null || true; rm -rf "$demo"' EXIT
cp examples/demo/* "$demo"/
ln -s "$build/programs/pellidor/pellidor" "$demo/pellidor"
ln -s "$build/programs/txtview/txtview" "$demo/txtview"
mkdir -p docs
for shot in "menu:./pellidor:Verplaats cursor" "viewer:./txtview LEESMIJ.TXT:P E L L I D O R"; do
  name=${shot%%:*}
  rest=${shot#*:}
  command=${rest%%:*}
  ready=${rest#*:}
  server="$socket-$name"
  tmux -L "$server" -f /dev/null start-server \; set-option -g status off \; \
    new-session -d -x 80 -y 24 -s shot "cd $demo && env -u VPC_DISPLAY COLORTERM=truecolor TERM=tmux-256color $command; sleep 60"
  for _ in $(seq 100); do
    tmux -L "$server" capture-pane -p -t shot | grep -q "$ready" && break
    sleep 0.1
  done
  sleep 0.3
  tmux -L "$server" capture-pane -p -e -N -t shot | "$build/tools/capture_png" 80 24 "docs/terminal-80x24-$name.png"
  tmux -L "$server" kill-server
  echo "docs/terminal-80x24-$name.png"
done
