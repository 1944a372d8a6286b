#!/usr/bin/env bash
# The standalone program opens a real window showing the default skin.
#   standalone_window_test.sh <standalone program> <the default skin's background.png>
# Runs under the test's X display (scripts/test.sh runs CTest under xvfb-run): starts the program
# with a fresh home and data folder, waits for its window, and checks that the window holds the
# skin's background at its size: most of its pixels equal the background's (the widgets cover
# the rest).
set -euo pipefail
app=$1
background=$2

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    sleep 1
    kill -9 "$pid" 2>/dev/null || true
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

window=
for _ in $(seq 1 300); do
  # xwininfo fails when a window of another test on the same display goes away while the tree
  # is listed, and is cut off when awk stops at the first match: neither is a failure here.
  window=$( { xwininfo -root -tree 2>/dev/null || true; } | awk '/"Vantrix": \("Vantrix"/ { print $1; exit }')
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the program ended:"; cat "$work/program.log"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window named Vantrix appeared"; exit 1; }

# Let it paint, then take the window's pixels. The X server refuses to read a window that is not
# mapped and on the screen yet, which a loaded machine can make take longer: try again meanwhile.
sleep 2
capture() {
  for attempt in $(seq 1 20); do
    if xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' &&
       xwd -id "$window" -silent > "$work/window.xwd" 2> "$work/xwd.log"; then
      return 0
    fi
    [ "$attempt" -lt 20 ] || { echo "the window could not be read:"; cat "$work/xwd.log"; exit 1; }
    sleep 0.5
  done
}
# The skin's background must show in most of the window's pixels.
compare() {
python3 - "$work/window.xwd" "$background" <<'PY'
import struct
import sys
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


window_path, background_path = sys.argv[1], sys.argv[2]
skin_width, skin_height, channels, rows = read_png(background_path)
width, height, pixel = read_xwd(window_path)
# The window frames the editor: equal borders at the sides and the bottom, the title bar on top.
border = (width - skin_width) // 2
top = height - skin_height - border
if border < 0 or top < 0 or width - skin_width != 2 * border:
    sys.exit(f'window {width} x {height} does not hold the skin\'s {skin_width} x {skin_height}')
matching = total = 0
for y in range(0, skin_height, 3):
    for x in range(0, skin_width, 3):
        total += 1
        expected = tuple(rows[y][x * channels:x * channels + 3])
        matching += pixel(border + x, top + y) == expected
share = matching / total
print(f'window {width} x {height}; editor {skin_width} x {skin_height} at ({border}, {top}); '
      f'{share:.0%} of the probed pixels show the background')
if share < 0.6:
    sys.exit('the window does not show the default skin')
PY
}
# A screen read shows whatever lies on top: a window of another test on the same display may
# cover the program's for a while. Look again before judging.
for look in $(seq 1 10); do
  capture
  if compare; then
    exit 0
  fi
  [ "$look" -lt 10 ] || exit 1
  sleep 2
done
