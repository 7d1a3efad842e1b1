#pragma once

namespace zelmora {

// Gives the pages the heap holds free back to the system. A game frees what it allocated, but
// the C library keeps the freed pages for later, scattered between those still in use: over many
// games the program's resident memory creeps up by what the heap has spread over. Called between
// games, when nothing is drawn, it costs a walk over the heap.
void releaseFreedMemory();

}  // namespace zelmora
