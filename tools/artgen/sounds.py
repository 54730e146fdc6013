"""The placeholder sounds of the client, with the standard library only.

Nineteen short effects, one per keyword of the "audio" table (<keyword>.wav), the effects the
sample definition tables name, and two short
music loops (bgm_town.wav, bgm_battle.wav), all 16-bit mono WAV written at the top of the
resource folder, where both resource modes find them. The same call always gives the same bytes.
"""
import math
import os
import struct
import wave

RATE = 22050

# keyword: (start Hz, end Hz, milliseconds, waveform, noise share)
EFFECTS = {
    "sfxBomb": (180, 40, 420, "square", 0.7),
    "sfxBonusTime": (660, 1320, 300, "sine", 0.0),
    "sfxBtnCommon01": (1400, 900, 60, "sine", 0.0),
    "sfxBtnCommon02": (1000, 1300, 80, "sine", 0.0),
    "sfxBtnInstance": (700, 1050, 120, "triangle", 0.0),
    "sfxCombo4": (523, 659, 160, "triangle", 0.0),
    "sfxCombo7": (587, 784, 170, "triangle", 0.0),
    "sfxCombo10": (659, 880, 180, "triangle", 0.0),
    "sfxCombo13": (784, 1047, 200, "triangle", 0.0),
    "sfxGoodsDrop": (1200, 600, 140, "sine", 0.1),
    "sfxMonsterAttack": (240, 120, 220, "square", 0.3),
    "sfxMonsterBoom": (120, 30, 380, "square", 0.6),
    "sfxMonsterComing": (90, 140, 600, "square", 0.2),
    "sfxPearlChange": (880, 1760, 110, "sine", 0.0),
    "sfxPearlDrop": (500, 300, 90, "sine", 0.05),
    "sfxPearlEliminate": (900, 1800, 150, "triangle", 0.15),
    "sfxPearlHeal": (440, 880, 350, "sine", 0.0),
    "sfxPearSwap": (650, 750, 70, "triangle", 0.0),
    "sfxRelive": (330, 990, 500, "sine", 0.0),
}

# The sounds the sample definition tables name (missiles, skills, monsters, the guide), written
# beside the keyword effects under their own names.
TABLE_EFFECTS = {
    "bullet_fly": (520, 260, 180, "triangle", 0.2),
    "bullet_hit": (160, 50, 260, "square", 0.5),
    "guide_pop": (900, 1200, 90, "sine", 0.0),
    "monster_hit": (200, 90, 200, "square", 0.4),
    "skill_1": (440, 1100, 320, "sine", 0.05),
    "skill_2": (300, 900, 320, "triangle", 0.05),
    "warden_hit": (140, 60, 240, "square", 0.45),
}

# name: (notes in Hz, 0 a rest; seconds per note; waveform)
MUSIC = {
    "bgm_town": ([392, 440, 494, 587, 494, 440, 392, 0, 330, 392, 440, 392], 0.25, "triangle"),
    "bgm_battle": ([220, 0, 220, 262, 220, 0, 196, 220, 247, 262, 247, 220, 196, 0, 165, 196], 0.15, "square"),
}


class Noise:
    """A fixed linear congruential sequence, so every run writes the same bytes."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def wave_value(kind, phase):
    t = phase % 1.0
    if kind == "square":
        return 0.6 if t < 0.5 else -0.6
    if kind == "triangle":
        return 4 * t - 1 if t < 0.5 else 3 - 4 * t
    return math.sin(2 * math.pi * t)


def effect_samples(start, end, millis, kind, noise_share, seed):
    count = RATE * millis // 1000
    noise = Noise(seed)
    phase = 0.0
    out = []
    for i in range(count):
        t = i / count
        phase += (start + (end - start) * t) / RATE
        attack = min(1.0, i / (RATE * 0.004))
        envelope = attack * (1 - t) ** 1.5
        value = (1 - noise_share) * wave_value(kind, phase) + noise_share * noise.next()
        out.append(value * envelope)
    return out


def music_samples(notes, seconds, kind):
    per_note = int(RATE * seconds)
    out = []
    phase = 0.0
    for hz in notes:
        for i in range(per_note):
            # A short fade at both ends of each note keeps the loop free of clicks.
            edge = min(1.0, i / (RATE * 0.01), (per_note - i) / (RATE * 0.01))
            if hz:
                phase += hz / RATE
                out.append(0.5 * edge * wave_value(kind, phase))
            else:
                out.append(0.0)
    return out


def write_pcm(path, data, rate=RATE):
    """A 16-bit mono WAV file of little-endian sample bytes."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


def write_wav(path, samples):
    """Samples in [-1, 1], scaled to a comfortable level."""
    write_pcm(path, b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 14000)))) for s in samples))


def write_sounds(out):
    """Writes every effect and music track into out; returns (effects, tracks)."""
    for seed, (keyword, spec) in enumerate(sorted(EFFECTS.items()), start=1):
        write_wav(os.path.join(out, keyword + ".wav"), effect_samples(*spec, seed=seed))
    for seed, (name, spec) in enumerate(sorted(TABLE_EFFECTS.items()), start=len(EFFECTS) + 1):
        write_wav(os.path.join(out, name + ".wav"), effect_samples(*spec, seed=seed))
    for name, (notes, seconds, kind) in sorted(MUSIC.items()):
        write_wav(os.path.join(out, name + ".wav"), music_samples(notes, seconds, kind))
    return len(EFFECTS) + len(TABLE_EFFECTS), len(MUSIC)
