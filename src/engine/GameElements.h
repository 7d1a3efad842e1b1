#pragma once

namespace zelmora {

// The player's moves of the falling figure: sideways, a turn, a drop.
enum class Move { Rotate, Left, Right, Drop };

// Numbered as the help tour numbers them.
enum class Sound { Zelmora = 1, Down, Left, Right, Rotate, Drop, DelLine };

}  // namespace zelmora
