#pragma once
#include <dlfcn.h>

// The GL drivers SDL's offscreen window loads and unloads again. They keep allocations to the end, and a
// leak report can only name (and the suppression file match) a library still mapped: keep them mapped.
inline void KeepGlDriversMapped() {
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libdbus-1.so.3",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}
