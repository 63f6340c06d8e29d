"""A small score language for the game's music, written out as MIDI by midi.py.

Melodies are text, one bar between '|' signs, each bar checked to be full:
    "E5/8 G5/8 r/8 B5/8 A5/4 G5/4 | ..."
  pitch C4 = 60 (flats 'b', sharps '#'), 'r' a rest; '/4' a quarter, '/8.' a
  dotted eighth, '/8t' a triplet eighth (a missing length repeats the last one);
  suffix "'" staccato, '_' held full length, '>' accent, '~' tie into the next note.
Chords are symbols per bar, a bar split evenly between its symbols:
    "Cmaj7 | Am7 | Dm7 G7 | C"
Accompaniment, bass and drum parts are one-bar step patterns (16 steps of a
sixteenth in 4/4); see Song.comp, Song.bass and Song.drums.
"""
import random
import re

import midi

PPQ = midi.PPQ
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "dim": (0, 3, 6),
    "dim7": (0, 3, 6, 9), "m7b5": (0, 3, 6, 10), "aug": (0, 4, 8), "sus4": (0, 5, 7),
    "7sus4": (0, 5, 7, 10), "add9": (0, 4, 7, 14), "9": (0, 4, 7, 10, 14),
    "maj9": (0, 4, 7, 11, 14), "m9": (0, 3, 7, 10, 14), "5": (0, 7),
}


def pitch(name):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"bad pitch {name!r}")
    pc = NOTE_NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


def duration(text):
    m = re.fullmatch(r"(1|2|4|8|16|32)(\.?)(t?)", text)
    if not m:
        raise ValueError(f"bad length {text!r}")
    ticks = 4 * PPQ // int(m.group(1))
    if m.group(2):
        ticks = ticks * 3 // 2
    if m.group(3):
        ticks = ticks * 2 // 3
    return ticks


class Chord:
    def __init__(self, symbol):
        m = re.fullmatch(r"([A-G][#b]?)([a-z0-9]*)(?:/([A-G][#b]?))?", symbol)
        if not m or m.group(2) not in QUALITIES:
            raise ValueError(f"bad chord {symbol!r}")
        self.symbol = symbol
        self.root = pitch(m.group(1) + "0") % 12
        self.intervals = QUALITIES[m.group(2)]
        self.bass = pitch(m.group(3) + "0") % 12 if m.group(3) else self.root

    def pcs(self):
        return [(self.root + i) % 12 for i in self.intervals]

    def tone(self, interval):
        """The chord's own version of a degree: 3 -> its third, 5 -> its fifth, 7 -> its seventh."""
        want = {3: (3, 4, 5), 5: (7, 6, 8), 7: (10, 11, 9)}[interval]
        for i in self.intervals:
            if i % 12 in want:
                return (self.root + i) % 12
        return (self.root + {3: 4, 5: 7, 7: 10}[interval]) % 12

    def voicing(self, center, drop_root=False, root_position=False):
        """Chord tones packed into the octave from center - 6, low to high; in root
        position the root comes first and the other tones stack above it."""
        low = center - 6
        if root_position:
            root = low + (self.root - low) % 12
            return sorted({root + i for i in self.intervals})
        pcs = self.pcs()
        if drop_root and len(pcs) > 3:
            pcs = pcs[1:]
        notes = []
        for pc in pcs:
            n = low + (pc - low) % 12
            if n not in notes:
                notes.append(n)
        return sorted(notes)



class Song:
    def __init__(self, name, bpm, seed=1):
        self.name = name
        self.bpm = bpm
        self.bar = 4 * PPQ
        self.step = PPQ // 4
        self.tracks = {}
        self.bars = 0  # length of the loop in bars, grown by sections
        self.rng = random.Random(seed)
        self._next_channel = 0

    # -- parts -------------------------------------------------------------------------------
    def part(self, name, program, volume=100, pan=64, reverb=40, chorus=0):
        ch = self._next_channel
        if ch == midi.DRUM_CHANNEL:
            ch += 1
        self._next_channel = ch + 1
        self.tracks[name] = midi.Track(ch, program, volume, pan, reverb, chorus, name)

    def drum_part(self, kit=0, volume=100, reverb=30):
        self.tracks["drums"] = midi.Track(midi.DRUM_CHANNEL, kit, volume, 64, reverb, 0, "drums")

    def _note(self, part, tick, note, length, vel):
        human = self.rng.randint(-5, 5)
        self.tracks[part].note(tick, note, max(1, length), vel + human)

    # -- sections ----------------------------------------------------------------------------
    def section(self, bars):
        """Reserves the next `bars` bars; returns the first bar's index."""
        start = self.bars
        self.bars += bars
        return start

    def chords(self, text):
        """Per-bar chord lists from chord text."""
        return [[Chord(s) for s in bar.split()] for bar in text.split("|")]

    def chord_index(self, bar_chords, step):
        """Which of a bar's chords sounds at a step of that bar."""
        share = (self.bar // self.step) // len(bar_chords)
        return min(step // share, len(bar_chords) - 1)

    def chord_at(self, bar_chords, step):
        return bar_chords[self.chord_index(bar_chords, step)]

    # -- melody ------------------------------------------------------------------------------
    def melody(self, part, bar0, text, vel=90, transpose=0, gate=0.9):
        """Writes a melody; returns its notes as (tick, pitch, length) for harmony."""
        notes = []
        tick = bar0 * self.bar
        last = PPQ
        tie = None
        for index, bar in enumerate(text.split("|")):
            bar_start = tick
            for tok in bar.split():
                m = re.fullmatch(r"([A-Gr][#b]?-?\d?)(?:/([0-9.t]+))?(['_>~]*)", tok)
                if not m:
                    raise ValueError(f"{self.name}: bad token {tok!r}")
                if m.group(2):
                    last = duration(m.group(2))
                length, marks = last, m.group(3)
                if m.group(1) != "r":
                    p = pitch(m.group(1)) + transpose
                    if tie and tie[1] == p:
                        tie[2] += length
                    else:
                        if tie:
                            notes.append(tuple(tie))
                        tie = [tick, p, length, vel + (18 if ">" in marks else 0), marks]
                    if "~" not in marks:
                        notes.append(tuple(tie))
                        tie = None
                tick += length
            if tick - bar_start != self.bar:
                raise ValueError(f"{self.name}/{part}: bar {index + 1} lasts "
                                 f"{(tick - bar_start) / PPQ} beats")
        out = []
        for t, p, length, v, marks in notes:
            g = 0.45 if "'" in marks else 1.0 if "_" in marks else gate
            self._note(part, t, p, int(length * g), v)
            out.append((t, p, length))
        return out

    def harmony(self, part, notes, bar0, chord_text, below=(3, 9), vel=75, gate=0.9):
        """A second voice under a melody: the highest chord tone 3 to 9 semitones
        below each note (a brass-section style close harmony)."""
        bars = self.chords(chord_text)
        for t, p, length in notes:
            b = t // self.bar - bar0
            chord = self.chord_at(bars[b], (t % self.bar) // self.step)
            for d in range(below[0], below[1] + 1):
                if (p - d) % 12 in chord.pcs():
                    self._note(part, t, p - d, int(length * gate), vel)
                    break

    # -- accompaniment -----------------------------------------------------------------------
    def _walk(self, pattern, bar0, chord_text, emit, then):
        """Calls emit(tick, length, symbol, chord, next_chord) per pattern onset; `then`
        is the chord after the last bar (default: the first bar's, as in a loop)."""
        bars = self.chords(chord_text)
        after = Chord(then) if then else bars[0][0]
        patterns = pattern if isinstance(pattern, list) else [pattern]
        for b, bar_chords in enumerate(bars):
            pat = patterns[b % len(patterns)].replace(" ", "")
            if len(pat) != self.bar // self.step:
                raise ValueError(f"{self.name}: pattern {pat!r} is not one bar")
            for s, sym in enumerate(pat):
                if sym in ".-":
                    continue
                n = s + 1
                while n < len(pat) and pat[n] == "-":
                    n += 1
                i = self.chord_index(bar_chords, s)
                chord = bar_chords[i]
                if i + 1 < len(bar_chords):
                    nxt = bar_chords[i + 1]
                else:
                    nxt = bars[b + 1][0] if b + 1 < len(bars) else after
                tick = (bar0 + b) * self.bar + s * self.step
                emit(tick, (n - s) * self.step, sym, chord, nxt)

    def comp(self, part, bar0, chord_text, pattern, center=64, vel=70, gate=0.9, drop_root=False,
             then=None):
        """Chord part. Pattern symbols: x chord (X accented, o soft), digits 0-9 one
        chord tone for arpeggios (0 = the root near center - 6, counting upwards
        through the chord's tones), '-' holds, '.' rests."""
        def emit(tick, length, sym, chord, _next):
            v = vel + {"X": 15, "o": -20}.get(sym, 0)
            if sym.isdigit():
                notes = chord.voicing(center, root_position=True)
                ladder = notes + [n + 12 for n in notes] + [n + 24 for n in notes]
                self._note(part, tick, ladder[int(sym)], int(length * gate), vel)
            else:
                for n in chord.voicing(center, drop_root):
                    self._note(part, tick, n, int(length * gate), v)
        self._walk(pattern, bar0, chord_text, emit, then)

    def bass(self, part, bar0, chord_text, pattern, low=36, vel=90, gate=0.85, then=None):
        """Bass part. Symbols: R root (the slash note when given), F fifth, T third,
        S seventh, O octave above the root, A a half step under the next chord's root,
        W a scale step towards it; lower case plays softer; '-' holds, '.' rests."""
        def emit(tick, length, sym, chord, nxt):
            root = low + (chord.bass - low) % 12
            up = sym.upper()
            if up == "R":
                n = root
            elif up == "O":
                n = root + 12
            elif up in "FTS":
                pc = chord.tone({"F": 5, "T": 3, "S": 7}[up])
                n = root + (pc - root) % 12
            elif up in "AW":
                target = low + (nxt.bass - low) % 12
                n = target - 1 if up == "A" else target + (2 if target - root < 0 else -2)
            else:
                raise ValueError(f"bad bass symbol {sym!r}")
            v = vel - 18 if sym.islower() else vel
            self._note(part, tick, n, int(length * gate), v)
        self._walk(pattern, bar0, chord_text, emit, then)

    def drums(self, bar0, bars, kit, fills=None):
        """kit: {note: pattern}; fills: {bar offset: {note: pattern}} replaces those bars.
        Symbols: X accent, x hit, o ghost, '.' nothing."""
        for b in range(bars):
            patterns = (fills or {}).get(b, kit)
            for note, pat in patterns.items():
                pat = pat.replace(" ", "")
                if len(pat) != self.bar // self.step:
                    raise ValueError(f"{self.name}: drum pattern {pat!r} is not one bar")
                for s, sym in enumerate(pat):
                    if sym == ".":
                        continue
                    v = {"X": 118, "x": 92, "o": 58}[sym]
                    tick = (bar0 + b) * self.bar + s * self.step
                    self._note("drums", tick, note, self.step, v)

    def pedal(self, part, bar0, chord_text):
        """Sustain pedal held through each chord and lifted at every change."""
        track = self.tracks[part]
        for b, bar_chords in enumerate(self.chords(chord_text)):
            share = self.bar // len(bar_chords)
            for i in range(len(bar_chords)):
                t = (bar0 + b) * self.bar + i * share
                track.control(max(0, t - 12), 64, 0)
                track.control(t + 12, 64, 127)
        track.control((bar0 + b + 1) * self.bar - 12, 64, 0)

    # -- output ------------------------------------------------------------------------------
    def loop_ticks(self):
        return self.bars * self.bar

    def loop_seconds(self):
        return self.loop_ticks() / PPQ * 60.0 / self.bpm

    def write(self, path, tail_seconds=5.0):
        """The loop once, then silence for the release tails (folded back onto the start)."""
        for t in self.tracks.values():
            if t.last_tick() > self.loop_ticks() + self.bar:
                raise ValueError(f"{self.name}: a note runs far past the loop")
        end = self.loop_ticks() + int(tail_seconds * self.bpm / 60.0 * PPQ)
        midi.write(path, list(self.tracks.values()), self.bpm, end)


# General MIDI drum notes.
KICK, SIDE, SNARE, CLAP, ESNARE = 36, 37, 38, 39, 40
LTOM, CHH, MTOM, PHH, HTOM, OHH = 41, 42, 45, 44, 48, 46
CRASH, RIDE, RBELL, TAMB, SPLASH, COWBELL, CRASH2 = 49, 51, 53, 54, 55, 56, 57
VIBRASLAP, HBONGO, LBONGO, MCONGA, OCONGA, LCONGA = 58, 60, 61, 62, 63, 64
CABASA, MARACAS, CLAVES, HWOOD, LWOOD, MTRI, OTRI = 69, 70, 75, 76, 77, 80, 81
