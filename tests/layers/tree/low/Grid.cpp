#include "low/Grid.h"

#include "high/Board.h"
