"""The game's sound effects, synthesised sample by sample (mono, 44.1 kHz floats).
Levels here are only relative inside one effect: build.py sets the final level.
Every effect starts and ends at silence (short fades) so it never clicks."""
import math
import random

RATE = 44100
TAU = 2 * math.pi


def frames(seconds):
    return int(round(seconds * RATE))


def tone(freq, seconds, partials=((1, 1.0),), vibrato=(0.0, 0.0)):
    """An oscillator whose frequency may follow a curve: freq is Hz or a function
    of time in seconds. partials: (multiple, amplitude); vibrato: (Hz, depth ratio)."""
    n = frames(seconds)
    out = [0.0] * n
    phase = 0.0
    vib_rate, vib_depth = vibrato
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if vib_depth:
            f *= 1 + vib_depth * math.sin(TAU * vib_rate * t)
        phase += f / RATE
        s = 0.0
        for mult, amp in partials:
            if mult * f < RATE / 2 - 1000:  # nothing above the hearing range aliases back
                s += amp * math.sin(TAU * mult * phase)
        out[i] = s
    return out


def square_partials(count, brightness=1.0):
    """Odd harmonics of a square wave, rolled off by `brightness` (< 1 is softer)."""
    return tuple((k, brightness ** (k // 2) / k) for k in range(1, 2 * count, 2))


def saw_partials(count, brightness=1.0):
    return tuple((k, brightness ** (k - 1) / k) for k in range(1, count + 1))


def envelope(n, attack, decay, sustain=0.0, release=None):
    """Attack (s) rising linearly, then an exponential fall towards `sustain` with a
    time scale of `decay` (s); the last `release` seconds fade to zero."""
    a = max(1, frames(attack))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / RATE
            out.append(sustain + (1 - sustain) * math.exp(-t / max(decay, 1e-4)))
    r = frames(release) if release else frames(0.004)
    for k in range(min(r, n)):
        out[n - 1 - k] *= k / r
    return out


def shaped(x, env):
    return [a * b for a, b in zip(x, env)]


def mix(*layers):
    """Sums (offset seconds, samples, gain) layers into one sound."""
    n = max(frames(off) + len(x) for off, x, _ in layers)
    out = [0.0] * n
    for off, x, g in layers:
        o = frames(off)
        for i, s in enumerate(x):
            out[o + i] += g * s
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(frames(seconds))]


def bandpass(x, centre, q=2.0):
    """State-variable band-pass; centre is Hz or a function of time (s)."""
    low = band = 0.0
    out = []
    for i, s in enumerate(x):
        fc = centre(i / RATE) if callable(centre) else centre
        f = 2 * math.sin(math.pi * min(fc, RATE / 6) / RATE)
        high = s - low - band / q
        band += f * high
        low += f * band
        out.append(band)
    return out


def lowpass(x, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    for s in x:
        y += a * (s - y)
        out.append(y)
    return out


def edges(x, fade_in=0.002, fade_out=0.006):
    """Guarantees a click-free start and end."""
    x = list(x)
    a, r = frames(fade_in), frames(fade_out)
    for i in range(min(a, len(x))):
        x[i] *= i / a
    for k in range(min(r, len(x))):
        x[len(x) - 1 - k] *= k / r
    return x


def glide(f0, f1, seconds, shape=1.0):
    """Exponential pitch sweep from f0 to f1 Hz; shape > 1 holds back then rushes."""
    return lambda t: f0 * (f1 / f0) ** min(1.0, (t / seconds) ** shape)


def bell(freq, seconds, decay, brightness=1.0):
    """A struck metal bar: a fundamental with a few inharmonic partials that die
    away faster than it does."""
    n = frames(seconds)
    parts = [(1.0, 1.0, 1.0), (2.0, 0.35 * brightness, 0.6), (3.01, 0.12 * brightness, 0.4),
             (4.16, 0.08 * brightness, 0.25), (5.43, 0.04 * brightness, 0.15)]
    out = [0.0] * n
    for mult, amp, life in parts:
        if mult * freq >= RATE / 2 - 1000:
            continue
        env = envelope(n, 0.002, decay * life, release=0.05)
        osc = tone(freq * mult, seconds)
        for i in range(n):
            out[i] += amp * osc[i] * env[i]
    return out


# -- the effects ------------------------------------------------------------------------------

def p():
    """Tap: a short round blip with a tiny downward flick (also the count-down beep)."""
    d = 0.09
    x = tone(glide(1500, 1150, 0.03), d, partials=((1, 1.0), (2, 0.18), (3, 0.05)))
    return edges(shaped(x, envelope(len(x), 0.002, 0.035, release=0.02)), fade_out=0.01)


def cancel():
    """Back / close: two soft falling notes, lower and duller than the tap."""
    one = tone(880, 0.08, partials=square_partials(4, 0.45))
    two = tone(587, 0.13, partials=square_partials(4, 0.45))
    return edges(mix((0, shaped(one, envelope(len(one), 0.003, 0.05, release=0.02)), 1.0),
                     (0.085, shaped(two, envelope(len(two), 0.003, 0.08, release=0.04)), 1.0)))


def shu():
    """Swish: a breath of noise whose colour sweeps upwards, rising then falling away."""
    d = 0.28
    x = bandpass(noise(d, seed=7), glide(700, 5200, 0.2), q=1.6)
    n = len(x)
    env = [min(1.0, i / frames(0.09)) * math.exp(-max(0, i - frames(0.09)) / frames(0.05)) for i in range(n)]
    return edges(shaped(x, env), fade_in=0.01, fade_out=0.03)


def coin():
    """Money: the two-step ring of a coin, a quick low note and a high one that rings on."""
    low = tone(988, 0.075, partials=square_partials(5, 0.5))
    high = tone(1319, 0.5, partials=square_partials(5, 0.5))
    shine = bell(2637, 0.45, 0.2)
    return edges(mix((0, shaped(low, envelope(len(low), 0.002, 1.0, sustain=1.0, release=0.01)), 1.0),
                     (0.075, shaped(high, envelope(len(high), 0.002, 0.22, release=0.08)), 1.0),
                     (0.075, shaped(shine, envelope(len(shine), 0.002, 0.1)), 0.25)))


def chime():
    """Door chime: two mellow struck bars, high then low, ringing out."""
    return edges(mix((0, bell(659.3, 1.4, 0.75, 0.6), 1.0),
                     (0.5, bell(523.3, 1.7, 0.9, 0.6), 0.95)), fade_out=0.05)


def pinpon():
    """Correct answer: a bright electronic two-tone, high then a third lower, held."""
    def note(f, d, decay):
        x = tone(f, d, partials=((1, 1.0), (2, 0.4), (3, 0.22), (4, 0.1)))
        return shaped(x, envelope(len(x), 0.003, decay, sustain=0.15, release=0.08))
    return edges(mix((0, note(1108.7, 0.2, 0.25), 1.0), (0.17, note(880.0, 0.6, 0.35), 1.0)))


def buu():
    """Wrong answer: a low, slightly beating buzzer that sags at the end."""
    d = 0.6
    a = tone(lambda t: 150 - 25 * max(0.0, t - 0.4) / 0.2, d, partials=saw_partials(24, 0.92))
    b = tone(lambda t: 154 - 25 * max(0.0, t - 0.4) / 0.2, d, partials=saw_partials(24, 0.92))
    x = lowpass([u + v for u, v in zip(a, b)], 2200)
    return edges(shaped(x, envelope(len(x), 0.01, 1.0, sustain=1.0, release=0.12)), fade_out=0.02)


def huwa():
    """Refresh: a soft shimmer that floats upwards, airy and warm."""
    d = 0.9
    layers = []
    for k, detune in enumerate((0.995, 1.0, 1.006)):
        x = tone(glide(523 * detune, 1046 * detune, 0.7, 0.8), d,
                 partials=((1, 1.0), (2, 0.25), (3, 0.08)), vibrato=(5.5 + k, 0.006))
        layers.append((0, x, 0.33))
    air = bandpass(noise(d, seed=3), glide(1500, 6000, 0.7), q=3.0)
    layers.append((0, air, 0.25))
    for i, f in enumerate((2093, 2637, 3136)):
        sparkle = bell(f, 0.35, 0.15, 0.3)
        layers.append((0.35 + 0.12 * i, sparkle, 0.12))
    x = mix(*layers)
    n = len(x)
    env = [math.sin(math.pi * min(1.0, i / n)) ** 1.4 for i in range(n)]
    return edges(shaped(x, env), fade_out=0.02)


def kin():
    """Sparkle: a high glassy ping with a few glints that twinkle after it."""
    main = bell(2093, 1.0, 0.55, 0.8)
    layers = [(0, main, 1.0)]
    rng = random.Random(5)
    for k in range(5):
        f = rng.choice((4186, 4699, 5274, 5588))
        layers.append((0.05 + 0.09 * k + rng.uniform(0, 0.03), bell(f, 0.2, 0.07, 0.0), 0.3))
    return edges(mix(*layers), fade_out=0.03)


def shot():
    """Stop: a punchy stamp, a low thump under a bright crack."""
    d = 0.32
    body = tone(glide(140, 48, 0.12), d)
    body = shaped(body, envelope(len(body), 0.001, 0.09, release=0.05))
    crack = bandpass(noise(0.09, seed=11), 2600, q=0.9)
    crack = shaped(crack, envelope(len(crack), 0.0005, 0.018, release=0.01))
    return edges(mix((0, body, 1.0), (0, crack, 0.9)), fade_in=0.0005, fade_out=0.02)


def pyun():
    """Launch: a whistle that shoots upwards and fades into the distance."""
    d = 0.6
    x = tone(glide(380, 2600, 0.45, 1.6), d, partials=((1, 1.0), (2, 0.2), (3, 0.06)),
             vibrato=(9, 0.01))
    n = len(x)
    env = [min(1.0, i / frames(0.02)) * (1.0 if i < frames(0.35) else
           math.exp(-(i - frames(0.35)) / frames(0.08))) for i in range(n)]
    return edges(shaped(x, env), fade_out=0.02)


EFFECTS = {"p": p, "cancel": cancel, "shu": shu, "coin": coin, "chime": chime,
           "pinpon": pinpon, "buu": buu, "huwa": huwa, "kin": kin, "shot": shot, "pyun": pyun}
