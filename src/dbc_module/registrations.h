/*
 * Declares registerModel, which binds every DBC model class on a module.
 */
#pragma once

#include <pybind11/pybind11.h>

namespace canbus {

void registerModel(pybind11::module_& m);

}  // namespace canbus
