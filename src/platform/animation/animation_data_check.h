#pragma once
// What `ember check` asks of clips (animations/) and controllers (animators/): names that can
// work, keys in order, events inside the clip and calling methods that exist.
namespace ember {

void RegisterAnimationChecks();

}  // namespace ember
