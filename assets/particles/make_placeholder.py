#!/usr/bin/env python3
"""Writes placeholder particle descriptions (property lists) for the game.

Usage: make_placeholder.py NAME.plist [burst|stream] [R G B]

A burst emits for 0.3 s and finishes; a stream emits for ever. The texture is
a soft white dot embedded in the file (gzip + base64), so nothing else is
needed. The real art replaces these files name by name.
"""
import base64
import gzip
import math
import struct
import sys
import zlib


def soft_dot_png(side=16):
    rows = []
    c = (side - 1) / 2
    for y in range(side):
        row = bytearray([0])
        for x in range(side):
            d = math.hypot(x - c, y - c) / (side / 2)
            a = max(0.0, 1.0 - d) ** 1.5
            row += bytes([255, 255, 255, int(round(a * 255))])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))


def description(kind, rgb):
    burst = kind == 'burst'
    r, g, b = rgb
    return {
        'maxParticles': 60 if burst else 40,
        'duration': 0.3 if burst else -1.0,
        'emissionRate': 200.0 if burst else 20.0,
        'particleLifespan': 0.8 if burst else 2.0,
        'particleLifespanVariance': 0.3,
        'angle': 90.0, 'angleVariance': 180.0 if burst else 20.0,
        'speed': 220.0 if burst else 40.0, 'speedVariance': 80.0 if burst else 10.0,
        'gravityx': 0.0, 'gravityy': -200.0 if burst else 0.0,
        'radialAcceleration': 0.0, 'radialAccelVariance': 0.0,
        'tangentialAcceleration': 0.0, 'tangentialAccelVariance': 0.0,
        'emitterType': 0,
        'startParticleSize': 24.0, 'startParticleSizeVariance': 8.0,
        'finishParticleSize': 6.0, 'finishParticleSizeVariance': 2.0,
        'startColorRed': r, 'startColorGreen': g, 'startColorBlue': b, 'startColorAlpha': 1.0,
        'startColorVarianceRed': 0.1, 'startColorVarianceGreen': 0.1, 'startColorVarianceBlue': 0.1,
        'startColorVarianceAlpha': 0.0,
        'finishColorRed': r, 'finishColorGreen': g, 'finishColorBlue': b, 'finishColorAlpha': 0.0,
        'finishColorVarianceRed': 0.0, 'finishColorVarianceGreen': 0.0, 'finishColorVarianceBlue': 0.0,
        'finishColorVarianceAlpha': 0.0,
        'rotationStart': 0.0, 'rotationStartVariance': 90.0, 'rotationEnd': 0.0, 'rotationEndVariance': 90.0,
        'sourcePositionx': 0.0, 'sourcePositiony': 0.0,
        'sourcePositionVariancex': 10.0, 'sourcePositionVariancey': 10.0,
        'blendFuncSource': 770, 'blendFuncDestination': 1,
        'textureFileName': 'placeholder_particle_dot.png',
        'textureImageData': base64.b64encode(gzip.compress(soft_dot_png(), mtime=0)).decode(),
    }


def plist(entries):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for key, value in entries.items():
        out.append('\t<key>%s</key>' % key)
        if isinstance(value, str):
            out.append('\t<string>%s</string>' % value)
        elif isinstance(value, int):
            out.append('\t<integer>%d</integer>' % value)
        else:
            out.append('\t<real>%r</real>' % float(value))
    out += ['</dict>', '</plist>', '']
    return '\n'.join(out)


def main(argv):
    if len(argv) < 2 or not argv[1].endswith('.plist'):
        print(__doc__)
        return 2
    kind = argv[2] if len(argv) > 2 else 'burst'
    rgb = tuple(float(v) for v in argv[3:6]) if len(argv) >= 6 else (1.0, 0.9, 0.4)
    with open(argv[1], 'w') as f:
        f.write(plist(description(kind, rgb)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
