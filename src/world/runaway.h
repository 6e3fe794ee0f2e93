#pragma once
// Runaway: something placed in a chunk that leaves it as soon as the generator builds the chunk
// (a pickup flees ahead of the flame). The generator takes it out of the chunk at its world
// position, so that it outlives the chunk's removal, and removes it at the next restart.
#include "platform/objects/behaviour.h"

namespace ember {

class Runaway : public Behaviour {};

}  // namespace ember
