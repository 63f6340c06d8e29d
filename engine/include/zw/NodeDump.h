// A readable picture of the scene graph, for scripts, tests and bug reports.
// One line per node in drawing order, two spaces of indent per level:
//     Sprite name="logo" tag=3 pos=(320,568) size=(200,100) opacity=255 visible=yes text="..."
// Numbers have at most two decimals; text= appears only when describe() says
// something, with \ " and control characters escaped so a node stays on one line.
#pragma once

#include <string>

namespace zw {

class Node;

std::string dumpNodeLine(const Node& node);
std::string dumpNodeTree(const Node& root);
// The running scene's tree, or "(no running scene)\n".
std::string dumpRunningScene();

}  // namespace zw
