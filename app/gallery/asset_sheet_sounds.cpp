// The sound sheet: every track and effect as a button. A track plays looped
// and its button stays marked until another track or "Stop music"; an effect
// plays once. Leaving the page stops the music it started.
#include <functional>
#include <string>
#include <vector>

#include "gallery/GalleryKit.h"
#include "gallery/asset_sheet_catalog.h"
#include "gallery/asset_sheet_kit.h"
#include "gallery/asset_sheet_pages.h"
#include "zw/Audio.h"
#include "zw/Log.h"
#include "zw/Menu.h"

namespace gallery {

namespace {

using sheet::SoundEntry;

const zw::Color3B kIdleFace{255, 248, 222};
const zw::Color3B kPressedFace{255, 193, 193};
const zw::Color3B kPlayingFace{126, 217, 154};
constexpr float kNameSize = 22.f;
constexpr float kNoteSize = 14.f;
constexpr float kButtonHeight = 72.f;

class SoundSheet : public zw::Node {
public:
    static SoundSheet* create(const zw::Size& size) {
        auto* page = new SoundSheet();
        page->autorelease();
        // The size must be set before build(), which derives the unit, the content box and every
        // button from it.
        page->setContentSize(size);
        page->build();
        return page;
    }

    void onExit() override {
        // Music is stopped only if this page has a marked track, so leaving the page without
        // having played one does not touch music started elsewhere.
        if (playing_ >= 0) zw::Audio::instance().stopMusic();
        playing_ = -1;
        zw::Node::onExit();
    }

private:
    // A button's face: its plain colour, the file name and, under it, a note.
    struct Face {
        zw::Sprite* plate;
        zw::Label* note;
    };

    // Works downwards from the box's top: two status lines, the track grid, the stop button, the
    // effect grid. `top` carries the next free height from one block to the next.
    void build() {
        unit_ = sheet::unitFor(getContentSize());
        const zw::Rect box = sheet::contentBox(getContentSize());
        const sheet::SheetSpacing sp = sheet::spacingFor(unit_);
        // The menu has to exist before the grids and the stop button, because addButton puts its
        // items into it.
        menu_ = zw::Menu::create();
        menu_->setName("soundButtons");
        addChild(menu_);

        float top = box.getMaxY();
        musicStatus_ = addStatusLine(box.getMinX(), top);
        effectStatus_ = addStatusLine(box.getMinX(), top - musicStatus_->getLineHeight());
        // Both status lines use the same font and size, so twice the first one's line height
        // covers the pair.
        top -= 2.f * musicStatus_->getLineHeight() + sp.gap;
        showMusic("off");
        effectStatus_->setString("Effect: none yet");

        const auto& tracks = sheet::musicTracks();
        sheet::addGroupCaption(this, "Music: a tap plays the track looped", {box.getMinX(), top}, unit_);
        // Faces are collected in the order of the tracks, so trackFaces_[i] belongs to
        // musicTracks()[i]; markPlaying relies on that.
        top = addGrid(tracks, 2, box, top - sp.caption, [this](std::size_t i) { playTrack(i); }, &trackFaces_);
        addStopButton(box, top - sp.gap);
        // Skips the gap above the stop button, the button itself and a double gap below it: 14 +
        // 72 + 28 = 114 at unit 1. The height must match the one addStopButton uses.
        top -= sp.gap + kButtonHeight * unit_ + 2.f * sp.gap;

        sheet::addGroupCaption(this, "Effects: a tap plays the sound once", {box.getMinX(), top}, unit_);
        // Effects are never marked as playing, so their faces need not be kept.
        addGrid(sheet::soundEffects(), 3, box, top - sp.caption, [this](std::size_t i) { playEffect(i); }, nullptr);
    }

    zw::Label* addStatusLine(float left, float top) {
        zw::Label* line = zw::Label::create("", kBodyFont, 20.f * unit_);
        line->setAnchorPoint({0.f, 1.f});
        line->setPosition(left, top);
        addChild(line);
        return line;
    }

    // Lays `entries` out `columns` to a row from `top` down; returns the bottom
    // of the last row. The idle faces are kept in `faces` when asked.
    template <class OnTap>
    float addGrid(const std::vector<SoundEntry>& entries, int columns, const zw::Rect& box, float top, OnTap onTap,
                  std::vector<Face>* faces) {
        const float gap = sheet::spacingFor(unit_).gap;
        // The gaps between columns come off first and the rest is shared out. In a box 600 wide
        // with a gap of 14, two columns give 293 each, and three give (600 - 28) / 3, about 190.7.
        const zw::Size button((box.size.width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns),
                              kButtonHeight * unit_);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Remainder and quotient turn the running index into a place: with 3 columns, entry 4
            // lands in column 1 of row 1, both counted from 0.
            const auto column = static_cast<float>(i % static_cast<std::size_t>(columns));
            const auto row = static_cast<float>(i / static_cast<std::size_t>(columns));
            const zw::Vec2 centre(box.getMinX() + button.width / 2.f + column * (button.width + gap),
                                  top - button.height / 2.f - row * (button.height + gap));
            // An item takes two separate plates, one for each state. Only the idle one is kept, so
            // the playing mark and its note show on that face, while the pressed face keeps its
            // own colour and text.
            Face idle = makeFace(entries[i].file, entries[i].use, button, kIdleFace);
            Face pressed = makeFace(entries[i].file, entries[i].use, button, kPressedFace);
            // The callback holds copies of `onTap` and `i`, as it runs long after this loop has
            // ended.
            addButton(idle.plate, pressed.plate, centre, "sound:" + entries[i].file, [onTap, i] { onTap(i); });
            if (faces) faces->push_back(idle);
        }
        // Rounds up, so a last row that is only partly filled counts as a whole one: 5 entries in
        // 3 columns give (5 + 2) / 3 = 2 rows, whose bottom is 2 * 72 + 14 = 158 below `top` at
        // unit 1.
        const auto rows = static_cast<float>((entries.size() + static_cast<std::size_t>(columns) - 1) /
                                             static_cast<std::size_t>(columns));
        return top - rows * button.height - (rows - 1.f) * gap;
    }

    void addStopButton(const zw::Rect& box, float top) {
        const zw::Size button(box.size.width / 2.f, kButtonHeight * unit_);
        Face idle = makeFace("Stop music", "", button, kIdleFace);
        Face pressed = makeFace("Stop music", "", button, kPressedFace);
        addButton(idle.plate, pressed.plate, {box.getMidX(), top - button.height / 2.f}, "stopMusic",
                  [this] { stopMusic(); });
    }

    Face makeFace(const std::string& name, const std::string& note, const zw::Size& size, const zw::Color3B& color) {
        zw::Sprite* plate = zw::Sprite::createPlain(size);
        plate->setColor(color);
        zw::Label* title = zw::Label::create(name, kBodyFont, kNameSize * unit_);
        title->setTextColor(zw::Color4B::BLACK);
        zw::Label* line = zw::Label::create(note, kBodyFont, kNoteSize * unit_);
        line->setTextColor(zw::Color4B(90, 80, 90, 255));
        // One line centred, or the name above its note.
        const float mid = size.height / 2.f;
        // The title moves up by a share of the note's line height and the note moves down by a
        // share of the title's, so the pair stays apart at any unit. With an empty note the title
        // stays in the middle.
        title->setPosition(size.width / 2.f, note.empty() ? mid : mid + 0.45f * line->getLineHeight());
        line->setPosition(size.width / 2.f, mid - 0.6f * title->getLineHeight());
        plate->addChild(title);
        plate->addChild(line);
        return {plate, line};
    }

    void addButton(zw::Node* idle, zw::Node* pressed, const zw::Vec2& centre, const std::string& name,
                   std::function<void()> onTap) {
        // The menu passes the tapped item along; the handlers here don't need it, so the wrapper
        // drops it.
        auto* item = zw::MenuItemSprite::create(idle, pressed, [onTap](zw::MenuItem*) { onTap(); });
        item->setName(name);
        item->setPosition(centre);
        menu_->addChild(item);
    }

    // The outcome is read from the audio after the call, and mark and status line follow it
    // together. On failure the mark of the previous track is cleared as well.
    void playTrack(std::size_t i) {
        const SoundEntry& track = sheet::musicTracks()[i];
        zw::Audio& audio = zw::Audio::instance();
        audio.playMusic(track.file, true);
        // A file that is missing or does not decode leaves nothing playing: say so.
        if (!audio.isMusicPlaying()) {
            markPlaying(-1);
            showMusic(track.file + " could not be played");
            zw::log("gallery: music %s could not be played", track.file.c_str());
            return;
        }
        markPlaying(static_cast<int>(i));
        showMusic(track.file + ", looped");
        zw::log("gallery: music %s, looped", track.file.c_str());
    }

    void stopMusic() {
        zw::Audio::instance().stopMusic();
        markPlaying(-1);
        showMusic("off");
        zw::log("gallery: music stopped");
    }

    void playEffect(std::size_t i) {
        const std::string& file = sheet::soundEffects()[i].file;
        // A negative result from playEffect counts as failure and is reported in the status line
        // and in the log.
        const bool played = zw::Audio::instance().playEffect(file) >= 0;
        effectStatus_->setString("Effect: " + file + (played ? "" : " could not be played"));
        zw::log("gallery: effect %s%s", file.c_str(), played ? "" : " could not be played");
    }

    // Moves the mark to track `index` (-1: none).
    void markPlaying(int index) {
        // The old face gets its idle colour and its use text back before the new one is marked. In
        // this order a second tap on the playing track ends with it marked again, not cleared.
        if (playing_ >= 0) setFace(playing_, kIdleFace, sheet::musicTracks()[static_cast<std::size_t>(playing_)].use);
        playing_ = index;
        if (playing_ >= 0) setFace(playing_, kPlayingFace, "playing, looped");
    }

    void setFace(int index, const zw::Color3B& color, const std::string& note) {
        const Face& face = trackFaces_[static_cast<std::size_t>(index)];
        face.plate->setColor(color);
        face.note->setString(note);
    }

    void showMusic(const std::string& what) { musicStatus_->setString("Music: " + what); }

    float unit_ = 1.f;
    zw::Menu* menu_ = nullptr;          // child
    zw::Label* musicStatus_ = nullptr;  // child
    zw::Label* effectStatus_ = nullptr;
    std::vector<Face> trackFaces_;  // the tracks' idle faces, children of their items
    // Doubles as the index into trackFaces_ and musicTracks(), so it must be tested for -1 before
    // use.
    int playing_ = -1;              // the marked track, -1 when none
};

}  // namespace

zw::Node* createSoundSheet(const zw::Size& size) { return SoundSheet::create(size); }

}  // namespace gallery
