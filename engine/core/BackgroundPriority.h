#pragma once

namespace engine {

// Gives the calling thread the lowest priority the system grants without asking (Linux's
// nice 19): it runs on what other threads leave and gets a core of its own once the rest idle.
// For work that may finish late but must not slow what is on screen, such as a worker making a
// sound ahead while the first frames are drawn. Lasts for the thread's life. Does nothing where
// threads have no priority of their own (and on the web). A refusal leaves the thread as it was.
void runAtBackgroundPriority();

}  // namespace engine
