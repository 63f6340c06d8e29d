"""The six looping music tracks. Each function returns a Song whose bars make one
loop; the last bar always leads back into the first. General MIDI programs."""
from score import (Song, KICK, SIDE, SNARE, CLAP, CHH, OHH, CRASH, RIDE, TAMB, COWBELL,
                   VIBRASLAP, HWOOD, LWOOD, CABASA, OTRI, LTOM, MTOM, HTOM)

# Programs used below.
PIANO, EPIANO, CELESTA, GLOCK, VIBES, MARIMBA, XYLO = 0, 4, 8, 9, 11, 12, 13
NYLON, ACBASS, FINGERBASS, SLAPBASS = 24, 32, 33, 36
STRINGS, SLOWSTRINGS, PIZZ, CHOIR, TIMPANI = 48, 49, 45, 52, 47
TRUMPET, TUBA, HORN, BRASS = 56, 58, 60, 61
BASSOON, FLUTE = 70, 73
SQUARE = 80


def room_bgm():
    """Home: a bright, bouncy tune for an ordinary day in the heroine's room."""
    s = Song("room_bgm", bpm=126, seed=11)
    s.part("flute", FLUTE, volume=96, pan=70, reverb=45)
    s.part("marimba", MARIMBA, volume=84, pan=44, reverb=40)
    s.part("piano", PIANO, volume=116, pan=78, reverb=35)
    s.part("pizz", PIZZ, volume=72, pan=40, reverb=45)
    s.part("bass", ACBASS, volume=100, reverb=20)
    s.drum_part(volume=104)

    a_chords = "F | Am | Bb | C | F | Dm | Gm C | F"
    a_tune = ("A4/8 C5/8 F5/4 E5/8 F5/8 G5/4 | A5/4. G5/8 E5/4 C5/4 | "
              "D5/8 F5/8 Bb5/4 A5/8 G5/8 F5/4 | E5/8 F5/8 G5/2 r/4 | "
              "A4/8 C5/8 F5/4 E5/8 F5/8 A5/4 | D6/4. C6/8 A5/4 F5/4 | "
              "Bb5/8 A5/8 G5/8 F5/8 E5/8 F5/8 G5/8 E5/8 | F5/2 r/4 C5/8 D5/8")
    b_chords = "Bb | C | Am | Dm | Gm | C | A7 | Dm C7"
    b_tune = ("F5/4 D5/8 F5/8 Bb5/4 A5/4 | G5/4 E5/8 G5/8 C6/2 | "
              "C6/8 B5/8 A5/8 G5/8 E5/4 A5/4 | F5/4 E5/8 D5/8 A5/2 | "
              "Bb5/4 A5/8 G5/8 D5/4 G5/4 | E5/8 F5/8 G5/8 A5/8 Bb5/4 G5/4 | "
              "A5/4 C#6/4 E6/4 C#6/4 | D6/4 A5/4 G5/4 E5/4")
    end_chords = "F | Am | Bb | C | F | Dm | Gm C | F C7"
    end_tune = a_tune.rsplit("|", 1)[0] + "| F5/2 r/2"

    kit = {KICK: "x.......x.......", SIDE: "....x.......x...",
           CHH: "x.o.x.o.x.o.x.o.", OHH: "..............x."}
    kit_b = {KICK: "x.......x..x....", SNARE: "....x.......x...",
             CHH: "x.x.x.x.x.x.x.x.", TAMB: "....x.......x..."}
    fill = {KICK: "x.......x.......", SNARE: "....x.....x.xxxx", CHH: "x.x.x.x.x......."}

    bar = s.section(8)
    s.melody("flute", bar, a_tune, vel=92)
    s.comp("piano", bar, a_chords, "..x...x...x...x.", center=67, vel=62)
    s.bass("bass", bar, a_chords, ["R-.R..F-R-..F..A"], low=36)
    s.drums(bar, 8, kit, {0: {**kit, CRASH: "x..............."}, 7: fill})

    bar = s.section(8)
    s.melody("flute", bar, b_tune, vel=90)
    s.melody("marimba", bar, b_tune, vel=70, transpose=-12)
    s.comp("pizz", bar, b_chords, "x...x...x...x...", center=62, vel=70, gate=0.5)
    s.comp("piano", bar, b_chords, "..x...x...x...xx", center=67, vel=58)
    s.bass("bass", bar, b_chords, ["R-.RF-.OR-.TF-.A"], low=36, then="F")
    s.drums(bar, 8, kit_b, {0: {**kit_b, CRASH: "x..............."}, 7: fill})

    bar = s.section(8)
    s.melody("flute", bar, end_tune, vel=92)
    s.melody("marimba", bar, end_tune, vel=76)
    s.comp("piano", bar, end_chords, "..x...x...x...x.", center=67, vel=62)
    s.comp("pizz", bar, end_chords, "x.......x.......", center=55, vel=60, gate=0.5)
    s.bass("bass", bar, end_chords, ["R-.R..F-R-..F..A"], low=36)
    s.drums(bar, 8, kit, {0: {**kit, CRASH: "x..............."}, 7: fill})
    return s


def pachiya_bgm():
    """Pachinko parlour: fast disco, a buzzing lead, brass and glitter everywhere."""
    s = Song("pachiya_bgm", bpm=152, seed=23)
    s.part("lead", SQUARE, volume=74, pan=64, reverb=35)
    s.part("brass", BRASS, volume=92, pan=56, reverb=40)
    s.part("brass2", BRASS, volume=78, pan=80, reverb=40)
    s.part("celesta", CELESTA, volume=94, pan=96, reverb=60)
    s.part("glock", GLOCK, volume=110, pan=30, reverb=60)
    s.part("piano", PIANO, volume=100, pan=40, reverb=30)
    s.part("bass", SLAPBASS, volume=98, reverb=15)
    s.drum_part(kit=16, volume=94)

    a_chords = "G | Bm | C | D | G | E7 | Am D | G"
    a_tune = ("D5/8 D5/8 G5/8 D5/8 B5/8 A5/8 G5/4 | F#5/8 F#5/8 B5/8 F#5/8 D6/8 A5/8 B5/4 | "
              "E5/8 G5/8 C6/8 G5/8 E6/4 D6/4 | C6/8 B5/8 A5/8 F#5/8 A5/2 | "
              "D5/8 D5/8 G5/8 D5/8 B5/8 A5/8 G5/4 | G#5/8 G#5/8 B5/8 G#5/8 E6/8 D6/8 B5/4 | "
              "C6/8 B5/8 A5/8 E5/8 F#5/8 G5/8 A5/8 F#5/8 | G5/4 B5/8 D6/8 G6/4 r/4")
    b_chords = "C | D | Bm | Em | C | D | E7 Am | D7"
    b_tune = ("E5/4. G5/8 C6/4 E6/4 | D6/4. C6/8 A5/2 | B5/4. A5/8 F#5/4 D5/4 | E5/2 G5/4 B5/4 | "
              "C6/4. B5/8 A5/4 G5/4 | F#5/4 G5/8 A5/8 D6/2 | G#5/4 B5/4 C6/4 E6/4 | "
              "D6/8 C6/8 A5/8 F#5/8 D5/8 E5/8 F#5/8 A5/8")
    end_chords = "G | Bm | C | D | G | E7 | Am D | G D7"

    kit = {KICK: "x...x...x...x...", CLAP: "....x.......x...", SNARE: "....o.......o...",
           CHH: "xo.oxo.oxo.oxo.o", OHH: "..x...x...x...x.", TAMB: "....x.......x..."}
    kit_b = {**kit, COWBELL: "x..x..x...x..x..", CHH: "xoxoxoxoxoxoxoxo", OHH: "................"}
    fill = {KICK: "x...x...x...x...", SNARE: "....x...xoxoxxxx", HTOM: "........x.x.....",
            MTOM: "..........x.x...", CHH: "xoxoxoxo........"}
    crash = {**kit, CRASH: "x..............."}
    glitter = ["0123432101234321", "3210123432101234"]

    bar = s.section(8)
    s.melody("lead", bar, a_tune, vel=96, gate=0.6)
    s.comp("celesta", bar, a_chords, glitter, center=80, vel=60, gate=0.7)
    s.comp("piano", bar, a_chords, "..x...x...x...x.", center=66, vel=60, gate=0.5)
    s.bass("bass", bar, a_chords, "R.O.R.O.R.O.R.OA", low=31)
    s.drums(bar, 8, kit, {0: crash, 7: fill})

    bar = s.section(8)
    notes = s.melody("brass", bar, b_tune, vel=100)
    s.harmony("brass2", notes, bar, b_chords, vel=84)
    s.comp("celesta", bar, b_chords, glitter, center=80, vel=56, gate=0.7)
    s.comp("piano", bar, b_chords, "x.x...x.x.x...x.", center=66, vel=58, gate=0.5)
    s.bass("bass", bar, b_chords, "R.O.R.O.R.O.R.OA", low=31, then="G")
    s.drums(bar, 8, kit_b, {0: {**kit_b, CRASH: "x..............."}, 7: fill})

    bar = s.section(8)
    end_tune = a_tune.rsplit("|", 1)[0] + "| G5/4 B5/8 D6/8 C6/4 A5/4"
    s.melody("lead", bar, end_tune, vel=96, gate=0.6)
    s.melody("glock", bar, end_tune, vel=72, transpose=12, gate=0.6)
    s.comp("celesta", bar, end_chords, glitter, center=80, vel=56, gate=0.7)
    s.comp("brass", bar, end_chords, "..X.....X.....X.", center=66, vel=76, gate=0.4)
    s.comp("piano", bar, end_chords, "..x...x...x...x.", center=66, vel=56, gate=0.5)
    s.bass("bass", bar, end_chords, "R.O.R.O.R.O.R.OA", low=31)
    s.drums(bar, 8, kit, {0: crash, 7: fill})
    return s


def end_bgm():
    """After a rebirth: a slow, wistful piano tune over strings, brushes and a soft bass."""
    s = Song("end_bgm", bpm=72, seed=37)
    s.part("piano", PIANO, volume=120, pan=60, reverb=70)
    s.part("arp", PIANO, volume=70, pan=72, reverb=70)
    s.part("strings", SLOWSTRINGS, volume=50, pan=48, reverb=80)
    s.part("bass", ACBASS, volume=74, reverb=40)
    s.drum_part(kit=40, volume=72, reverb=50)

    a_chords = "Am | Fmaj7 | C | G | Am | Fmaj7 | Dm7 | E7"
    a_tune = ("E5/4 A5/4 B5/4 C6/4 | E6/2. D6/8 C6/8 | C6/4 B5/4 G5/2 | D6/4. C6/8 B5/2 | "
              "E5/4 A5/4 B5/4 C6/4 | F6/4. E6/8 C6/2 | D6/4 C6/4 A5/4 F5/4 | B5/4 G#5/4 E5/2")
    b_chords = "F | G | Em7 | Am | Dm7 | G | C F | Esus4 E7"
    b_tune = ("A5/4. C6/8 F6/4 E6/4 | D6/4. B5/8 G5/2 | G5/4. B5/8 E6/4 D6/4 | C6/2 A5/2 | "
              "F5/4. A5/8 D6/4 C6/4 | B5/4. D6/8 G6/4 F6/4 | E6/4 D6/8 C6/8 A5/4 C6/4 | "
              "B5/2 G#5/4 E5/4")
    arp = "0-1-2-3-4-3-2-1-"

    bar = s.section(8)
    s.melody("piano", bar, a_tune, vel=80, gate=0.95)
    s.comp("arp", bar, a_chords, arp, center=57, vel=52, gate=1.0)
    s.pedal("arp", bar, a_chords)
    s.comp("strings", bar, a_chords, "x---------------", center=60, vel=56, gate=0.97)
    s.bass("bass", bar, a_chords, "R-------F-------", low=33, vel=80, gate=0.95)
    s.drums(bar, 8, {RIDE: "o...o...o...o...", KICK: "o.......o......."})

    bar = s.section(8)
    s.melody("piano", bar, b_tune, vel=86, gate=0.95)
    s.comp("arp", bar, b_chords, arp, center=57, vel=56, gate=1.0)
    s.pedal("arp", bar, b_chords)
    s.comp("strings", bar, b_chords, "x---------------", center=64, vel=64, gate=0.97)
    s.bass("bass", bar, b_chords, "R-------F---R-A-", low=33, vel=84, gate=0.95, then="Am")
    s.drums(bar, 8, {RIDE: "o...o...o...o...", KICK: "o.......o.......", SNARE: "....o.......o...",
                     CHH: "..o...o...o...o."},
            {7: {RIDE: "o...o...o.......", KICK: "o.......o.......", SNARE: "....o.....o.oooo"}})
    return s


def shop_bgm():
    """The shop: an easy, friendly bossa with vibraphone, nylon guitar and brushes."""
    s = Song("shop_bgm", bpm=108, seed=41)
    s.part("vibes", VIBES, volume=127, pan=70, reverb=50)
    s.part("flute", FLUTE, volume=88, pan=50, reverb=50)
    s.part("guitar", NYLON, volume=88, pan=40, reverb=40)
    s.part("epiano", EPIANO, volume=62, pan=88, reverb=50)
    s.part("bass", ACBASS, volume=80, reverb=25)
    s.drum_part(kit=40, volume=84, reverb=35)

    a_chords = "Cmaj7 | Am7 | Dm7 | G7 | Em7 | A7 | Dm7 G7 | Cmaj7"
    a_tune = ("E5/8 G5/8 r/8 B5/8 A5/4 G5/4 | E5/8 G5/8 r/8 C6/8 B5/4 A5/4 | "
              "F5/8 A5/8 r/8 C6/8 D6/4 C6/8 A5/8 | B5/2 r/4 G5/8 A5/8 | "
              "B5/8 G5/8 r/8 E5/8 D6/4 B5/4 | C#6/8 A5/8 r/8 E5/8 G5/4 A5/4 | "
              "F5/4 A5/4 B5/4 D6/4 | C6/2. r/4")
    b_chords = "Fmaj7 | Fm6 | Em7 | A7 | Dm7 | G7 | Em7 A7 | Dm7 G7"
    b_tune = ("A5/4 C6/8 E6/8 r/8 D6/8 C6/4 | Ab5/4 C6/8 D6/8 r/8 C6/8 Ab5/4 | "
              "G5/4 B5/8 D6/8 r/8 B5/8 G5/4 | A5/4 C#6/4 E6/4 C#6/4 | "
              "F6/4. E6/8 D6/4 A5/4 | B5/4. A5/8 G5/4 F5/4 | "
              "E5/8 G5/8 B5/8 D6/8 C#6/8 A5/8 G5/8 E5/8 | F5/4 E5/4 D5/4 G5/4")
    kit = {SIDE: "x..x..x...x..x..", KICK: "x..ox..ox..ox..o", CHH: "xoxoxoxoxoxoxoxo",
           CABASA: "o.o.o.o.o.o.o.o."}
    guitar = "x..x..x...x..x.."

    bar = s.section(8)
    s.melody("vibes", bar, a_tune, vel=104)
    s.comp("guitar", bar, a_chords, guitar, center=60, vel=70, gate=0.6, drop_root=True)
    s.comp("epiano", bar, a_chords, "x-------x-------", center=66, vel=46, gate=0.95)
    s.bass("bass", bar, a_chords, "R-----F-R-----F-", low=36)
    s.drums(bar, 8, kit)

    bar = s.section(8)
    s.melody("vibes", bar, b_tune, vel=102)
    s.melody("flute", bar, b_tune, vel=70, transpose=-12)
    s.comp("guitar", bar, b_chords, guitar, center=60, vel=70, gate=0.6, drop_root=True)
    s.comp("epiano", bar, b_chords, "x-------x-------", center=66, vel=46, gate=0.95)
    s.bass("bass", bar, b_chords, "R-----F-R-----F-", low=36)
    s.drums(bar, 8, {**kit, TAMB: "....o.......o..."}, {7: {**kit, SNARE: "..........o.oxox"}})
    return s


def remodel_bgm():
    """The secret gym: a creeping, comic march; staccato bassoon, tuba, pizzicato,
    a giggling xylophone, then celesta and choir for the eerie half."""
    s = Song("remodel_bgm", bpm=100, seed=53)
    s.part("bassoon", BASSOON, volume=104, pan=58, reverb=40)
    s.part("xylo", XYLO, volume=127, pan=90, reverb=45)
    s.part("celesta", CELESTA, volume=96, pan=70, reverb=70)
    s.part("choir", CHOIR, volume=64, pan=40, reverb=80)
    s.part("pizz", PIZZ, volume=80, pan=36, reverb=45)
    s.part("tuba", TUBA, volume=96, reverb=30)
    s.drum_part(volume=84)

    a_chords = "Dm | A7 | Dm | A7 | Gm | Dm | E7 | A7"
    a_tune = ("D4/8' E4/8' F4/8' D4/8' A4/4' r/4 | C#4/8' D4/8' E4/8' C#4/8' A3/4' r/4 | "
              "D4/8' E4/8' F4/8' G4/8' A4/8' Bb4/8' A4/4' | G4/8' F4/8' E4/8' G4/8' A4/2 | "
              "Bb4/8' A4/8' G4/8' D4/8' Bb4/4' r/4 | A4/8' G4/8' F4/8' D4/8' A4/4' r/4 | "
              "G#4/8' A4/8' B4/8' G#4/8' D5/4' B4/4' | C#5/4' A4/4' E4/4' C#4/4'")
    giggle = ("r/2. A5/16 D6/16 r/8 | r/2. G5/16 C#6/16 r/8 | r/1 | r/2 E6/16 D6/16 C#6/16 A5/16 r/4 | "
              "r/2. D6/16 G6/16 r/8 | r/2. F6/16 D6/16 r/8 | r/1 | r/1")
    b_chords = "Gm | Dm | Bb | A7 | Gm | Dm | E7 | A7"
    b_tune = ("D5/4 C#5/4 D5/4 Bb5/4 | A5/2 F5/4 D5/4 | F5/4 E5/4 F5/4 D6/4 | C#6/2. r/4 | "
              "Bb5/4 A5/4 G#5/4 G5/4 | F5/4 E5/4 Eb5/4 D5/4 | G#5/4 B5/4 D6/4 F6/4 | "
              "E6/4 C#6/8 A5/8 G5/4 r/4")
    kit = {KICK: "x.......x.......", HWOOD: "x.......x.......", LWOOD: "....x.......x...",
           CHH: "..o...o...o...o."}

    bar = s.section(8)
    s.melody("bassoon", bar, a_tune, vel=96)
    s.melody("xylo", bar, giggle, vel=104)
    s.comp("pizz", bar, a_chords, "....x.......x...", center=62, vel=72, gate=0.4)
    s.bass("tuba", bar, a_chords, "R.......F.......", low=33, gate=0.5)
    s.drums(bar, 8, kit)

    bar = s.section(8)
    s.melody("celesta", bar, b_tune, vel=92)
    s.comp("choir", bar, b_chords, "x---------------", center=62, vel=58, gate=0.95)
    s.comp("pizz", bar, b_chords, "....x.......x...", center=62, vel=68, gate=0.4)
    s.bass("tuba", bar, b_chords, "R...F...R...F...", low=33, gate=0.5, then="Dm")
    s.bass("bassoon", bar, b_chords, "..R...F...R...T.", low=45, vel=70, gate=0.4, then="Dm")
    s.drums(bar, 8, {**kit, OTRI: "x..............."},
            {7: {**kit, VIBRASLAP: "............x..."}})
    return s


def zwoop_bgm():
    """The championship: a rousing brass fanfare over driving strings, timpani and drums."""
    s = Song("zwoop_bgm", bpm=140, seed=67)
    s.part("trumpet", TRUMPET, volume=104, pan=64, reverb=45)
    s.part("brass", BRASS, volume=84, pan=50, reverb=45)
    s.part("horn", HORN, volume=84, pan=84, reverb=55)
    s.part("strings", STRINGS, volume=100, pan=36, reverb=50)
    s.part("timpani", TIMPANI, volume=92, reverb=50)
    s.part("bass", FINGERBASS, volume=92, reverb=20)
    s.drum_part(kit=16, volume=94)

    a_chords = "C | G/B | Am | F G | C | Dm7 | F G | C"
    a_tune = ("G4/8. G4/16 C5/4 E5/4 G5/4 | D5/4. C5/8 B4/4 G4/4 | A4/8. A4/16 C5/4 E5/4 A5/4 | "
              "A5/4 F5/4 G5/2 | E5/8. E5/16 G5/4 C6/4 E6/4 | D6/4. C6/8 A5/4 F5/4 | "
              "F5/4 A5/4 D6/4 B5/4 | C6/2. r/8 G4/16 G4/16")
    b_chords = "F | G | Em | Am | F | G | Ab | Bb"
    b_tune = ("C5/4 F5/4 A5/4. G5/8 | G5/2. B4/8 D5/8 | E5/4 G5/4 B5/4. A5/8 | A5/2. E5/8 A5/8 | "
              "C6/4. B5/8 A5/4 F5/4 | B5/4. A5/8 G5/4 D5/4 | C6/4 Eb6/4 C6/4 Ab5/4 | "
              "D6/4 F6/4 D6/4. Bb5/8")
    end_chords = "C | G/B | Am | F G | C | Dm7 | F G | C G"
    end_tune = a_tune.rsplit("|", 1)[0] + "| C6/2. r/4"

    kit = {KICK: "x.......x.x.....", SNARE: "....x.......x...", CHH: "x.x.x.x.x.x.x.x."}
    kit_b = {KICK: "x.....x.x.......", SNARE: "....x..o....x.oo", RIDE: "x.x.x.x.x.x.x.x."}
    fill = {KICK: "x.......x.......", SNARE: "....x...........", HTOM: "........xx......",
            MTOM: "..........xx....", LTOM: "............xxxx"}
    crash = {**kit, CRASH: "x..............."}
    strings = "x-x-x-x-x-x-x-x-"

    bar = s.section(8)
    notes = s.melody("trumpet", bar, a_tune, vel=100)
    s.harmony("brass", notes, bar, a_chords, vel=80)
    s.comp("strings", bar, a_chords, strings, center=57, vel=64, gate=0.8)
    s.bass("bass", bar, a_chords, "R-R-R-R-R-R-R-F-", low=28)
    s.bass("timpani", bar, a_chords, "R.......r.......", low=41, vel=100, gate=0.9)
    s.drums(bar, 8, kit, {0: crash, 7: fill})

    bar = s.section(8)
    s.melody("horn", bar, b_tune, vel=100, transpose=-12)
    notes = s.melody("trumpet", bar, b_tune, vel=84)
    s.harmony("brass", notes, bar, b_chords, vel=76)
    s.comp("strings", bar, b_chords, strings, center=60, vel=66, gate=0.8)
    s.bass("bass", bar, b_chords, "R-R-R-R-R-R-R-F-", low=28, then="C")
    s.bass("timpani", bar, b_chords, "R.......r.......", low=41, vel=100, gate=0.9)
    s.drums(bar, 8, kit_b, {0: {**kit_b, CRASH: "x..............."},
                            7: {**fill, CRASH: "x..............."}})

    bar = s.section(8)
    notes = s.melody("trumpet", bar, end_tune, vel=104)
    s.harmony("brass", notes, bar, end_chords, vel=84)
    s.comp("horn", bar, end_chords, "x-------x-------", center=60, vel=70, gate=0.95)
    s.comp("strings", bar, end_chords, strings, center=57, vel=66, gate=0.8)
    s.bass("bass", bar, end_chords, "R-R-R-R-R-R-R-F-", low=28)
    s.bass("timpani", bar, end_chords, "R.......r.......", low=41, vel=100, gate=0.9)
    s.drums(bar, 8, kit, {0: crash, 7: fill})
    return s


SONGS = {"room_bgm": room_bgm, "pachiya_bgm": pachiya_bgm, "end_bgm": end_bgm,
         "shop_bgm": shop_bgm, "remodel_bgm": remodel_bgm, "zwoop_bgm": zwoop_bgm}
