#!/usr/bin/env python3
"""Draws the pictures behind the keys of two extension screens with ImageMagick (`convert`):
phone_flexible.png (bitmap 145 of the flexible buttons screen, dialog 143): a telephone with its
handset, the twelve flexible CO keys, the twelve PF keys and the message key; dss_console.png
(bitmap 218 of the DSS console screen, dialog 154): a DSS console with its 32 keys in four columns
and its 16 PF keys in two columns beside them. Each key place is a well around the button that
stands on it and a designation strip under the label beside it.

The places come from the templates themselves (../ExtFlexible.rc, ../ExtDSS.rc): dialog units
become pixels of a 96-dpi display with the base units of the templates' font (Arial 9: 7 x 14),
as the dialogs lay out their controls; the screen scales the picture with the display and places
the controls on it by the same scale. Magenta (255, 0, 255) is transparent. Run it in this folder
after moving a key in either template."""
import re
import subprocess

BASE_X, BASE_Y = 7, 14   # dialog base units of Arial 9 at 96 dpi
MAGENTA = '#ff00ff'
BODY = '#e9e7e2'
BODY_EDGE = '#55595f'
BODY_LIGHT = '#f8f7f4'
WELL = '#c8ccd2'
WELL_EDGE = '#7c828b'
STRIP = '#fcfcfa'
STRIP_EDGE = '#b4b8bd'
HANDSET = '#d9d6cf'
# Left clear at the right and bottom: the picture control stretches its bitmap a little more than
# it grows itself (up to 6 and 3 pixels of the 96-dpi picture).
MARGIN_RIGHT, MARGIN_BOTTOM = 8, 4


def muldiv(a, b, c):
    return int((a * b + c // 2) // c)


def controls(script, dialog):
    """id -> (x, y, cx, cy) in dialog units of the controls of one template."""
    text = open(script, encoding='latin-1').read()
    body = text.split('%d DIALOGEX' % dialog, 1)[1].split('\nEND', 1)[0]
    found = {}
    for line in body.splitlines():
        line = line.strip()
        m = re.match(r'(?:PUSHBUTTON|DEFPUSHBUTTON|LTEXT|CTEXT|GROUPBOX)\s+"[^"]*",\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)', line)
        if not m:
            m = re.match(r'CONTROL\s+"[^"]*",\s*(\d+),\s*"[^"]*",\s*[^,]+,\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)', line)
        if m:
            found[int(m.group(1))] = tuple(int(v) for v in m.groups()[1:])
    return found


def pixels(du):
    """A control's rectangle in 96-dpi pixels, as the dialogs convert it."""
    x, y, cx, cy = du
    left, top = muldiv(x, BASE_X, 4), muldiv(y, BASE_Y, 8)
    return left, top, left + muldiv(cx, BASE_X, 4), top + muldiv(cy, BASE_Y, 8)


class Picture:
    def __init__(self, origin_du, corner_du):
        self.ox, self.oy = muldiv(origin_du[0], BASE_X, 4), muldiv(origin_du[1], BASE_Y, 8)
        self.width = muldiv(corner_du[0], BASE_X, 4) - self.ox
        self.height = muldiv(corner_du[1], BASE_Y, 8) - self.oy
        self.draw = []

    def local(self, r):
        return r[0] - self.ox, r[1] - self.oy, r[2] - self.ox, r[3] - self.oy

    def rounded(self, r, radius, fill, stroke, width=1):
        x0, y0, x1, y1 = r
        self.draw.append('fill %s stroke %s stroke-width %g roundrectangle %g,%g %g,%g %d,%d'
                         % (fill, stroke, width, x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, radius, radius))

    def line(self, x0, y0, x1, y1, colour, width=1):
        self.draw.append('fill none stroke %s stroke-width %g line %g,%g %g,%g' % (colour, width, x0, y0, x1, y1))

    def body(self, r, radius=16):
        x0, y0, x1, y1 = r
        self.rounded((x0 + 1, y0 + 1, x1 - 1, y1 - 1), radius, BODY, BODY_EDGE, 2)
        self.draw.append('fill none stroke %s stroke-width 1 roundrectangle %g,%g %g,%g %d,%d'
                         % (BODY_LIGHT, x0 + 4.5, y0 + 4.5, x1 - 4.5, y1 - 4.5, radius - 3, radius - 3))

    def key(self, button):
        x0, y0, x1, y1 = self.local(pixels(button))
        self.rounded((x0 - 3, y0 - 2, x1 + 3, y1 + 2), 4, WELL, WELL_EDGE)

    def strip(self, label):
        x0, y0, x1, y1 = self.local(pixels(label))
        self.rounded((x0 - 3, y0 - 1, x1 + 2, y1 + 1), 2, STRIP, STRIP_EDGE)

    def write(self, out):
        # Antialiased drawing on a clear ground, then the ground made exactly magenta.
        subprocess.run(['convert', '-size', '%dx%d' % (self.width, self.height), 'xc:none',
                        '-draw', '\n'.join(self.draw), '-channel', 'A', '-threshold', '50%', '+channel',
                        '-background', MAGENTA, '-alpha', 'remove', '-alpha', 'off',
                        '-depth', '8', '-type', 'TrueColor', out], check=True)


def flexible():
    c = controls('../ExtFlexible.rc', 143)
    p = Picture((1, 3), (455, 277))
    # The handset lies on the top edge of the body, over the message key: the grip, then the ear
    # and mouth cups turned down towards the body.
    hx0, hy0, hx1, hy1 = p.local(pixels((282, 5, 160, 19)))
    cup = 58
    p.rounded((hx0 + cup - 12, hy0 + 3, hx1 - cup + 12, hy0 + 19), 8, HANDSET, BODY_EDGE, 2)
    for x in (hx0, hx1 - cup):
        p.rounded((x, hy0, x + cup, hy1), 11, HANDSET, BODY_EDGE, 2)
        for i in range(3):
            for j in range(2):
                cx, cy = x + cup // 2 - 12 + 12 * i, hy0 + 12 + 10 * j
                p.draw.append('fill %s stroke none circle %d,%d %d,%d' % (BODY_EDGE, cx, cy, cx + 2, cy))
    top = p.local(pixels((1, 24, 0, 0)))[1]
    p.body((0, top, p.width - MARGIN_RIGHT, p.height - MARGIN_BOTTOM))
    for b in range(1, 13):
        p.key(c[1028 - b])   # CO key b
        p.key(c[1040 - b])   # PF key Fb
    p.key(c[1040])           # message key
    for label in [1045, 1044, 1043, 1042, 1011, 1010, 1009, 1005, 1004, 1003, 1002, 1001] + list(range(1046, 1059)):
        p.strip(c[label])
    p.write('phone_flexible.png')


def dss():
    c = controls('../ExtDSS.rc', 154)
    p = Picture((4, 72), (541, 334))
    p.body((0, 0, p.width - MARGIN_RIGHT, p.height - MARGIN_BOTTOM), 14)
    # The groove between the 32 keys and the 16 PF keys.
    left = p.local(pixels(c[1205]))[2]                   # label of key 32
    right = p.local(pixels(c[1239]))[0]                  # number of PF key 1
    x = (left + right) // 2
    p.line(x, 14, x, p.height - 14, WELL_EDGE, 1)
    p.line(x + 1, 14, x + 1, p.height - 14, BODY_LIGHT, 1)
    keys = [1078 + 2 * i for i in range(16)] + [1174 + 2 * i for i in range(16)]
    pf = [1111] + [1112 + 2 * i for i in range(15)]
    pf_text = [1110] + [1113 + 2 * i for i in range(15)]
    for k in keys:
        p.key(c[k])
        p.strip(c[k + 1])
    for k, t in zip(pf, pf_text):
        p.key(c[k])
        p.strip(c[t])
    p.write('dss_console.png')


if __name__ == '__main__':
    flexible()
    dss()
