#!/usr/bin/env bash
# The standalone program opens a real window showing the default skin.
#   standalone_window_test.sh <standalone program> <the default skin's background.png>
# Runs on an X server of its own (CMake runs it through tests/support/private_display.sh): what
# the screen shows there is the program's window and nothing of another test's. Starts the program
# with a fresh home and data folder, waits until its window holds the skin's background at its
# size (most of its pixels equal the background's; the widgets cover the rest), and fails with
# what it last saw when that does not happen in time.
set -euo pipefail
app=$1
background=$2

# Seconds for the window to show the skin: a hang guard, far beyond what a loaded machine needs
# (under a minute at a load average of 35 on 8 cores).
time_limit=240

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home"
export VANTRIX_DATA_DIR="$work/data/"
mkdir -p "$HOME" "$VANTRIX_DATA_DIR"
printf 'CheckForUpdates = 0\n' > "$VANTRIX_DATA_DIR/Config.ini"

"$app" > "$work/program.log" 2>&1 &
pid=$!

python3 - "$pid" "$background" "$work" "$time_limit" <<'PY'
import os
import struct
import subprocess
import sys
import time
import zlib


def read_png(path):
    """Width, height, channels and rows of an 8-bit, non-interlaced RGB or RGBA PNG."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    position, idat = 8, b''
    while position < len(data):
        length, kind = struct.unpack('>I4s', data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, 'unexpected PNG format'
        elif kind == b'IDAT':
            idat += body
        position += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + predictor) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def read_xwd(path):
    """Width, height and a pixel reader of a 24-bit TrueColor window dump."""
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, bits_per_pixel, bytes_per_line = fields[0], fields[11], fields[12]
    width, height, byte_order = fields[4], fields[5], fields[7]
    red_mask, green_mask, blue_mask, colours = fields[14], fields[15], fields[16], fields[19]
    start = header_size + colours * 12
    step = bits_per_pixel // 8

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    def pixel(x, y):
        at = start + y * bytes_per_line + x * step
        value = int.from_bytes(data[at:at + step], 'little' if byte_order == 0 else 'big')
        return ((value & red_mask) >> shift(red_mask), (value & green_mask) >> shift(green_mask),
                (value & blue_mask) >> shift(blue_mask))

    return width, height, pixel


def program_running(pid):
    """False once the program has ended (a zombie, not yet reaped, counts as ended)."""
    try:
        with open(f'/proc/{pid}/stat') as stat:
            return stat.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except OSError:
        return False


def find_window():
    """The id of the program's top-level window, or None while it has none."""
    listing = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    for line in listing.splitlines():
        if '"Vantrix": ("Vantrix"' in line:
            return line.split()[0]
    return None


def map_state(window):
    """The window's map state ("IsViewable" once it is on the screen), or None when it is gone."""
    info = subprocess.run(['xwininfo', '-id', window], capture_output=True, text=True)
    for line in info.stdout.splitlines():
        if 'Map State:' in line:
            return line.split(':', 1)[1].strip()
    return None


def background_share(window, dump_path, skin):
    """The share of probed pixels that show the background, or a reason why there is none yet."""
    skin_width, skin_height, channels, rows = skin
    with open(dump_path, 'wb') as dump:
        if subprocess.run(['xwd', '-id', window, '-silent'], stdout=dump, stderr=subprocess.DEVNULL).returncode:
            return None, 'the X server refused to read the window'
    width, height, pixel = read_xwd(dump_path)
    # The window frames the editor: equal borders at the sides and the bottom, the title bar on top.
    border = (width - skin_width) // 2
    top = height - skin_height - border
    if border < 0 or top < 0 or width - skin_width != 2 * border:
        return None, f'window {width} x {height} does not hold the skin\'s {skin_width} x {skin_height}'
    matching = total = 0
    for y in range(0, skin_height, 3):
        for x in range(0, skin_width, 3):
            total += 1
            expected = tuple(rows[y][x * channels:x * channels + 3])
            matching += pixel(border + x, top + y) == expected
    share = matching / total
    return share, (f'window {width} x {height}; editor {skin_width} x {skin_height} at ({border}, {top}); '
                   f'{share:.0%} of the probed pixels show the background')


pid, background_path, work, time_limit = int(sys.argv[1]), sys.argv[2], sys.argv[3], float(sys.argv[4])
skin = read_png(background_path)
deadline = time.monotonic() + time_limit
window, seen = None, 'no window named Vantrix appeared'
# The program maps its window and paints the skin in its own time: look until the window shows it.
while True:
    if not program_running(pid):
        print('the program ended:')
        print(open(os.path.join(work, 'program.log'), errors='replace').read())
        sys.exit(1)
    window = window or find_window()
    if window is not None:
        state = map_state(window)
        if state is None:
            window = None
        elif state != 'IsViewable':
            seen = f'the window is not on the screen ({state})'
        else:
            share, seen = background_share(window, os.path.join(work, 'window.xwd'), skin)
            if share is not None and share >= 0.6:
                print(seen)
                break
    if time.monotonic() > deadline:
        print(seen)
        sys.exit(f'the window did not show the default skin within {time_limit:.0f} s')
    time.sleep(0.2)
PY
