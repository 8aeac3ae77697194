#!/usr/bin/env bash
# Starts the program on a virtual X display with its folders in a temporary
# home and takes five screenshots: the first-run dialog of a first start, the
# main window of a later start (a user name, a user card definition and a few
# read-data lines are laid down beforehand, as a first run would have left
# them), the preferences window opened there by a click on the threshold
# caption, and the card definition editor opened by a click on "カード：" with
# that definition selected, listing it and then editing it.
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

# Presses a caption in the top row of the main window, at `x` of its content
# area, until the window of this title opens. The content area fills the
# bottom 540 pixels of the window under the menu bar. A press made while the
# window is still being laid out may miss, so it is tried a few times.
press_caption_for() {
    local x=$1 title=$2 id X Y WIDTH HEIGHT SCREEN WINDOW
    for _ in 1 2 3 4 5; do
        id=$(xdotool search --onlyvisible --name '^Pelkora$' | head -n 1)
        if [[ -n $id ]]; then
            eval "$(xdotool getwindowgeometry --shell "$id")"
            xdotool mousemove $((X + x)) $((Y + HEIGHT - 540 + 19)) click 1
        fi
        wait_for "$title" 20 && return 0
    done
    echo "no window \"$title\""
    return 1
}

# Clicks at a point of the window of this title, in that window's pixels.
click_in() {
    local title=$1 x=$2 y=$3 id X Y WIDTH HEIGHT SCREEN WINDOW
    id=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
    [[ -n $id ]] || { echo "no window \"$title\""; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + x)) $((Y + y)) click 1
    sleep 0.5
}

# The threshold caption lies at (167, 9) to (211, 29) of the content area.
open_preferences() {
    press_caption_for 190 "Untitled"
}

# "カード：" lies at (252, 8) to (305, 30); in the editor the list starts at
# (20, 44) with rows of 18 pixels, and "編集" lies at (287, 455) to (367, 475).
open_editor() {
    press_caption_for 278 "カード設計定義" || return 1
    sleep 0.5
    click_in "カード設計定義" 100 $((44 + 3 * 18 + 9))
}

edit_in_editor() {
    open_editor || return 1
    click_in "カード設計定義" 327 465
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

# The settings file, the read data and a card definition of the second
# start, as a first run, a few cards and the editor would have left them.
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
    local shared="$home/Public/Pelkorafolder"
    mkdir -p "$shared"
    {
        printf '%s\n' "Pelkora Card type definitions .." 0
        for _ in $(seq 8); do printf '\n'; done
        printf '%s\n' "理科小テスト" "01230 X150 111 Z" "20260930_141502 山田 太郎(北高校)により新規に作成 <LF>2年生用" \
            15 1234567890 nonPrepared "山田 太郎" "北高校" "" ""
    } > "$shared/cardDefinitions.text"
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
    shoot "Pelkora" editor-listing.png open_editor
    shoot "Pelkora" editor-editing.png edit_in_editor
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
# -noreset: by default the server resets whenever its last client leaves, and
# a program that connects during that reset is refused. Between two shots,
# or while wait_for's short-lived xwininfo is the only client, that happens
# often enough on a loaded machine to make a good build fail.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x700x24 -noreset" bash "$(realpath "$0")" --inside "$program" "$out" "$home"
echo "screenshots in $out"
