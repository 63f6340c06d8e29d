"""Self-tests of the audio build's own tools (run by scripts/audio first):
    python3 -m unittest discover -s art/audio -p 'test_*.py'"""
import math
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import midi  # noqa: E402
import pcm  # noqa: E402
import score  # noqa: E402


def ring(n, start, length, freq=0.01, life=300.0):
    """A decaying note starting at `start` inside n samples."""
    x = [0.0] * n
    for i in range(start, min(n, start + length)):
        t = i - start
        x[i] = math.sin(2 * math.pi * freq * t) * math.exp(-t / life)
    return x


class FoldTest(unittest.TestCase):
    def test_folded_loop_repeats_like_the_music_played_on(self):
        period, tail = 1000, 3500
        notes = [(0, 600), (400, 3000), (900, 3400)]  # the last two ring past the loop point
        once = [sum(v) for v in zip(*(ring(period + tail, s, n) for s, n in notes))]
        loop = pcm.fold(once, period)
        # The same notes played eight times over, straight through.
        total = 8 * period
        played = [0.0] * total
        for k in range(8):
            for s, n in notes:
                for i, v in enumerate(ring(total, k * period + s, n)):
                    played[i] += v
        # Once the first passes' tails are all sounding, the looped file must equal
        # the continuous playing.
        for i in range(4 * period, 6 * period):
            self.assertAlmostEqual(loop[i % period], played[i], places=9, msg=f"sample {i}")


class CheckTest(unittest.TestCase):
    def test_the_finished_file_checks_catch_each_fault(self):
        rate = pcm.RATE
        good = [0.5 * math.sin(2 * math.pi * 441 * i / rate) for i in range(2 * rate)]  # whole periods
        # Ends mid-wave, so its last sample is far from its first.
        jump = [0.08 * math.sin(2 * math.pi * 441.25 * i / rate + 1.0) for i in range(2 * rate)]
        loud_ends = [0.5 * math.cos(2 * math.pi * 441 * i / rate) for i in range(2 * rate)]
        gap = good[:rate // 2] + [0.0] * (rate + rate // 2)
        cases = [
            ("silent", [[0.0] * rate], False, "silent"),
            ("clipped", [[min(1.0, 2 * s) for s in good]], False, "clips"),
            ("jumping join", [jump], True, "join jumps"),
            ("loud ends", [loud_ends], True, "starts or ends loud"),
            ("quiet inside", [gap], True, "silent seconds"),
        ]
        for name, chans, loop, message in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(pcm.CheckError, message):
                    pcm.check_sound(name, chans, loop)
        info = pcm.check_sound("clean loop", [good, good], loop=True)
        self.assertLess(info["join"], info["ordinary"])


class ScoreTest(unittest.TestCase):
    def test_a_bar_that_does_not_add_up_is_refused(self):
        s = score.Song("t", bpm=120)
        s.part("lead", 0)
        with self.assertRaisesRegex(ValueError, "bar 2 lasts 3.5 beats"):
            s.melody("lead", 0, "C5/4 D5 E5 F5 | G5/2 A5/4 B5/8")

    def test_ties_and_chord_symbols(self):
        s = score.Song("t", bpm=120)
        s.part("lead", 0)
        notes = s.melody("lead", 0, "C5/2~ C5/4 D5/4")
        self.assertEqual([(0, 72, 3 * score.PPQ), (3 * score.PPQ, 74, score.PPQ)], notes)
        g = score.Chord("G7/B")
        self.assertEqual(([7, 11, 2, 5], 11), (g.pcs(), g.bass))
        self.assertEqual([55, 59, 62, 65], g.voicing(60, root_position=True))


class MidiTest(unittest.TestCase):
    def test_a_repeated_note_is_released_before_it_is_struck_again(self):
        t = midi.Track(0, program=0)
        t.note(0, 60, 480, 100)
        t.note(480, 60, 480, 100)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "t.mid")
            midi.write(path, [t], bpm=120, end_tick=960)
            with open(path, "rb") as f:
                data = f.read()
        self.assertEqual(b"MThd", data[:4])
        self.assertEqual((1, 2, midi.PPQ), struct.unpack(">HHH", data[8:14]))
        body = data[data.rindex(b"MTrk") + 8:]
        off, on = body.index(b"\x80\x3c\x00"), body.rindex(b"\x90\x3c")
        self.assertLess(off, on)  # at tick 480: the first note ends, then the second starts


if __name__ == "__main__":
    unittest.main()
