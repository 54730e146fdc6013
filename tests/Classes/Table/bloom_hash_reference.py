#!/usr/bin/env python3
"""A second, independent implementation of the word filter's salted hash, written from its
description, which printed the expected table of test_word_filter.cpp (BloomHash).

    python3 tests/Classes/Table/bloom_hash_reference.py

Each row is (length, salt, hash) over the first `length` bytes of SOURCE.
"""
import struct

M = 0xFFFFFFFF
SOURCE = bytes((i * 73 + 0x9D) & 0xFF for i in range(17))
SALTS = [0xAAAAAAAA, 0x0000001F, 0xFFFFFFFF]


def mix(h, w, step):
    if step % 2 == 0:
        return (h ^ (~(((h << 11) & M) + (w ^ (h >> 5))) & M)) & M
    return (h ^ ((h << 7) & M) ^ ((w * (h >> 3)) & M)) & M


def hash_bytes(data, h):
    i, rest = 0, len(data)
    while rest >= 8:
        a, b = struct.unpack_from("<II", data, i)
        h = h ^ ((h << 7) & M) ^ ((a * (h >> 3)) & M) ^ (~(((h << 11) & M) + (b ^ (h >> 5))) & M)
        h &= M
        i += 8
        rest -= 8
    step = 0
    if rest >= 4:
        h = mix(h, struct.unpack_from("<I", data, i)[0], step)
        step += 1
        i += 4
        rest -= 4
    if rest >= 2:
        h = mix(h, struct.unpack_from("<H", data, i)[0], step)
        step += 1
        i += 2
        rest -= 2
    if rest == 1:
        h = (h + ((data[i] ^ ((h * 0xA5A5A5A5) & M)) + step)) & M
    return h


def main():
    print("// SOURCE = " + " ".join("%02X" % b for b in SOURCE))
    for length in range(len(SOURCE) + 1):
        for salt in SALTS:
            print("        {%d, 0x%08Xu, 0x%08Xu}," % (length, salt, hash_bytes(SOURCE[:length], salt)))


if __name__ == "__main__":
    main()
