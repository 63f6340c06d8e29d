/*
 * Tells where a displayed text may break, as byte offsets into UTF-8. Loading joins each entry's
 * phrases into one string and files it either as an exact text or, if it holds a printf field, as
 * a template of literal and field tokens. A lookup tries the exact texts first, then the
 * templates, those with the most literal text first. A matching template yields the start of each
 * token in the filled text, and the stored cuts are moved to those places.
 */
#include "PhraseBook.h"

#include <algorithm>
#include <memory>

#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/TextPhrases.h"

namespace {

// Bytes of the form 10xxxxxx continue a character, so no break may come before one. A three-byte
// kana has two of them.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// The printf field at s[i] ("%d", "%.1f", "%s"), as tools/phrases/make_phrases.js
// reads one; 0 when none begins there. "%%" is a field of its own kind.
std::size_t fieldLength(const std::string& s, std::size_t i) {
    // Reads flags, width, precision, length and conversion in that order. "%.1f" gives 4, "%%"
    // gives 2, and a "%5" that ends the text gives 0.
    if (s[i] != '%') return 0;
    std::size_t k = i + 1;
    while (k < s.size() && std::string_view("-+ #0").find(s[k]) != std::string_view::npos) ++k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
    // The point is taken only with a digit after it, so "%.f" is not a field.
    if (k + 1 < s.size() && s[k] == '.' && s[k + 1] >= '0' && s[k + 1] <= '9') {
        ++k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
    }
    // The first match is taken, so "hh" must come before "h"; otherwise "%hhd" would leave an "h"
    // where the conversion is expected.
    for (const char* length : {"hh", "ll", "h", "l", "z"}) {
        if (s.compare(k, std::char_traits<char>::length(length), length) == 0) {
            k += std::char_traits<char>::length(length);
            break;
        }
    }
    if (k < s.size() && std::string_view("diouxXfFeEgGcs%").find(s[k]) != std::string_view::npos) return k + 1 - i;
    return 0;
}

// The characters a filled-in field may be made of; "" for any (a "%s").
std::string_view fieldCharacters(char conversion) {
    // The space allows for padding to a width, and the letters in the float set cover "inf" and
    // "nan". match() handles 's' and 'c' itself before it asks here.
    switch (conversion) {
    case 's': return "";
    case 'x': case 'X': return " 0123456789abcdefABCDEF";
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': return " +-0123456789.eEinfaINFA";
    default: return " +-0123456789";
    }
}

}  // namespace

void PhraseBook::install() {
    // Read the first time a label asks, so a game shown in English never reads it.
    auto book = std::make_shared<PhraseBook>();
    // Book and flag are shared pointers, so every copy of the provider uses the same ones. The
    // flag is set before the load, so a failed read is not tried again for each label.
    auto loaded = std::make_shared<bool>(false);
    zw::setPhraseProvider([book, loaded](std::string_view text) {
        if (!*loaded) {
            *loaded = true;
            book->load(kFile);
        }
        return book->getPhrases(text);
    });
}

bool PhraseBook::load(const std::string& file) {
    if (zw::FileUtils::instance().fullPathForFilename(file).empty()) {
        zw::log("PhraseBook: %s not found; Japanese lines break between any two characters", file.c_str());
        return false;
    }
    return load(zw::FileUtils::instance().getValueVectorFromFile(file));
}

// Nothing is cleared first: entries add to those already held. A bad entry is counted and skipped
// without stopping the rest.
bool PhraseBook::load(const zw::ValueVector& entries) {
    std::size_t bad = 0;
    for (const zw::Value& value : entries) {
        Entry entry;
        if (readEntry(value, entry)) {
            addEntry(std::move(entry));
        } else {
            ++bad;
        }
    }
    if (bad) zw::log("PhraseBook: %zu entries are not lists of phrases; their texts break by character", bad);
    // The most specific template must be tried first: a bare "%s" has no literal bytes and matches
    // any text, so it would hide "HP %d". Equal ones keep their order in the list.
    std::stable_sort(templates_.begin(), templates_.end(),
                     [](const Template& a, const Template& b) { return a.literalBytes > b.literalBytes; });
    if (size() == 0) {
        zw::log("PhraseBook: no phrases read; Japanese lines break between any two characters");
        return false;
    }
    return true;
}

// An entry: its phrases, each a non-empty string or a list of such pieces.
bool PhraseBook::readEntry(const zw::Value& value, Entry& entry) {
    if (value.getType() != zw::Value::Type::Vector || value.asValueVector().empty()) return false;
    for (const zw::Value& phrase : value.asValueVector()) {
        const bool pieces = phrase.getType() == zw::Value::Type::Vector;
        // A single string is wrapped in a list of one, so both forms go through the same loop.
        const zw::ValueVector one{phrase};
        const zw::ValueVector& parts = pieces ? phrase.asValueVector() : one;
        if (parts.empty()) return false;
        // The offset is noted before the piece is appended. "AB" followed by the list "CD", "E"
        // gives the text "ABCDE", starts 0 and 2, and a cut at 4.
        for (std::size_t k = 0; k < parts.size(); ++k) {
            // A failure here leaves the entry half filled; load() then drops it.
            if (parts[k].getType() != zw::Value::Type::String || parts[k].asString().empty()) return false;
            (k == 0 ? entry.phrases.starts : entry.phrases.cuts).push_back(entry.written.size());
            entry.written += parts[k].asString();
        }
    }
    return true;
}

void PhraseBook::addEntry(Entry entry) {
    Template t = parseTemplate(entry);
    const bool hasField = std::any_of(t.tokens.begin(), t.tokens.end(), [](const Token& k) { return k.field; });
    if (hasField) {
        templates_.push_back(std::move(t));
    } else {
        // A text listed twice keeps the phrases of its later entry.
        exact_[entry.written] = std::move(entry.phrases);
    }
}

// "HP %d/%d" becomes the tokens "HP ", "%d", "/" and "%d", with 4 literal bytes. Cuts are kept as
// a token and an offset within it, because the length of a filled field is not known yet.
PhraseBook::Template PhraseBook::parseTemplate(const Entry& entry) {
    const std::string& written = entry.written;
    Template t;
    t.written = written;
    std::vector<std::size_t> writtenEnds;
    for (std::size_t i = 0; i < written.size();) {
        const std::size_t n = fieldLength(written, i);
        // A "%%" also has a length but ends in '%', so it goes to the literal text.
        if (n > 0 && written[i + n - 1] != '%') {
            t.tokens.push_back({written.substr(i, n), true, i});
            i += n;
        } else {
            if (t.tokens.empty() || t.tokens.back().field) t.tokens.push_back({"", false, i});
            t.tokens.back().text += written[i];
            i += n > 0 ? n : 1;  // "%%" shows as "%"
            t.literalBytes += 1;
        }
        // The end of each token in the written text. It cannot be worked out from the token's
        // text, since "50%%" takes 4 bytes written and 3 shown.
        writtenEnds.resize(t.tokens.size());
        writtenEnds.back() = i;
    }
    // Turns an offset in the written text into a cut. One inside a field is dropped, since the
    // field's characters are replaced when it is filled in.
    auto place = [&](std::size_t at, bool piece) {
        for (std::size_t k = 0; k < t.tokens.size(); ++k) {
            const Token& token = t.tokens[k];
            if (at < token.from || at >= writtenEnds[k]) continue;
            if (token.field) {
                if (at == token.from) t.cuts.push_back({k, 0, piece});
                return;
            }
            // Bytes shown before the cut: "%%" counts once.
            std::size_t shown = 0;
            // For "5%% up" a cut at byte 3 gives 2, the place after "5%" in the shown text.
            for (std::size_t i = token.from; i < at; ++i, ++shown)
                if (written[i] == '%' && i + 1 < at && written[i + 1] == '%') ++i;
            t.cuts.push_back({k, shown, piece});
            return;
        }
    };
    // Offset 0 is left out because phrasesOfMatch() adds it to every result.
    for (std::size_t at : entry.phrases.starts)
        if (at > 0) place(at, false);
    for (std::size_t at : entry.phrases.cuts) place(at, true);
    return t;
}

bool PhraseBook::match(const Template& t, std::size_t token, std::string_view text, std::size_t at,
                       std::vector<std::size_t>& tokenStarts) const {
    // The match must use up the whole text. On failure the caller tries another length for its
    // field and overwrites the later entries of tokenStarts, so these count only when the result
    // is true.
    if (token == t.tokens.size()) return at == text.size();
    const Token& k = t.tokens[token];
    tokenStarts[token] = at;
    if (!k.field) {
        return text.compare(at, k.text.size(), k.text) == 0 && match(t, token + 1, text, at + k.text.size(), tokenStarts);
    }
    const char conversion = k.text.back();
    if (conversion == 's') {
        // Tries the shortest filling first, the empty one included, and ends only between
        // characters.
        for (std::size_t end = at; end <= text.size(); ++end) {
            if (end < text.size() && isContinuationByte(text[end])) continue;
            if (match(t, token + 1, text, end, tokenStarts)) return true;
        }
        return false;
    }
    if (conversion == 'c') {
        std::size_t end = at + 1;
        while (end < text.size() && isContinuationByte(text[end])) ++end;
        // The length test comes first because end is at + 1 even when the text is already used up.
        return at < text.size() && match(t, token + 1, text, end, tokenStarts);
    }
    const std::string_view allowed = fieldCharacters(conversion);
    // Takes the longest run and gives back one character at a time, down to one. For "%d0円" and
    // the text "100円" the run "100" fails and "10" matches.
    std::size_t end = at;
    while (end < text.size() && allowed.find(text[end]) != std::string_view::npos) ++end;
    for (; end > at; --end) {
        if (match(t, token + 1, text, end, tokenStarts)) return true;
    }
    return false;
}

zw::TextPhrases PhraseBook::phrasesOfMatch(const Template& t, std::string_view text,
                                           const std::vector<std::size_t>& tokenStarts) const {
    zw::TextPhrases out;
    out.starts.push_back(0);
    for (const Cut& cut : t.cuts) (cut.piece ? out.cuts : out.starts).push_back(tokenStarts[cut.token] + cut.offset);
    // What was put in for a "%s" breaks as its own entry says, else by character.
    for (std::size_t k = 0; k < t.tokens.size(); ++k) {
        // Only a "%s" gets breaks inside; numbers and single characters stay whole.
        if (!t.tokens[k].field || t.tokens[k].text.back() != 's') continue;
        const std::size_t from = tokenStarts[k];
        // A field ends where the next token starts, or at the end of the text.
        const std::size_t to = k + 1 < t.tokens.size() ? tokenStarts[k + 1] : text.size();
        // Only exact texts are searched, so an inserted text that would match a template breaks by
        // character. Offset 0 of the inserted text adds no break; whether one is allowed there is
        // the template's choice.
        auto inner = exact_.find(text.substr(from, to - from));
        if (inner != exact_.end()) {
            for (std::size_t s : inner->second.starts)
                if (s > 0) out.starts.push_back(from + s);
            for (std::size_t s : inner->second.cuts) out.cuts.push_back(from + s);
        } else {
            for (std::size_t i = from + 1; i < to; ++i)
                if (!isContinuationByte(text[i])) out.starts.push_back(i);
        }
    }
    return out;
}

zw::TextPhrases PhraseBook::getPhrases(std::string_view text) const {
    if (auto it = exact_.find(text); it != exact_.end()) return it->second;
    std::vector<std::size_t> tokenStarts;
    for (const Template& t : templates_) {
        // match() writes by token index, so the list must have one slot per token before the call.
        tokenStarts.assign(t.tokens.size(), 0);
        if (match(t, 0, text, 0, tokenStarts)) return phrasesOfMatch(t, text, tokenStarts);
    }
    // An empty result, without even the start at 0, means that no entry knows the text.
    return {};
}

// Compares with the text as written in the list, fields unfilled: "HP %d" is found here, while
// getPhrases() expects "HP 20".
bool PhraseBook::hasEntry(const std::string& text) const {
    if (exact_.count(text)) return true;
    return std::any_of(templates_.begin(), templates_.end(), [&](const Template& t) { return t.written == text; });
}
