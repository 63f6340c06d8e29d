"""Sample arithmetic for the audio build: 16-bit WAV in and out, loop folding,
loudness and the checks every finished file must pass. Samples are floats in
[-1, 1], one list per channel."""
import array
import math
import wave

RATE = 44100


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: not 16-bit")
        channels, rate = w.getnchannels(), w.getframerate()
        raw = array.array("h", w.readframes(w.getnframes()))
    return rate, [[s / 32768.0 for s in raw[c::channels]] for c in range(channels)]


def write_wav(path, chans, rate=RATE):
    n = len(chans[0])
    out = array.array("h", bytes(2 * n * len(chans)))
    for c, x in enumerate(chans):
        out[c::len(chans)] = array.array(
            "h", (max(-32768, min(32767, int(round(s * 32768.0)))) for s in x))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(chans))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(out.tobytes())


def fold(x, period):
    """One period of the sound the rendering makes when repeated end to end: the
    part after `period` (release and reverb tails) is added back onto the start."""
    out = list(x[:period]) + [0.0] * max(0, period - len(x))
    for start in range(period, len(x), period):
        for i, s in enumerate(x[start:start + period]):
            out[i] += s
    return out


def scale(chans, gain):
    return [[s * gain for s in x] for x in chans]


def peak(chans):
    return max(max(abs(s) for s in x) for x in chans)


def rms(chans):
    total = sum(sum(s * s for s in x) for x in chans)
    return math.sqrt(total / sum(len(x) for x in chans))


def db(v):
    return 20 * math.log10(v) if v > 0 else -math.inf


def _biquad(x, b0, b1, b2, a1, a2):
    y = []
    x1 = x2 = y1 = y2 = 0.0
    for s in x:
        o = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, s, y1, o
        y.append(o)
    return y


def k_weight(x, rate=RATE):
    """The usual broadcast-loudness ear curve: a +4 dB shelf above ~1.7 kHz and a
    high-pass at ~38 Hz, so a low buzz and a high ping are compared fairly."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    y = _biquad(x, (vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    return _biquad(y, 1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)


def loudness(chans, rate=RATE, window=None):
    """K-weighted level in dB below full scale: over the whole sound, or over its
    loudest window of `window` seconds (what a short effect is judged by)."""
    weighted = [k_weight(x, rate) for x in chans]
    power = [sum(w[i] ** 2 for w in weighted) / len(weighted) for i in range(len(weighted[0]))]
    if window is None:
        return db(math.sqrt(sum(power) / len(power)))
    n = max(1, min(len(power), int(window * rate)))
    acc = sum(power[:n])
    best = acc
    for i in range(n, len(power)):
        acc += power[i] - power[i - n]
        best = max(best, acc)
    return db(math.sqrt(max(best, 0.0) / n))


def rms_per_second(chans, rate=RATE):
    n = len(chans[0])
    out = []
    for start in range(0, n - rate // 2, rate):
        seg = [x[start:start + rate] for x in chans]
        out.append(db(rms(seg)))
    return out


def step_percentile(chans, p):
    steps = sorted(abs(x[i] - x[i - 1]) for x in chans for i in range(1, len(x)))
    return steps[min(len(steps) - 1, int(p * len(steps)))]


class CheckError(Exception):
    pass


def check_sound(name, chans, loop):
    """Fails when a finished sound is silent, clips, or (for a loop) starts or ends
    loud, jumps where its end meets its start, or goes quiet for a whole second.
    Returns a summary."""
    pk = peak(chans)
    level = rms(chans)
    if level < 10 ** (-50 / 20):
        raise CheckError(f"{name}: silent (RMS {db(level):.1f} dBFS)")
    if pk >= 0.999:
        raise CheckError(f"{name}: clips (peak {pk:.4f})")
    info = {"peak": pk, "rms": level, "frames": len(chans[0])}
    if loop:
        per_second = rms_per_second(chans)
        quiet = [i for i, v in enumerate(per_second) if v < -40]
        if quiet:
            raise CheckError(f"{name}: silent seconds inside the loop at {quiet}")
        first, last = (max(abs(x[i]) for x in chans) for i in (0, -1))
        if max(first, last) > 0.1:
            raise CheckError(f"{name}: the loop starts or ends loud ({first:.3f}, {last:.3f}); "
                             "let the last bar breathe before the loop point")
        join = max(abs(x[0] - x[-1]) for x in chans)
        ordinary = step_percentile(chans, 0.999)
        if join > ordinary:
            raise CheckError(f"{name}: the loop join jumps by {join:.4f} "
                             f"(99.9% of the steps inside are under {ordinary:.4f})")
        info.update(join=join, ordinary=ordinary, first=first, last=last,
                    quietest=min(per_second))
    return info
