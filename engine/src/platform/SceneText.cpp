/*
 * Lists the texts on screen by walking the running scene and then the overlay, in drawing order,
 * and searches that list for a wanted text. The list is rebuilt on every call, while the table of
 * paired texts lasts until it is cleared. A search also accepts the texts paired with the wanted
 * one, so pairs must be noted before the lookup.
 */
#include "zw/SceneText.h"

#include <unordered_map>

#include "zw/Director.h"
#include "zw/Node.h"
#include "zw/Printable.h"
#include "zw/Scene.h"

namespace zw {
namespace {

// Each text to the texts it was paired with (usually one).
std::unordered_map<std::string, std::vector<std::string>>& pairs() {
    static std::unordered_map<std::string, std::vector<std::string>> table;
    return table;
}

void addPair(std::string_view from, std::string_view to) {
    auto& known = pairs()[std::string(from)];
    for (const std::string& t : known)
        if (t == to) return;
    known.emplace_back(to);
}

// Children with a negative z order go before their parent, the others after it. The first loop
// stops at the first non-negative child, so it relies on children being sorted by z order.
void collect(Node* node, std::vector<ShownText>& out) {
    if (!node->isVisible()) return;
    // A transparent node hides its children only when its opacity passes to them.
    const bool transparent = node->getDisplayedOpacity() == 0;
    if (transparent && node->isCascadeOpacityEnabled()) return;
    std::string text = transparent ? std::string() : node->describe();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], out);
    if (!text.empty()) out.push_back({node, std::move(text)});
    for (; i < children.size(); ++i) collect(children[i], out);
}

// The names a wanted text goes by: itself and its counterparts.
std::vector<std::string> namesOf(const std::string& wanted) {
    std::vector<std::string> names{wanted};
    auto it = pairs().find(wanted);
    if (it != pairs().end()) names.insert(names.end(), it->second.begin(), it->second.end());
    return names;
}

}  // namespace

void noteTranslation(std::string_view a, std::string_view b) {
    // An empty name would be found inside every text by the partial search in findShownText.
    if (a == b || a.empty() || b.empty()) return;
    addPair(a, b);
    addPair(b, a);
}

void clearTranslations() { pairs().clear(); }

std::vector<ShownText> shownTexts() {
    std::vector<ShownText> out;
    Director& director = Director::instance();
    if (Scene* scene = director.getRunningScene()) collect(scene, out);
    if (Node* overlay = director.getOverlay()) collect(overlay, out);
    return out;
}

Node* findShownText(const std::string& wanted) {
    const auto shown = shownTexts();
    const auto names = namesOf(wanted);
    // Going backwards lets the text drawn last win. Exact matches are tried over the whole list
    // first: with "Play" drawn beneath "Play again", wanting "Play" finds the former.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        for (const std::string& n : names)
            if (it->text == n) return it->node;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        for (const std::string& n : names)
            if (it->text.find(n) != std::string::npos) return it->node;
    return nullptr;
}

std::string describeShownTexts() {
    std::string out;
    for (const ShownText& t : shownTexts()) {
        std::string oneLine = t.text;
        for (char& c : oneLine)
            if (c == '\n') c = ' ';
        out += "  \"" + printable(oneLine) + "\"\n";
    }
    return out.empty() ? "  (no text on screen)\n" : out;
}

}  // namespace zw
