#!/usr/bin/env bash
# Pictures for people: PNGs of real headless runs of the demo (the menu program beside its demo
# menu, and the viewer on the demo text), written into docs/.
#
#   tools/screenshots.sh [BUILD_DIR]      (make screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
pellidor=$build/programs/pellidor/pellidor
txtview=$build/programs/txtview/txtview
missing=0
for program in "$pellidor" "$txtview"; do
  [[ -x $program ]] || { echo "screenshots: $program is not built: its pictures are left out" >&2; missing=1; }
done

# The demo as `make demo` lays it out: the programs beside the menu file and the text, in a
# folder MENU that the programs see on drive C:, so the pictures show C:\MENU\.
drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT
demo=$drive/MENU
mkdir "$demo"
cp examples/demo/* "$demo"/
# Copies, not links: the listing picture shows the folder as a user has it.
[[ -x $pellidor ]] && cp "$pellidor" "$demo"/pellidor
[[ -x $txtview ]] && cp "$txtview" "$demo"/txtview
mkdir -p docs

# shot NAME KEYS [FRAMES] -- PROGRAM ARGS...: one run, switched off when it waits for a key with
# the keys used up (or after FRAMES frames), its picture in docs/NAME.png.
shot() {
  local name=$1 keys=$2 frames=$3
  shift 4
  [[ -e $demo/${1#./} ]] || return 0
  (cd "$demo" && env VPC_DISPLAY=headless VPC_DRIVES="C=$drive" VPC_KEYS="$keys" VPC_FRAMES="$frames" \
     VPC_PNG="$OLDPWD/docs/$name.png" "$@" >/dev/null 2>&1) || true
  [[ -s docs/$name.png ]] || { echo "screenshots: no picture for $name" >&2; exit 1; }
  echo "docs/$name.png"
}

shot pellidor-main-menu  ""             "" -- ./pellidor
shot pellidor-submenu    "Enter"        "" -- ./pellidor
shot pellidor-text-page  "Enter,Enter"  "" -- ./pellidor
shot pellidor-quit       "Esc"          "" -- ./pellidor
# A command's output on the machine's screen (the same picture as in the window), at its prompt.
shot pellidor-listing    "Down,Down,Enter" "" -- ./pellidor
# The viewer scrolls two scan lines a frame; the picture is taken mid-line, with the status row
# fixed below the split.
shot txtview-scrolling   "Down,Down"    "61" -- ./txtview LEESMIJ.TXT
exit $missing
