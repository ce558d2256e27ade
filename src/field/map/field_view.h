#pragma once

#include "field/directives/field_extend.h"

// Turns a field's settings into the device's camera, lights and fog. A scene does this every frame before it draws.

/// At azimuth 0 the eye is on the -z side of the target, and a positive elevation raises it.
[[nodiscard]] math::vec3_t CameraEye(const field_camera_t& camera);

/// Looks from the camera's eye at its target plus the offset and the shake. A shake takes three random draws.
void SetFieldView(const SFieldExtend& settings);

// These move each value toward its goal by its lag, which is counted in steps of `step` seconds; a step of 0 jumps.
// True while a lagging value is still more than 0.01 away.
bool ApproachCamera(SFieldExtend& settings, const field_camera_t& goal, double seconds, double step);
bool ApproachPerspective(SFieldExtend& settings, const _FLDPERS& goal, double seconds, double step);

/// Without any enabled light it only switches lighting off.
void ApplyLights(const SFieldExtend& settings);
void ApplyAmbient(const SFieldExtend& settings);
void ApplyFog(const SFieldExtend& settings);

/// All four channels of a colour times the settings' light scale.
[[nodiscard]] gfx::color_t light_scaled(gfx::color_t color, const SFieldExtend& settings);
