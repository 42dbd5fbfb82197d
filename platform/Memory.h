#pragma once

// Gives the memory the process has freed back to the system. After a very large picture is written, the C
// library keeps the freed heap for the process's next allocations; a board exported once at that size should
// not keep it.
void returnFreedMemory();
