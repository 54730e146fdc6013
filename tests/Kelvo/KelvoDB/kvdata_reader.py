#!/usr/bin/env python3
"""Decodes a local data file on its own: RC4 over the whole file with the key's bytes, then one
zlib stream. Writes the plain bytes to standard output; exits 1 when the file does not decode."""
import sys
import zlib


def rc4(key: bytes, data: bytes) -> bytes:
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def main() -> int:
    if len(sys.argv) != 3:
        sys.stderr.write("usage: kvdata_reader.py FILE KEY\n")
        return 2
    with open(sys.argv[1], "rb") as f:
        enciphered = f.read()
    plain = rc4(sys.argv[2].encode("utf-8"), enciphered)
    if plain[:2] != b"\x78\xda":
        sys.stderr.write("not a level-9 zlib stream\n")
        return 1
    try:
        sys.stdout.buffer.write(zlib.decompress(plain))
    except zlib.error as e:
        sys.stderr.write("zlib: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
