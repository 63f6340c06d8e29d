// The game's content files are in the shape the rules and scenes read.
#include <gtest/gtest.h>

#include <string>

#include "zw/FileUtils.h"
#include "zw/Value.h"

namespace {

// Every listed key holds a non-empty text.
void expectTexts(const zw::ValueMap& row, std::initializer_list<const char*> keys, const std::string& where) {
    for (const char* key : keys) {
        auto it = row.find(key);
        // A failed ASSERT leaves only this helper, so the caller goes on with its next row.
        ASSERT_NE(it, row.end()) << where << " lacks " << key;
        // The type is checked as well as the text, so a number stored under a text key fails.
        EXPECT_EQ(it->second.getType(), zw::Value::Type::String) << where << " " << key;
        EXPECT_FALSE(it->second.asString().empty()) << where << " " << key;
    }
}

TEST(ContentFiles, CatalogueListsItemKAtPositionK) {
    const zw::ValueMap items = zw::FileUtils::instance().getValueMapFromFile("ItemData.plist");
    ASSERT_GE(items.size(), 8u);
    // With n entries and every key from 0 to n - 1 found, there can be no gap and no stray key.
    for (std::size_t pos = 0; pos < items.size(); ++pos) {
        const std::string key = std::to_string(pos);
        ASSERT_TRUE(items.count(key)) << key;
        const zw::ValueMap& item = items.at(key).asValueMap();
        ASSERT_TRUE(item.count("ID") && item.count("Price") && item.count("MaxCount")) << key;
        // Only the first eight positions must carry their own number as ID; later entries may use
        // another.
        if (pos < 8) {
            EXPECT_EQ(item.at("ID").asInt(), static_cast<int>(pos));
        }
        EXPECT_GT(item.at("Price").asInt(), 0) << key;
        EXPECT_GE(item.at("MaxCount").asInt(), 1) << key;
        expectTexts(item, {"Name", "Name_en", "Explain", "Explain_en", "SubText", "SubText_en"}, "item " + key);
    }
}

TEST(ContentFiles, PrizeRowsAscendAndCoverTheHighestLaunch) {
    const zw::ValueVector rows = zw::FileUtils::instance().getValueVectorFromFile("prize.plist");
    ASSERT_FALSE(rows.empty());
    // Starts below zero so that a first border of 0 passes. The comparison is strict, so two rows
    // with the same border fail.
    float previous = -1.f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const zw::ValueMap& row = rows[i].asValueMap();
        ASSERT_TRUE(row.count("border")) << i;
        EXPECT_GT(row.at("border").asFloat(), previous) << "row " << i;
        previous = row.at("border").asFloat();
        expectTexts(row, {"prize", "prize_jp", "serif", "serif_jp"}, "prize row " + std::to_string(i));
    }
    // The last border must be at least 255 + 127.5 = 382.5.
    EXPECT_GE(previous, 255.f + 255.f / 2.f);
}

TEST(ContentFiles, HintsAndHowToPages) {
    const zw::ValueVector hints = zw::FileUtils::instance().getValueVectorFromFile("hint.plist");
    EXPECT_GE(hints.size(), 10u);
    for (std::size_t i = 0; i < hints.size(); ++i) expectTexts(hints[i].asValueMap(), {"jp", "en"}, "hint " + std::to_string(i));

    const zw::ValueVector pages = zw::FileUtils::instance().getValueVectorFromFile("howto.plist");
    // The number of pages is exact, while the hints above have only a lower limit.
    EXPECT_EQ(pages.size(), 6u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        expectTexts(pages[i].asValueMap(), {"title", "detail", "title_jp", "detail_jp"}, "page " + std::to_string(i));
    }
}

}  // namespace
