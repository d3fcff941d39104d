#pragma once
// Everything of the imaging base library in one include.
#include "libs/imaging/buffers.h"
#include "libs/imaging/colorspace.h"
#include "libs/imaging/display.h"
#include "libs/imaging/display_queue.h"
#include "libs/imaging/row_scaling.h"
