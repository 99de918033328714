/*
 * Declares registerModel, which module.cpp calls to bind the model classes.
 */
#pragma once

#include <pybind11/pybind11.h>

namespace linbus {

void registerModel(pybind11::module_& m);

}  // namespace linbus
