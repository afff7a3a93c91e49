#ifndef PLATFORM_THREADS_H
#define PLATFORM_THREADS_H

// Whether the program may start threads of its own. The desktop can; the
// browser build runs on the page's one thread (no shared memory for workers),
// so work that would go to a thread is done at once there.
bool ThreadsAvailable();

#endif
