// Must not compile: awaiting a sequence held in a variable would let a second
// sequence await it too. The suite compiles this file and expects the
// refusal's message (tests/engine/tests.cmake).
#include "engine/Task.h"

namespace lr {
Task Child() { co_await NextFrame(); }
Task Parent() {
  Task child = Child();
  co_await child;
}
}  // namespace lr
