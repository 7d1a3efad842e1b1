#pragma once

#include "low/Cell.h"
