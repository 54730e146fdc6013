#!/usr/bin/env python3
"""A second, independent implementation of the resource package format, used to check the
library against it in both directions.

    npk_fixture.py make OUTDIR --key K0,K1,K2,K3
        writes one package per layout (versions 21 to 27, both signatures) and a manifest
        OUTDIR/manifest.tsv with one line per entity:
        package file <TAB> entity name <TAB> modification time <TAB> content file
    npk_fixture.py read PACKAGE OUTDIR --key K0,K1,K2,K3
        reads every entity of PACKAGE into OUTDIR and writes OUTDIR/manifest.tsv the same way,
        plus OUTDIR/header.tsv with signature, version, count, table offset, data offset

Written from the format description only. Key words are unsigned 32-bit numbers.
"""
import os
import struct
import sys
import zlib

DELTA = 0x9E3779B9
MASK = 0xFFFFFFFF
TEA_PAD = b"XbY!VtQ\x00"
XXTEA_PAD = b"JlZxUjP\x00"
FILETIME_EPOCH = 116444736000000000

F_XXTEA = 0x10
F_TEA = 0x100
F_ZLIB = 0x1000
F_TEA_AFTER = 0x100000


# --- block ciphers -------------------------------------------------------------------------

def tea_block(data, key, decode):
    y, z = struct.unpack("<II", data)
    k0, k1, k2, k3 = key
    if not decode:
        s = 0
        for _ in range(32):
            s = (s + DELTA) & MASK
            y = (y + ((((z << 4) & MASK) + k0) ^ (z + s) ^ ((z >> 5) + k1))) & MASK
            z = (z + ((((y << 4) & MASK) + k2) ^ (y + s) ^ ((y >> 5) + k3))) & MASK
    else:
        s = (DELTA * 32) & MASK
        for _ in range(32):
            z = (z - ((((y << 4) & MASK) + k2) ^ (y + s) ^ ((y >> 5) + k3))) & MASK
            y = (y - ((((z << 4) & MASK) + k0) ^ (z + s) ^ ((z >> 5) + k1))) & MASK
            s = (s - DELTA) & MASK
    return struct.pack("<II", y, z)


def xxtea_block(data, key, decode):
    v = list(struct.unpack("<II", data))
    n = 2
    rounds = 6 + 52 // n

    def mx(s, y, z, p, e):
        left = (((z >> 5) ^ ((y << 2) & MASK)) + ((y >> 3) ^ ((z << 4) & MASK))) & MASK
        right = ((s ^ y) + (key[(p & 3) ^ e] ^ z)) & MASK
        return left ^ right

    if not decode:
        s = 0
        z = v[n - 1]
        for _ in range(rounds):
            s = (s + DELTA) & MASK
            e = (s >> 2) & 3
            for p in range(n - 1):
                y = v[p + 1]
                v[p] = (v[p] + mx(s, y, z, p, e)) & MASK
                z = v[p]
            p = n - 1
            y = v[0]
            v[p] = (v[p] + mx(s, y, z, p, e)) & MASK
            z = v[p]
    else:
        s = (rounds * DELTA) & MASK
        y = v[0]
        for _ in range(rounds):
            e = (s >> 2) & 3
            for p in range(n - 1, 0, -1):
                z = v[p - 1]
                v[p] = (v[p] - mx(s, y, z, p, e)) & MASK
                y = v[p]
            p = 0
            z = v[n - 1]
            v[0] = (v[0] - mx(s, y, z, p, e)) & MASK
            y = v[0]
            s = (s - DELTA) & MASK
    return struct.pack("<II", *v)


def signed32(x):
    return x - (1 << 32) if x & 0x80000000 else x


def c_mod(a, b):
    """Remainder of truncating division, as C computes it."""
    r = abs(a) % b
    return -r if a < 0 else r


def cipher(data, key, xxtea, decode, remains):
    block = xxtea_block if xxtea else tea_block
    pad = XXTEA_PAD if xxtea else TEA_PAD
    out = bytearray(data)
    whole = len(out) // 8 * 8
    for i in range(0, whole, 8):
        out[i:i + 8] = block(bytes(out[i:i + 8]), key, decode)
    if remains:
        r = len(out) - whole
        for i in range(r):
            p = r - 1 - i
            kp = signed32(key[p % 4])
            out[whole + i] ^= pad[p] ^ (c_mod(kp, 255) & 0xFF)
    return bytes(out)


# --- writing -------------------------------------------------------------------------------

def encode_entity(content, flags, key, remains):
    data = content
    if flags & F_TEA and not flags & F_TEA_AFTER:
        data = cipher(data, key, False, False, False)
    if flags & F_ZLIB and len(content) >= 256:
        data = zlib.compress(data)
    if flags & F_TEA and flags & F_TEA_AFTER:
        data = cipher(data, key, False, False, remains)
    if flags & F_XXTEA:
        data = cipher(data, key, True, False, remains)
    return data


def record(version, offset, stored, size, flags, mtime, name):
    if version == 21:
        ticks = mtime * 10000000 + FILETIME_EPOCH + 4321  # sub-second ticks are dropped on load
        tail = struct.pack("<II", ticks & MASK, ticks >> 32)
    else:
        tail = struct.pack("<II", mtime, 0)
    return struct.pack("<IIII", offset, stored, size, flags) + tail + struct.pack("<HH", len(name), 0)


def build_package(version, signature, entities, key):
    """entities: list of (name, content, flags, mtime). Returns the file's bytes."""
    header_size = 20 if version <= 22 else 24
    remains = version >= 25
    stored = [encode_entity(c, f, key, remains) for (_, c, f, _) in entities]
    names = [n.encode("utf-8") for (n, _, _, _) in entities]

    def header(table_offset, data_offset):
        h = signature + struct.pack("<iIIi", version, len(entities), table_offset, data_offset)
        if version >= 23:
            h += struct.pack("<I", 1700000000 + version)
        return h

    if version >= 27:
        table_len = sum(28 + len(n) for n in names)
        data_offset = 24 + table_len
        table = b""
        pos = data_offset
        for (name, content, flags, mtime), s, n in zip(entities, stored, names):
            table += record(version, pos, len(s), len(content), flags, mtime, n) + n
            pos += len(s)
        return header(24, data_offset) + cipher(table, key, True, False, True) + b"".join(stored)

    # Versions 21 to 26 keep the data before the table.
    data = b""
    offsets = []
    for s in stored:
        offsets.append(header_size + len(data))
        data += s
    table_offset = header_size + len(data)
    if version <= 23:
        table = b""
        for (name, content, flags, mtime), s, n, off in zip(entities, stored, names, offsets):
            rec = record(version, off, len(s), len(content), flags, mtime, n)
            table += cipher(rec, key, False, False, False) + cipher(n, key, False, False, False)
    else:
        plain = b""
        for (name, content, flags, mtime), s, n, off in zip(entities, stored, names, offsets):
            plain += record(version, off, len(s), len(content), flags, mtime, n) + n
        table = cipher(plain, key, version >= 26, False, version >= 25)
    return header(table_offset, table_offset + len(table)) + data + table


def sample_entities(version):
    """Every flag combination at sizes around the block and compression limits."""
    flag_sets = [0, F_XXTEA, F_TEA, F_TEA | F_TEA_AFTER, F_ZLIB, F_ZLIB | F_XXTEA, F_ZLIB | F_TEA,
                 F_ZLIB | F_TEA | F_TEA_AFTER]
    sizes = [0, 5, 13, 200, 300, 4099]
    out = []
    i = 0
    for flags in flag_sets:
        for size in sizes:
            if size >= 256:
                unit = ("v%d entity %d pearl board " % (version, i)).encode()
                content = (unit * (size // len(unit) + 1))[:size]
            else:
                content = bytes((i * 31 + j * 7 + version) & 0xFF for j in range(size))
            name = "dir%d/Sub/Entity_%02d.%s" % (i % 3, i, ["png", "plist", "txt"][i % 3])
            out.append((name, content, flags, 1600000000 + i * 3600 + version))
            i += 1
    return out


def make(outdir, key):
    os.makedirs(outdir, exist_ok=True)
    lines = []
    layouts = [(v, b"BRPK") for v in range(21, 28)] + [(23, b"DUVE"), (27, b"DUVE")]
    for version, signature in layouts:
        entities = sample_entities(version)
        pkg = "v%d_%s.dat" % (version, signature.decode())
        with open(os.path.join(outdir, pkg), "wb") as f:
            f.write(build_package(version, signature, entities, key))
        for idx, (name, content, flags, mtime) in enumerate(entities):
            cfile = "%s.%d.bin" % (pkg, idx)
            with open(os.path.join(outdir, cfile), "wb") as f:
                f.write(content)
            lines.append("%s\t%s\t%d\t%s" % (pkg, name, mtime, cfile))
    with open(os.path.join(outdir, "manifest.tsv"), "w") as f:
        f.write("\n".join(lines) + "\n")


# --- reading -------------------------------------------------------------------------------

def read(path, outdir, key):
    with open(path, "rb") as f:
        blob = f.read()
    sig = blob[0:4]
    if sig not in (b"BRPK", b"DUVE"):
        raise SystemExit("bad signature")
    version, count, table_offset, data_offset = struct.unpack_from("<iIIi", blob, 4)
    if version < 27:
        raise SystemExit("this reader takes what the library writes: version 27 and later")
    table = cipher(blob[24:data_offset], key, True, True, True)
    os.makedirs(outdir, exist_ok=True)
    lines = []
    at = 0
    for idx in range(count):
        offset, stored, size, flags, mtime, _reserved, name_len, _pad = struct.unpack_from("<IIIIIIHH", table, at)
        at += 28
        name = table[at:at + name_len].decode("utf-8")
        at += name_len
        data = blob[offset:offset + stored]
        if flags & F_XXTEA:
            data = cipher(data, key, True, True, True)
        if flags & F_TEA and flags & F_TEA_AFTER:
            data = cipher(data, key, False, True, True)
        if flags & F_ZLIB and size >= 256:
            data = zlib.decompress(data)
        if flags & F_TEA and not flags & F_TEA_AFTER:
            data = cipher(data, key, False, True, False)
        if len(data) != size:
            raise SystemExit("entity %s: %d bytes, expected %d" % (name, len(data), size))
        cfile = "entity.%d.bin" % idx
        with open(os.path.join(outdir, cfile), "wb") as f:
            f.write(data)
        lines.append("%s\t%s\t%d\t%s" % (os.path.basename(path), name, mtime, cfile))
    with open(os.path.join(outdir, "manifest.tsv"), "w") as f:
        f.write("\n".join(lines) + ("\n" if lines else ""))
    with open(os.path.join(outdir, "header.tsv"), "w") as f:
        f.write("%s\t%d\t%d\t%d\t%d\n" % (sig.decode(), version, count, table_offset, data_offset))


def parse_key(text):
    words = [int(w, 0) & MASK for w in text.split(",")]
    if len(words) != 4:
        raise SystemExit("--key takes four words")
    return words


def main(argv):
    if len(argv) >= 4 and argv[0] == "make" and argv[2] == "--key":
        make(argv[1], parse_key(argv[3]))
    elif len(argv) >= 5 and argv[0] == "read" and argv[3] == "--key":
        read(argv[1], argv[2], parse_key(argv[4]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
