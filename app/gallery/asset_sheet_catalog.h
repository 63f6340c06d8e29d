// What the asset sheets show: every picture, character and sound the game ships
// in res/, grouped the way the game uses them. The engine lists no folders, so
// the lists are kept here by hand; tests/app/asset_sheet_test.cpp holds them
// against res/, so a new file cannot be left off a sheet.
#pragma once

#include <string>
#include <vector>

#include "zw/Math.h"

namespace gallery::sheet {

// Pictures of one kind, drawn at one common scale times `weight`, on tiles of
// `backing` (so outlines and see-through parts show on the dark page).
struct PictureGroup {
    std::string caption;
    float weight = 1.f;
    zw::Color3B backing;
    std::vector<std::string> files;  // names under res/
};

struct PictureSheet {
    std::vector<PictureGroup> groups;
};

struct CharacterGroup {
    std::string caption;
    std::vector<std::string> files;  // "res/Skeleton_....csb", as the game names them
};

struct SoundEntry {
    std::string file;  // name under res/
    std::string use;   // where the game plays it, shown under the name
};

inline const zw::Color3B kPaperTile{212, 206, 202};
inline const zw::Color3B kSkyTile{150, 200, 246};
inline const zw::Color3B kDarkTile{58, 62, 80};

// The picture sheets in page order.
inline const std::vector<PictureSheet>& pictureSheets() {
    static const std::vector<PictureSheet> sheets = {
        {{
            {"Rooms and places (backgrounds)",
             1.f,
             kDarkTile,
             {"room.png", "room_bed.png", "shop.png", "kaizou.png", "pachiya.png"}},
            {"Championship stage", 0.5f, kDarkTile, {"stage.png"}},
            {"Backdrops: the trainings, status, a later story",
             0.6f,
             kDarkTile,
             {"training_back_0.png", "training_back_1.png", "training_back_2.png", "training_back_3.png",
              "training_back_4.png", "training_back_5.png", "status_back.png", "story_later.png"}},
        }},
        {{
            {"Sky layers of the jump (over the sky colour)",
             1.f,
             kSkyTile,
             {"cloud_far.png", "cloud_middle.png", "cloud_near.png"}},
            {"Flyers of the opening story", 1.3f, kDarkTile, {"tissue.png", "tissue_en.png"}},
            {"How-to pages",
             0.95f,
             kDarkTile,
             {"howto_en_0.png", "howto_en_1.png", "howto_en_2.png", "howto_en_3.png", "howto_en_4.png",
              "howto_en_5.png", "howto_jp_0.png", "howto_jp_1.png", "howto_jp_2.png", "howto_jp_3.png",
              "howto_jp_4.png", "howto_jp_5.png"}},
        }},
        {{
            {"Frames, gauge and ring",
             1.f,
             kPaperTile,
             {"type_back.png", "alert_back.png", "label_back.png", "gauge.png", "progress.png", "status_panel.png",
              "status_ribbon.png", "energy_frame.png", "push_burst.png"}},
            {"Switches, selection and sold-out marks",
             1.f,
             kPaperTile,
             {"switch_on.png", "switch_off.png", "selectFrame.png", "out.png"}},
            {"Action tabs (Japanese, English)",
             1.f,
             kPaperTile,
             {"tab_0.png", "tab_1.png", "tab_2.png", "tab_3.png", "tab_4.png", "tab_en_0.png", "tab_en_1.png",
              "tab_en_2.png", "tab_en_3.png", "tab_en_4.png"}},
        }},
        {{
            {"Trainings", 1.f, kPaperTile,
             {"trainingIcon_0.png", "trainingIcon_1.png", "trainingIcon_2.png", "trainingIcon_3.png",
              "trainingIcon_4.png", "trainingIcon_5.png"}},
            {"Shop items", 1.f, kPaperTile,
             {"item_0.png", "item_1.png", "item_2.png", "item_3.png", "item_4.png", "item_5.png", "item_6.png",
              "item_7.png"}},
            {"Top-bar icons and gain arrows", 1.f, kPaperTile,
             {"heart.png", "medal.png", "sun.png", "camera.png", "arrow_none.png", "arrow_small.png",
              "arrow_big.png", "arrow_max.png"}},
        }},
    };
    return sheets;
}

// The ten animated characters, one row each.
inline const std::vector<CharacterGroup>& characterGroups() {
    static const std::vector<CharacterGroup> groups = {
        {"Everyday outfit, body types 0 to 3",
         {"res/Skeleton_0_0.csb", "res/Skeleton_0_1.csb", "res/Skeleton_0_2.csb", "res/Skeleton_0_3.csb"}},
        {"Competition outfit, body types 0 to 3",
         {"res/Skeleton_1_0.csb", "res/Skeleton_1_1.csb", "res/Skeleton_1_2.csb", "res/Skeleton_1_3.csb"}},
        {"Shopkeeper and the secret gym's coach", {"res/Skeleton_shop.csb", "res/Skeleton_kaizo.csb"}},
    };
    return groups;
}

// Tracks play looped, as the scenes play them.
inline const std::vector<SoundEntry>& musicTracks() {
    static const std::vector<SoundEntry> tracks = {
        {"room_bgm.mp3", "the heroine's room"},
        {"pachiya_bgm.mp3", "parlour, first story"},
        {"end_bgm.mp3", "story after a rebirth"},
        {"shop_bgm.mp3", "the shop"},
        {"remodel_bgm.mp3", "the secret gym"},
        {"zwoop_bgm.mp3", "the championship jump"},
    };
    return tracks;
}

inline const std::vector<SoundEntry>& soundEffects() {
    static const std::vector<SoundEntry> effects = {
        {"p.mp3", "taps, count-down"},
        {"cancel.mp3", "back, close"},
        {"shu.mp3", "picking an icon"},
        {"coin.mp3", "money"},
        {"chime.mp3", "a delivery"},
        {"pinpon.mp3", "a success"},
        {"buu.mp3", "a failure"},
        {"huwa.mp3", "energy drink"},
        {"kin.mp3", "PUSH! is live"},
        {"shot.mp3", "gauge stopped"},
        {"pyun.mp3", "the launch"},
    };
    return effects;
}

}  // namespace gallery::sheet
