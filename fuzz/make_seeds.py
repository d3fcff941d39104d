#!/usr/bin/env python3
"""Writes small GIF seeds for the decoder fuzz target: valid files of every shape the decoder
handles and the broken kinds it must survive. Usage: make_seeds.py OUT_FOLDER"""
import os
import struct
import sys


def lzw(pixels, mcs, deferred=False):
    clear, eoi = 1 << mcs, (1 << mcs) + 1
    out, acc, nacc, width = bytearray(), 0, 0, mcs + 1

    def emit(code):
        nonlocal acc, nacc
        acc |= code << nacc
        nacc += width
        while nacc >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nacc -= 8

    table, nxt = {(i,): i for i in range(clear)}, eoi + 1
    emit(clear)
    cur = ()
    for p in pixels:
        if cur + (p,) in table:
            cur += (p,)
            continue
        emit(table[cur])
        if nxt < 4096:
            table[cur + (p,)] = nxt
            nxt += 1
            if nxt > (1 << width) and width < 12:
                width += 1
        elif not deferred:
            emit(clear)
            table, nxt, width = {(i,): i for i in range(clear)}, eoi + 1, mcs + 1
        cur = (p,)
    if cur:
        emit(table[cur])
    emit(eoi)
    if nacc:
        out.append(acc & 0xFF)
    return bytes(out)


def blocks(data):
    b = bytearray()
    for i in range(0, len(data), 255):
        b.append(len(data[i:i + 255]))
        b += data[i:i + 255]
    return bytes(b + b'\0')


def table(n):
    return b''.join(bytes(((i * 37) & 255, (i * 91) & 255, (i * 13) & 255)) for i in range(n))


def screen(w, h, bits=None, version=b'89a'):
    flags = 0 if bits is None else 0xF0 | (bits - 1)
    return b'GIF' + version + struct.pack('<HHBBB', w, h, flags, 0, 0) + (table(1 << bits) if bits else b'')


def gce(delay=5, transparent=None, disposal=0):
    packed = (disposal << 2) | (1 if transparent is not None else 0)
    return b'\x21\xF9\x04' + struct.pack('<BHB', packed, delay, transparent or 0) + b'\0'


def image(w, h, pixels, mcs=2, local=None, interlace=False, x=0, y=0):
    flags = (0x40 if interlace else 0) | ((0x80 | (local - 1)) if local else 0)
    if interlace:
        order = list(range(0, h, 8)) + list(range(4, h, 8)) + list(range(2, h, 4)) + list(range(1, h, 2))
        pixels = [p for r in order for p in pixels[r * w:(r + 1) * w]]
    head = b',' + struct.pack('<HHHHB', x, y, w, h, flags) + (table(1 << local) if local else b'')
    return head + bytes([mcs]) + blocks(lzw(pixels, mcs))


def ramp(n, m):
    return [i % m for i in range(n)]


SEEDS = {
    'basic': screen(4, 4, 2) + gce() + image(4, 4, ramp(16, 4)) + b';',
    'gif87a': screen(3, 2, 1, b'87a') + image(3, 2, [1, 0, 1, 0, 1, 1]) + b';',
    'local-table': screen(8, 8) + image(8, 8, ramp(64, 16), mcs=4, local=4) + b';',
    'interlaced': screen(5, 10, 4) + image(5, 10, ramp(50, 10), mcs=4, interlace=True) + b';',
    'transparent': screen(6, 6, 3) + gce(10, 0, 2) + image(6, 6, ramp(36, 8), mcs=3) + b';',
    'two-frames': screen(4, 4, 2) + gce(3) + image(4, 4, ramp(16, 4)) + gce(7, 1) +
                  image(2, 2, [1, 2, 3, 0], x=1, y=1) + b';',
    'comment-netscape': screen(2, 2, 1) + b'\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00' +
                        b'\x21\xFE' + blocks(b'hello') + image(2, 2, [0, 1, 1, 0]) + b';',
    'deferred-clear': screen(64, 64, 8) + b',' + struct.pack('<HHHHB', 0, 0, 64, 64, 0) + b'\x08' +
                      blocks(lzw([(i * 7 + i // 13) % 256 for i in range(4096)], 8, deferred=True)) + b';',
    'code-size-1': screen(4, 1, 1) + b',' + struct.pack('<HHHHB', 0, 0, 4, 1, 0) + b'\x01' +
                   blocks(lzw([1, 0, 1, 1], 1)) + b';',
    'outside-screen': screen(4, 4, 2) + image(8, 8, ramp(64, 4), x=65530, y=2) + b';',
    'truncated': (screen(4, 4, 2) + image(4, 4, ramp(16, 4)))[:-4],
    'junk': screen(4, 4, 2) + b'\x55' * 20 + image(4, 4, ramp(16, 3)) + b';',
    'zero-frame': screen(4, 4, 2) + b',' + struct.pack('<HHHHB', 0, 0, 0, 4, 0) + b'\x02\x02\x4c\x01\x00',
    'short-gce': screen(4, 1, 2) + b'\x21\xF9\x02\x01\x0a\x00' + image(4, 1, [3, 2, 1, 0]) + b';',
}

def write_seeds(folder, seeds, suffix):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name + suffix), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    write_seeds(sys.argv[1], SEEDS, '.gif')
