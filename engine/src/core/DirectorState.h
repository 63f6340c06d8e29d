// What nodes and the director share about entering scenes, without reaching
// into the director itself.
#pragma once

namespace zw {
class Node;
class Scene;
}  // namespace zw

namespace zw::detail {

// True once `scene` has had onEnterTransitionDidFinish from the director and has
// not left the screen since. A child added to such a scene gets it at once.
bool hasFinishedEntering(const Scene* scene);

// Calls node->onEnterTransitionDidFinish() unless the node already had it in the
// delivery now under way (a handler that adds children and then calls the base
// version would otherwise reach them twice).
void deliverEnterFinished(Node* node);

}  // namespace zw::detail
