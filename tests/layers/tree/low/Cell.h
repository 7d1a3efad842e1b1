#pragma once

#include <vector>

#include "low/Grid.h"
