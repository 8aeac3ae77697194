#!/usr/bin/env bash
# Starts the program on a virtual X display with its folders in a temporary
# home and takes four screenshots: the first-run dialog of a first start, the
# main window of a later start (a user name, a user card definition and a few
# read-data lines are laid down beforehand, as a first run would have left
# them), and the card definition editor opened from "カード：" with that
# definition selected, listing and then being edited.
#
#   bash scripts/screenshots.sh [program] [output folder]
#
# Defaults: build/pelkora and ./screenshots. Needs xvfb-run, xwininfo, xdotool
# and import (imagemagick); the Japanese texts need fonts-noto-cjk.
set -euo pipefail

# Waits until a window with this title is shown; fails after ten seconds.
wait_for_window() {
    local title=$1
    for _ in $(seq 100); do
        if xwininfo -root -tree 2>/dev/null | grep -q "\"$title\""; then
            sleep 1   # let the window paint
            return 0
        fi
        sleep 0.1
    done
    echo "no window \"$title\""
    cat "$home/program.log"
    return 1
}

# Clicks at a point given in the pixels of the named window.
click_in() {
    local title=$1 x=$2 y=$3
    local id
    id=$(xdotool search --name "^$title\$" | head -n 1)
    xdotool mousemove --window "$id" "$x" "$y" click 1
    sleep 0.5
}

# Inside the virtual display: start, wait for a window, shoot, stop.
shoot() {
    local title=$1 shot=$2
    "$program" > "$home/program.log" 2>&1 &
    local pid=$!
    wait_for_window "$title" || { kill "$pid"; return 1; }
    import -window root "$out/$shot"
    kill "$pid"
    wait "$pid" || true
}

# The editor, opened by a press on "カード：", with the user definition in
# row 3 selected (listing state), then after "編集" (editing state). Places
# are those of the windows' layouts; the main window's content starts below
# its menu bar.
shoot_editor() {
    local editor="カード設計定義"
    "$program" > "$home/program.log" 2>&1 &
    local pid=$!
    wait_for_window "Pelkora" || { kill "$pid"; return 1; }
    local menu_bar=25
    click_in "Pelkora" 275 $((menu_bar + 19))
    wait_for_window "$editor" || { kill "$pid"; return 1; }
    local row_height=20
    click_in "$editor" 100 $((44 + 3 * row_height + row_height / 2))
    import -window root "$out/editor-listing.png"
    click_in "$editor" 327 465
    import -window root "$out/editor-editing.png"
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
    shoot_editor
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
xvfb-run -a -s "-screen 0 1024x700x24" bash "$(realpath "$0")" --inside "$program" "$out" "$home"
echo "screenshots in $out"
