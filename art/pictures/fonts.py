"""The three bitmap fonts, made by art/tools/fntgen.cpp from the title font.

Push_Gold and Push_Red draw the big "PUSH!" button of the secret gym and the launch
call of the jump; myfonts draws the two white instruction lines of the jump timing.
"""
import os
import subprocess

TITLE_FONT = "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf"
FALLBACK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"

PUSH_TEXTS = ["PUSH!", "押せ!"]
INSTRUCTION_TEXTS = ["Tap the screen", "画面タップで", "Stop the bar!", "バーをとめろ！"]

# file stem, style, pixel size, texts
FONTS = [
    ("Push_Gold", "gold", 160, PUSH_TEXTS),
    ("Push_Red", "red", 160, PUSH_TEXTS),
    ("myfonts", "white", 96, INSTRUCTION_TEXTS),
]


def tool(root, work):
    src = os.path.join(root, "art", "tools", "fntgen.cpp")
    exe = os.path.join(work, "fntgen")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(src):
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_ttf", "SDL2_image"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["g++", "-std=c++20", "-O2", "-Wall", "-Wextra", src, "-o", exe, *flags], check=True)
    return exe


def build(root, work, optimise):
    exe = tool(root, work)
    for stem, style, size, texts in FONTS:
        out = os.path.join(root, "res", stem)
        subprocess.run([exe, "--font", TITLE_FONT, "--fallback", FALLBACK_FONT, "--size", str(size),
                        "--style", style, "--face", "M PLUS 1 Black", "--out", out, *texts], check=True)
        optimise(out + "_0.png")
    print(f"assets: {len(FONTS)} bitmap fonts")
