#pragma once

#include "device/model/model_material.h"

// The draw hooks of a field's materials.

/// Draws a material as its settings and FieldState::pass ask: with the field shader, a shadow stage or texture stages.
void FieldDrawSubset(const ModelSubset& subset);

/// Draws only the shape, which marks where pocket materials show.
void ClipDrawSubset(const ModelSubset& subset);
