"""Standard MIDI file writer (format 1), Python standard library only.

Times are in ticks at PPQ ticks per quarter note. One Track per MIDI channel;
track 0 holds the tempo and metre. Notes become note-on / note-off pairs, sorted
so that at equal times offs come before ons (a repeated note is re-struck).
"""
import struct

PPQ = 480
DRUM_CHANNEL = 9  # General MIDI channel 10


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, channel, program=None, volume=100, pan=64, reverb=40, chorus=0, name=""):
        self.channel = channel
        self.name = name
        self.events = []  # (tick, order, bytes); order 0 = controls, 1 = note off, 2 = note on
        if name:
            enc = name.encode("ascii")
            self.events.append((0, -1, b"\xff\x03" + _varlen(len(enc)) + enc))
        self.control(0, 7, volume)
        self.control(0, 10, pan)
        self.control(0, 91, reverb)
        self.control(0, 93, chorus)
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))

    def control(self, tick, number, value):
        self.events.append((tick, 0, bytes([0xB0 | self.channel, number, max(0, min(127, value))])))

    def note(self, tick, pitch, length, velocity):
        if not 0 <= pitch <= 127 or length <= 0:
            raise ValueError(f"bad note {pitch} len {length}")
        vel = max(1, min(127, int(round(velocity))))
        self.events.append((tick, 2, bytes([0x90 | self.channel, pitch, vel])))
        self.events.append((tick + length, 1, bytes([0x80 | self.channel, pitch, 0])))

    def last_tick(self):
        return max((t for t, _, _ in self.events), default=0)

    def chunk(self, end_tick):
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _varlen(tick - now) + data
            now = tick
        body += _varlen(max(0, end_tick - now)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks, bpm, end_tick, numerator=4, denominator=4):
    """Writes the song; every track ends at end_tick, which keeps the renderer
    running past the last note so release and reverb tails are rendered too."""
    tempo = int(round(60_000_000 / bpm))
    dd = {1: 0, 2: 1, 4: 2, 8: 3}[denominator]
    meta = bytearray()
    meta += b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big")
    meta += b"\x00\xff\x58\x04" + bytes([numerator, dd, 24, 8])
    meta += _varlen(end_tick) + b"\xff\x2f\x00"
    conductor = b"MTrk" + struct.pack(">I", len(meta)) + bytes(meta)
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, PPQ))
        f.write(conductor)
        for t in tracks:
            f.write(t.chunk(end_tick))
