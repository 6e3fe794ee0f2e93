// Test entry point: the log stays quiet on stderr unless a test asks for it.
#include <gtest/gtest.h>

#include "platform/engine/debug.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ember::Debug::SetEchoToStderr(false);
  return RUN_ALL_TESTS();
}
