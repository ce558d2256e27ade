#pragma once

#include "content/sources/json.h"
#include "platform/os/byte_io.h"

// The battle's tuning values, by id, each with the reason it has its value:
//
//     {"cells": {"34": {"value": 0.9, "why": "a repair is useless above this share of its stat"}}}
//
// A whole number is an int, a number with a fraction a real (float when it is exact as one), true and false truth
// values, null an empty cell, whose readers take their own default. The sentinel cells are added; every cell that the
// source leaves out is 0.
namespace content {

[[nodiscard]] os::bytes_t build_config(const json_t& source);

} // namespace content
