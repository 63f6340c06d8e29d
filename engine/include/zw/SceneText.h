// The texts on screen, as a tester sees them: what scripts tap, expect and wait
// for. A text is shown when its node and every parent are visible, its displayed
// opacity is above zero, and it is in the running scene or the host overlay.
// Texts are named as the player reads them, in either language: the game notes
// each pair of texts it chooses between (noteTranslation), and a name matches
// its own text or its counterpart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zw {

class Node;

// `a` and `b` are one text in two languages. Cheap to call again with a known pair.
void noteTranslation(std::string_view a, std::string_view b);
// Forgets every noted pair (tests).
void clearTranslations();

struct ShownText {
    Node* node;
    std::string text;
};

// Every shown node that says something, in drawing order (front-most last).
std::vector<ShownText> shownTexts();
// The front-most shown node whose text is `wanted` or its counterpart; failing
// that, the front-most one whose text contains either. Nullptr when none.
Node* findShownText(const std::string& wanted);
// The shown texts, one per line, quoted, for failure reports: each on one line, cut
// to 80 characters with control bytes escaped (zw/Printable.h).
std::string describeShownTexts();

}  // namespace zw
