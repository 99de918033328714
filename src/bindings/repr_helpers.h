#pragma once

// Pieces of the __repr__ and __str__ texts that go through Python.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "bindings/text.h"
#include "bindings/to_python.h"

namespace bind_util {

namespace py = pybind11;

// The Python repr, in UTF-8, of a copy of value: an enumeration member, a
// model object, any value with a caster. The class's __repr__ is what speaks,
// also when Python code has replaced it. The copy goes to Python as a new
// object: casting the original would hand back an existing Python object of
// it (a view, or an instance of a Python subclass).
template <class T>
std::string reprOfCopy(const T& value) {
    return utf8Of(py::repr(objectOwning(value)));
}

// "[" the repr of a copy of each element, ", " between two, "]".
template <class T>
std::string reprOfList(const std::vector<T>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += ", ";
        out += reprOfCopy(items[i]);
    }
    out += ']';
    return out;
}

// __str__ of every class: the repr of a copy made into an object of the
// registered class, so a subclass's own __repr__ does not change str().
template <class T>
py::str strOfCopy(const T& self) {
    return py::repr(objectOwning(self));
}

}  // namespace bind_util
