#pragma once
// Pixel buffers of the imaging library: allocated zero-filled, reached through a lock.
// Every call returns non-zero on success.
#include "libs/imaging/imaging_types.h"

#include <cstddef>

// bitsPerPixel 8 or 24; rows are width × bytes per pixel, no padding. flags and reserved
// are accepted as the callers pass them (2 and 0) and not used.
int buf32Alloc(HBUF32* handle, int bitsPerPixel, int width, int height, int flags, int reserved);
// mode 3 = read and write (the only mode); *pixels receives the first row.
int buf32Lock(HBUF32 handle, int mode, uint8_t** pixels);
int buf32Unlock(HBUF32 handle);
int buf32Free(HBUF32 handle);
// Size and depth of a live buffer.
int buf32GetInfo(HBUF32 handle, int* width, int* height, int* bitsPerPixel);

// Largest buffer buf32Alloc hands out, in bytes (default 1 GiB); bigger requests fail as an
// allocation failure does. Lowering it is how tests reach the callers' failure paths.
void buf32SetAllocLimit(size_t bytes);
size_t buf32GetAllocLimit();
// Number of buffers currently allocated (leak checks in tests).
int buf32LiveCount();
