#!/usr/bin/env python3
"""Builds every music track and sound effect of res/ from the scores and synth
recipes in art/audio/, then checks the finished MP3 files.

    python3 art/audio/build.py [--only NAME[,NAME]] [--no-mixer-check]

Music: songs.py -> MIDI -> fluidsynth (FluidR3 GM) -> one loop folded from the
render (the tail after the loop point is added onto the start) -> level -> lame.
Effects: synth.py -> level -> lame. Every MP3 is decoded again and must be as long
as its source, not silent, not clipped and, for music, join its start cleanly;
mixercheck.py then plays the files through SDL_mixer and compares what it hears.
Intermediate files go to build/audio/.
"""
import argparse
import os
import re
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "res")
WORK = os.path.join(ROOT, "build", "audio")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
sys.path.insert(0, HERE)

import pcm  # noqa: E402
import songs  # noqa: E402
import synth  # noqa: E402

# Levels, K-weighted dB below full scale. Music is measured over the whole loop,
# an effect over its loudest 100 ms, so effects sit a few dB above the music.
MUSIC_LOUDNESS = -19.0
MUSIC_PEAK = 0.80  # about -2 dBFS
EFFECT_LOUDNESS = -15.0
EFFECT_PEAK = 0.71  # about -3 dBFS
RENDER_GAIN = "0.5"  # fluidsynth's master gain; leaves headroom for the fold
LAME = ["lame", "--quiet", "--noreplaygain", "-V", "5"]


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def level(chans, loudness, target, peak_limit):
    gain = 10 ** ((target - loudness) / 20)
    return min(gain, peak_limit / pcm.peak(chans))


def encode_and_check(name, wav, frames, loop):
    mp3 = os.path.join(RES, name + ".mp3")
    run(LAME + [wav, mp3])
    decoded = os.path.join(WORK, name + ".decoded.wav")
    run(["lame", "--quiet", "--decode", mp3, decoded])
    rate, chans = pcm.read_wav(decoded)
    if rate != pcm.RATE or len(chans[0]) != frames:
        raise pcm.CheckError(f"{name}: decodes to {len(chans[0])} frames at {rate} Hz, "
                             f"made {frames} at {pcm.RATE} Hz (encoder padding left in?)")
    info = pcm.check_sound(name, chans, loop)
    info.update(sox_stat(decoded), size=os.path.getsize(mp3), seconds=frames / rate,
                loudness=pcm.loudness(chans, window=None if loop else 0.1))
    return info


def sox_stat(path):
    """Peak and RMS as `sox FILE -n stat` reports them."""
    out = subprocess.run(["sox", path, "-n", "stat"], check=True, capture_output=True,
                         text=True).stderr
    get = lambda key: float(re.search(key + r"\s*amplitude:\s*([-0-9.e]+)", out).group(1))  # noqa: E731
    return {"sox_peak": get("Maximum"), "sox_rms": get("RMS")}


def build_song(name):
    song = songs.SONGS[name]()
    mid = os.path.join(WORK, name + ".mid")
    render = os.path.join(WORK, name + ".render.wav")
    song.write(mid)
    run(["fluidsynth", "-ni", "-g", RENDER_GAIN, "-r", str(pcm.RATE), "-F", render, SOUNDFONT, mid])
    _, chans = pcm.read_wav(render)
    if pcm.peak(chans) >= 0.99:
        raise pcm.CheckError(f"{name}: the synthesiser's output clipped; lower RENDER_GAIN")
    period = round(song.loop_seconds() * pcm.RATE)
    if len(chans[0]) < period:
        raise pcm.CheckError(f"{name}: the render is shorter than the loop")
    looped = [pcm.fold(x, period) for x in chans]
    looped = pcm.scale(looped, level(looped, pcm.loudness(looped), MUSIC_LOUDNESS, MUSIC_PEAK))
    wav = os.path.join(WORK, name + ".loop.wav")
    pcm.write_wav(wav, looped)
    info = encode_and_check(name, wav, period, loop=True)
    info.update(kind="music", bars=song.bars, bpm=song.bpm)
    return name, info


def build_effect(name):
    chans = [synth.EFFECTS[name]()]
    chans = pcm.scale(chans, level(chans, pcm.loudness(chans, window=0.1), EFFECT_LOUDNESS,
                                   EFFECT_PEAK))
    wav = os.path.join(WORK, name + ".wav")
    pcm.write_wav(wav, chans)
    info = encode_and_check(name, wav, len(chans[0]), loop=False)
    info.update(kind="effect")
    return name, info


def table(results):
    lines = ["| file | length | size | sox peak | sox RMS | loudness | notes |",
             "|---|---|---|---|---|---|---|"]
    for name, i in results:
        if i["kind"] == "music":
            note = (f"{i['bars']} bars at {i['bpm']} BPM; join step {i['join']:.4f} "
                    f"(inner 99.9%: {i['ordinary']:.4f}); first/last {i['first']:.3f}/"
                    f"{i['last']:.3f}; quietest second {i['quietest']:.1f} dB")
        else:
            note = ""
        lines.append(f"| {name}.mp3 | {i['seconds']:.2f} s | {i['size'] / 1024:.0f} KB | "
                     f"{pcm.db(i['sox_peak']):.1f} dB | {pcm.db(i['sox_rms']):.1f} dB | "
                     f"{i['loudness']:.1f} dB | {note} |")
    total = sum(i["size"] for _, i in results)
    lines.append(f"\nTotal size: {total / 1024:.0f} KB ({total} bytes)")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="", help="comma list of names (no .mp3)")
    ap.add_argument("--no-mixer-check", action="store_true")
    args = ap.parse_args()
    only = set(filter(None, args.only.split(",")))
    os.makedirs(WORK, exist_ok=True)
    music = [n for n in songs.SONGS if not only or n in only]
    effects = [n for n in synth.EFFECTS if not only or n in only]
    if only - set(music) - set(effects):
        sys.exit(f"audio: unknown names {sorted(only - set(music) - set(effects))}")

    results, failed = [], []
    with ProcessPoolExecutor() as pool:
        jobs = [pool.submit(build_song, n) for n in music] + \
               [pool.submit(build_effect, n) for n in effects]
        for job in jobs:
            try:
                results.append(job.result())
            except (pcm.CheckError, subprocess.CalledProcessError, ValueError) as e:
                detail = getattr(e, "stderr", b"") or b""
                failed.append(f"{e} {detail.decode(errors='replace').strip()}".strip())
    report = table(results)
    print(report)
    with open(os.path.join(WORK, "report.md"), "w") as f:
        f.write(report + "\n")
    if failed:
        sys.exit("audio: FAILED\n  " + "\n  ".join(failed))
    if not args.no_mixer_check:
        import mixercheck
        problems = mixercheck.check([n for n, _ in results], RES, WORK)
        if problems:
            sys.exit("audio: FAILED in SDL_mixer\n  " + "\n  ".join(problems))
        print("SDL_mixer: every effect loads unpadded and every track loops sample-exact")


if __name__ == "__main__":
    main()
