"""Plays the finished MP3 files through the game's own audio library, SDL_mixer
(reached with ctypes), and compares what comes out with the decoded files:

- a music track is played looping into SDL's disk audio driver (which writes the
  mix to a file as fast as it is made); two passes must equal the decoded loop
  twice over, sample for sample, so no encoder padding or gap sits at the join;
- an effect is loaded as the game loads it (Mix_LoadWAV) and must hold exactly the
  decoded samples, with no leading silence to delay a tap's sound.

    python3 mixercheck.py --record FILE.mp3 OUT.raw FRAMES   (one playback, run by check)
"""
import array
import ctypes
import os
import subprocess
import sys
import time

import pcm

AUDIO_S16 = 0x8010
INIT_AUDIO = 0x10
MIX_INIT_MP3 = 0x8
TOLERANCE = 2  # in 16-bit steps: the mixer's own rounding


class Chunk(ctypes.Structure):
    _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.POINTER(ctypes.c_int16)),
                ("alen", ctypes.c_uint32), ("volume", ctypes.c_uint8)]


def _libs():
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    mix = ctypes.CDLL("libSDL2_mixer-2.0.so.0")
    sdl.SDL_RWFromFile.restype = ctypes.c_void_p
    mix.Mix_LoadMUS.restype = ctypes.c_void_p
    mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(Chunk)
    mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
    mix.Mix_PlayMusic.argtypes = [ctypes.c_void_p, ctypes.c_int]
    return sdl, mix


def _open(sdl, mix):
    if sdl.SDL_Init(INIT_AUDIO) != 0:
        raise RuntimeError("SDL audio does not start")
    mix.Mix_Init(MIX_INIT_MP3)
    if mix.Mix_OpenAudio(44100, AUDIO_S16, 2, 1024) != 0:
        raise RuntimeError("SDL_mixer cannot open the audio device")


def record(mp3, out, frames):
    """Child process: loops the track into `out` until `frames` frames are written."""
    os.environ.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out, SDL_DISKAUDIODELAY="0")
    sdl, mix = _libs()
    _open(sdl, mix)
    music = mix.Mix_LoadMUS(mp3.encode())
    if not music or mix.Mix_PlayMusic(music, -1) != 0:
        raise RuntimeError(f"SDL_mixer cannot play {mp3}")
    deadline = time.time() + 60
    while os.path.getsize(out) < frames * 4 and time.time() < deadline:
        time.sleep(0.05)
    mix.Mix_HaltMusic()
    mix.Mix_CloseAudio()


def _decoded(work, name):
    _, chans = pcm.read_wav(os.path.join(work, name + ".decoded.wav"))
    return [[int(round(s * 32768)) for s in x] for x in chans]


def _check_music(name, res, work):
    ref = _decoded(work, name)
    period = len(ref[0])
    need = 2 * period + 10 * 44100  # the device may run a little before the music starts
    raw = os.path.join(work, name + ".mixer.raw")
    subprocess.run([sys.executable, __file__, "--record", os.path.join(res, name + ".mp3"), raw,
                    str(need)], check=True, capture_output=True)
    rec = array.array("h")
    with open(raw, "rb") as f:
        rec.frombytes(f.read(need * 4))
    os.remove(raw)
    if len(rec) < need * 2:
        return f"{name}: SDL_mixer produced only {len(rec) // 2} frames"
    def first_sound(frames):
        return next(i for i, f in enumerate(frames) if any(f))
    start = first_sound(zip(rec[0::2], rec[1::2])) - first_sound(zip(*ref))
    if start < 0 or start + 2 * period > need:
        return f"{name}: SDL_mixer's playback does not start with the track's first samples"
    for c in range(2):
        x, r = rec[2 * start + c::2], ref[min(c, len(ref) - 1)]
        for i in range(2 * period):
            if abs(x[i] - r[i % period]) > TOLERANCE:
                where = "the loop join" if abs(i - period) < 2048 else f"{i / 44100:.3f} s"
                return (f"{name}: SDL_mixer's looped playback differs from the file at "
                        f"{where} (frame {i}, channel {c}: {x[i]} against {r[i % period]})")
    return None


def _check_effect(name, res, work, mix, sdl):
    ref = _decoded(work, name)[0]
    rw = sdl.SDL_RWFromFile(os.path.join(res, name + ".mp3").encode(), b"rb")
    chunk = mix.Mix_LoadWAV_RW(rw, 1)
    if not chunk:
        return f"{name}: SDL_mixer cannot load it"
    frames = chunk.contents.alen // 4
    if frames != len(ref):
        return f"{name}: SDL_mixer holds {frames} frames, the file has {len(ref)}"
    buf = chunk.contents.abuf
    for i in range(frames):
        if abs(buf[2 * i] - ref[i]) > TOLERANCE:
            return f"{name}: SDL_mixer's samples differ from the file at frame {i}"
    mix.Mix_FreeChunk(chunk)
    return None


def check(names, res, work):
    """Returns a list of problems (empty when all is well)."""
    problems = []
    music = [n for n in names if n.endswith("_bgm")]
    for n in music:
        p = _check_music(n, res, work)
        if p:
            problems.append(p)
    effects = [n for n in names if n not in music]
    if effects:
        os.environ["SDL_AUDIODRIVER"] = "dummy"
        sdl, mix = _libs()
        _open(sdl, mix)
        for n in effects:
            p = _check_effect(n, res, work, mix, sdl)
            if p:
                problems.append(p)
        mix.Mix_CloseAudio()
    return problems


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--record":
        record(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    else:
        sys.exit(__doc__)
