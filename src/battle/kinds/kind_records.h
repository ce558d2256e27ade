#pragma once

/// The suborders that the movement, floor-state, item, trap and combine kinds put in a use's presentation order.
#include "battle/act/actor_suborders.h"
#include "battle/act/combine_suborder.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
