#!/usr/bin/env bash
# Starts the program on a virtual X display with its folders in a temporary
# home and takes three screenshots: the first-run dialog of a first start, the
# main window of a later start (a user name and a few read-data lines are laid
# down beforehand, as a first run would have left them), and the preferences
# window opened there by a click on the threshold caption.
#
#   bash scripts/screenshots.sh [program] [output folder]
#
# Defaults: build/pelkora and ./screenshots. Needs xvfb-run, xwininfo, xdotool
# and import (imagemagick); the Japanese texts need fonts-noto-cjk.
set -euo pipefail

# Waits for a window of this title, up to ten seconds or the given tenths.
wait_for() {
    local title=$1 tenths=${2:-100}
    for _ in $(seq "$tenths"); do
        if xwininfo -root -tree 2>/dev/null | grep -q "\"$title\""; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Presses the main window's threshold caption, which opens the preferences.
# The caption lies at (167, 9) to (211, 29) of the content area, which fills
# the bottom 540 pixels of the window under the menu bar. A press made while
# the window is still being laid out may miss, so it is tried a few times.
open_preferences() {
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    for _ in 1 2 3 4 5; do
        id=$(xdotool search --onlyvisible --name '^Pelkora$' | head -n 1)
        if [[ -n $id ]]; then
            eval "$(xdotool getwindowgeometry --shell "$id")"
            xdotool mousemove $((X + 190)) $((Y + HEIGHT - 540 + 19)) click 1
        fi
        wait_for "Untitled" 20 && return 0
    done
    echo "no window \"Untitled\""
    return 1
}

# Inside the virtual display: start, wait for a window, optionally act on it
# (the rest of the arguments), shoot, stop.
shoot() {
    local title=$1 shot=$2
    shift 2
    "$program" > "$home/program.log" 2>&1 &
    local pid=$!
    local shown=1
    if ! wait_for "$title"; then
        echo "no window \"$title\""
        shown=0
    elif (($#)) && ! "$@"; then
        shown=0
    fi
    if ((!shown)); then
        cat "$home/program.log"
        kill "$pid"
        return 1
    fi
    sleep 1   # let the window paint
    import -window root "$out/$shot"
    kill "$pid"
    wait "$pid" || true
}

# The settings file and the read data of the second start, as a first run
# and a few cards would have left them.
seed_second_start() {
    local folder="$home/Documents/Pelkorafolder"
    mkdir -p "$folder"
    {
        printf '%s\n' "User setting file for Pelkora." "version 1.00" "北高校" "山田 太郎" \
            "3" "1" "L7" "L8" "L9" "L10" "OneMark" "SpaceToUnderbar" "Period" \
            "includeCardDefNameInFilename" "saveAs CSV Format." "includeUserNameInFilename"
        for _ in $(seq 13); do printf '\n'; done
    } > "$folder/userSettingFile.txt"
    printf '1.2.3 A\r1.2.4 B\r1.3.15 _\r\n' > "$folder/buffFile.txt"
    {
        printf '%s\n' "User status file for Pelkora." "version 1.00" .3 .4 .5 .6 .7 .8 .9 .10 \
            3 3 0 0
        for _ in $(seq 5); do printf '\n'; done
    } > "$folder/userStatusFile.txt"
}

if [[ ${1:-} == --inside ]]; then
    program=$2 out=$3 home=$4
    shoot "Pelkora について" first-run.png
    seed_second_start
    shoot "Pelkora" main-window.png
    shoot "Pelkora" preferences.png open_preferences
    exit 0
fi

program=$(realpath "${1:-build/pelkora}")
out=$(mkdir -p "${2:-screenshots}" && realpath "${2:-screenshots}")

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/Documents" "$home/Public" "$home/Desktop" "$home/runtime"
chmod 700 "$home/runtime"
cat > "$home/.config/user-dirs.dirs" <<DIRS
XDG_DOCUMENTS_DIR="$home/Documents"
XDG_PUBLICSHARE_DIR="$home/Public"
XDG_DESKTOP_DIR="$home/Desktop"
DIRS

export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime"
unset QT_QPA_PLATFORM
# Other builds on the machine may be starting displays of their own: begin the
# search for a free one at a random number rather than at the common :99.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x700x24" bash "$(realpath "$0")" --inside "$program" "$out" "$home"
echo "screenshots in $out"
