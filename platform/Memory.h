#pragma once

#include <cstddef>

// Gives the memory the process has freed back to the system. After a very large picture is written, the C
// library keeps the freed heap for the process's next allocations; a board exported once at that size should
// not keep it.
void ReturnFreedMemory();

// Memory for a large picture, taken from the system in one step, ready to be written: a new picture of a
// few megabytes otherwise costs the system one fault per 4 KiB page at its first drawing, which on this kind
// of machine took longer than drawing the pitch into it. Null where the system offers no such memory or the
// size is too small to gain from it; else given back with GiveBackPictureMemory and the same size.
void* TakePictureMemory(std::size_t bytes);
void GiveBackPictureMemory(void* memory, std::size_t bytes);
