#!/usr/bin/env python3
"""Writes package seeds for the player fuzz target: a small stand-in player followed by the
appended GIF, style, logo, sound, URL and message and the 180-byte trailer, in the shapes the
packager writes and a few it never writes. Usage: make_player_seeds.py OUT_FOLDER"""
import struct
import sys

from make_seeds import SEEDS, gce, image, ramp, screen, write_seeds

TRAILER = struct.Struct('<4s3I60s26I')


def wave(samples=b'\x10\x20' * 8, tag=1, channels=1, rate=8000, bits=16):
    fmt = struct.pack('<HHIIHH', tag, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(samples)) + samples
    return b'RIFF' + struct.pack('<I', len(body)) + body


def package(gif, style=b'', stylek=0, logo=b'', sound=b'', soundk=0, url=b'', msg=b'', loops=1, first=0, last=9,
            marker=b'NBU\0', **over):
    font = struct.pack('<5i8B', -19, 0, 0, 0, 190, 0, 0, 0, 0, 0, 0, 0, 0) + b'Arial'.ljust(32, b'\0')
    f = dict(msgp=1 if msg else 0, msgl=len(msg), gifs=len(gif), styles=len(style), sounds=len(sound),
             logos=len(logo), urll=len(url))
    f.update(over)
    t = TRAILER.pack(marker, f['msgp'], f['msgl'], 0x0000C0, font, 1 if url else 0, f['urll'], 0, loops, 1, 0, 0,
                     1, 2, f['gifs'], 1 if style else 0, stylek, f['styles'], 1 if sound else 0, soundk, f['sounds'],
                     1 if logo else 0, 2 if logo else 0, f['logos'], first, last, 1 if logo else 0, 20, 20, 220, 220)
    return b'\x7fELF' + b'P' * 60 + gif + style + logo + sound + url + msg + t


anim = screen(4, 4, 2) + gce(3, None, 2) + image(4, 4, ramp(16, 4)) + gce(0, 1, 3) + \
       image(2, 2, [1, 2, 3, 0], x=1, y=1) + gce(5, None, 4) + image(1, 1, [2], x=3, y=3) + b';'
PACKAGES = {
    'gif-only': package(anim),
    'everything': package(anim, style=SEEDS['transparent'], stylek=2, logo=SEEDS['gif87a'], sound=wave(),
                          soundk=4, url=b'https://example.org/', msg='Привет'.encode()),
    'float-wave': package(anim, sound=wave(b'\0' * 16, tag=3, bits=32), soundk=4),
    'extensible-wave': package(anim, sound=wave(tag=0xFFFE, channels=2), soundk=4),
    'sizes-beyond-file': package(anim, gifs=1 << 20),
    'wrapping-sum': package(anim, gifs=0xFFFFFF00, sounds=0x200),
    'message-without-flag': package(anim, msg=b'hello', msgp=0),
    'every-frame-kind': package(SEEDS['interlaced'] + b'', loops=3, first=3, last=6),
}

if __name__ == '__main__':
    write_seeds(sys.argv[1], PACKAGES, '.exe')
