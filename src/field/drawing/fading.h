#pragma once

#include "device/model/model_material.h"

// The hooks of a material that fades while it stands between the camera and its target.

/// Moves the fade on. While the material is not whole, it belongs to the `alpha` group.
void TransUpdate(const ModelSubset& subset, double seconds);

void TransDrawSubset(const ModelSubset& subset);
