#!/usr/bin/env bash
# Checks of the tree `cmake --install` lays out, one step per CTest test:
#   installed_tree.sh install SOURCE_DIR BUILD_DIR PREFIX
#                                                install the build into PREFIX (a scratch folder); every
#                                                asset, table and generated clip is there
#   installed_tree.sh play PREFIX                both programs answer --version; the game plays a run from an
#                                                unrelated folder with all its art and sound; missing
#                                                resources give the error naming the folders looked in
#   installed_tree.sh desktop PREFIX             desktop entry, metainfo and icons validate
#   installed_tree.sh service PREFIX [PACKAGED]  systemd-analyze verify accepts the service's unit; PACKAGED is
#                                                the prefix the unit names when PREFIX is a scratch copy of it
#                                                (a package unpacked with dpkg -x)
#   installed_tree.sh remove PREFIX
# Exit code 77 means skipped (CTest's SKIP_RETURN_CODE).
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# The files under a folder that the game reads, one relative path a line.
resource_files() { (cd "$1" && find -L . -type f \( -name '*.svg' -o -name '*.json' -o -name '*.wav' \) | sort); }

install_tree() {
    local source="$1" build="$2" prefix="$3" resources="$3/share/tofuhop"
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; fail "cmake --install"; }
    rm -f "$prefix.log"
    diff <(resource_files "$source/assets" | grep -v '^./generator/') <(resource_files "$resources/assets") ||
        fail "the installed assets differ from the sources'"
    diff <(resource_files "$source/data") <(resource_files "$resources/data") || fail "the installed tables differ"
    diff <(resource_files "$build/AudioClip") <(resource_files "$resources/AudioClip") ||
        fail "the installed clips differ from the generated ones"
}

play() {
    local prefix="$1" version
    version="$("$prefix/bin/tofuhop" --version)"
    [[ "$version" =~ ^tofuhop\ [0-9]+\.[0-9]+ ]] || fail "tofuhop --version printed '$version'"
    version="$("$prefix/bin/tofuhop-services" --version)"
    [[ "$version" =~ ^tofuhop-services\ [0-9]+\.[0-9]+ ]] || fail "tofuhop-services --version printed '$version'"

    local elsewhere
    elsewhere="$(mktemp -d)"
    trap 'rm -rf "$elsewhere"' RETURN
    (cd "$elsewhere" && env -u TOFUHOP_DATA_DIR -u TOFU_ASSETS -u TOFU_AUDIO_DIR "$prefix/bin/tofuhop" \
        --headless --bot perfect --runs 1 --seed 7 --data-dir "$elsewhere/progress" --trace "$elsewhere/trace.jsonl" \
        >"$elsewhere/log.txt" 2>&1) || { cat "$elsewhere/log.txt"; fail "the installed game exited with an error"; }
    grep -q '"event":"run_end"' "$elsewhere/trace.jsonl" || fail "no run_end in the installed game's trace"
    # Art, icons, tables and sounds all came from the installed tree.
    if grep -E 'unusable|No item icons|No sound clips|dont exist audio clip|Cannot list' "$elsewhere/log.txt"; then
        fail "the installed game missed some of its resources"
    fi

    local output
    if output="$(TOFUHOP_DATA_DIR="$elsewhere/missing" "$prefix/bin/tofuhop" --headless --runs 1 2>&1)"; then
        fail "the game started without its resources"
    fi
    [[ "$output" == *"$elsewhere/missing (\$TOFUHOP_DATA_DIR): no such folder"* ]] || fail "unclear error: $output"
}

desktop() {
    local prefix="$1" share="$1/share" size dimensions
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/setup installs it)"
    command -v appstreamcli >/dev/null || fail "appstreamcli is missing (scripts/setup installs it)"
    desktop-file-validate "$share/applications/studio.tofu.hop.desktop"
    appstreamcli validate --no-net "$share/metainfo/studio.tofu.hop.metainfo.xml"
    grep -qx 'Icon=studio.tofu.hop' "$share/applications/studio.tofu.hop.desktop" || fail "the entry names another icon"
    grep -q '<svg' "$share/icons/hicolor/scalable/apps/studio.tofu.hop.svg" || fail "no scalable icon"
    for size in 48 128 256; do
        dimensions="$(file -b "$share/icons/hicolor/${size}x${size}/apps/studio.tofu.hop.png")"
        [[ "$dimensions" == "PNG image data, $size x $size,"* ]] || fail "the ${size}px icon is '$dimensions'"
    done
}

service() {
    local prefix="$1" packaged="${2:-$1}" unit="$1/lib/systemd/system/tofuhop-services.service"
    if ! command -v systemd-analyze >/dev/null; then
        echo "SKIPPED: systemd-analyze is not installed, so the unit file is not verified"
        exit 77
    fi
    [[ -f "$unit" ]] || fail "no unit at $unit"
    grep -q "^ExecStart=$packaged/bin/tofuhop-services " "$unit" || fail "the unit does not start $packaged/bin's binary"
    if [[ "$packaged" != "$prefix" ]]; then
        # verify checks that the binary exists: point a copy of the unit at the scratch copy's.
        local copy
        copy="$(mktemp -d)"
        trap 'rm -rf "$copy"' RETURN
        sed "s|^ExecStart=$packaged/bin/|ExecStart=$prefix/bin/|" "$unit" >"$copy/tofuhop-services.service"
        unit="$copy/tofuhop-services.service"
    fi
    local output
    output="$(systemd-analyze verify "$unit" 2>&1)" || fail "systemd-analyze verify: $output"
    # verify reports some problems without failing; any line about our unit is one.
    if [[ "$output" == *tofuhop-services* ]]; then fail "systemd-analyze verify: $output"; fi
}

step="$1"
shift
case "$step" in
    install) install_tree "$@" ;;
    play) play "$@" ;;
    desktop) desktop "$@" ;;
    service) service "$@" ;;
    remove) rm -rf "$1" ;;
    *) fail "unknown step $step" ;;
esac
