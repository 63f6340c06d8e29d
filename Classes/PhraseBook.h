// Where the game's Japanese texts may break between lines: the phrases of every
// text the game can show, found by BudouX when res/phrases.plist was made
// (scripts/phrases). A text shown with its printf fields filled in ("心が3上がった！")
// matches its template ("心が%d上がった！"); an item name or a hint put in for a "%s"
// brings its own phrases. The book is the labels' phrase provider (zw/TextPhrases.h).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zw/TextPhrases.h"
#include "zw/Value.h"

class PhraseBook {
public:
    static constexpr const char* kFile = "phrases.plist";

    // Makes the labels ask the game's book, which reads kFile the first time a
    // label needs it (a missing or malformed file: one log line, and Japanese breaks
    // by character as before).
    static void install();

    // Reads the entries of a phrase file: an array with, per text, the array of
    // its phrases in order, each a string or the array of its pieces (where a
    // phrase too long for a line may be cut). False with a log line when it holds
    // none; malformed entries are left out with a log line.
    bool load(const std::string& file);
    bool load(const zw::ValueVector& entries);

    // Where the phrases of `text` begin (0 first) and where they may be cut, as
    // byte offsets; no starts when no entry matches it.
    zw::TextPhrases getPhrases(std::string_view text) const;
    // True when the book has the entry written `text`, a template's fields as written.
    bool hasEntry(const std::string& text) const;
    std::size_t size() const { return exact_.size() + templates_.size(); }

private:
    struct Token {
        std::string text;     // the literal as shown ("%%" read as "%"), or the field ("%d")
        bool field = false;
        std::size_t from = 0; // where it begins in the entry as written
    };
    struct Cut {
        std::size_t token = 0;   // the token a phrase (or a piece) begins in
        std::size_t offset = 0;  // bytes into that token as shown
        bool piece = false;      // a cut inside a phrase, not a phrase's start
    };
    struct Template {
        std::string written;
        std::vector<Token> tokens;
        std::vector<Cut> cuts;
        std::size_t literalBytes = 0;
    };

    // A text as written, with the offsets where its phrases begin and may be cut.
    struct Entry {
        std::string written;
        zw::TextPhrases phrases;
    };
    static bool readEntry(const zw::Value& value, Entry& entry);
    void addEntry(Entry entry);
    static Template parseTemplate(const Entry& entry);
    bool match(const Template& t, std::size_t token, std::string_view text, std::size_t at,
               std::vector<std::size_t>& tokenStarts) const;
    zw::TextPhrases phrasesOfMatch(const Template& t, std::string_view text,
                                   const std::vector<std::size_t>& tokenStarts) const;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A text without fields -> its phrases.
    std::unordered_map<std::string, zw::TextPhrases, TextHash, std::equal_to<>> exact_;
    std::vector<Template> templates_;  // the most literal first
};
