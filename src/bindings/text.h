#pragma once

// Texts between C++ and Python.

#include <pybind11/pybind11.h>
#include <pybind11/typing.h>

#include <string>
#include <vector>

namespace bind_util {

namespace py = pybind11;

// Diagnostic texts can quote a lone byte of a UTF-8 sequence; escape such
// bytes as \xNN so a diagnostic is always readable.
inline py::str readableText(const std::string& text) {
    PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "backslashreplace");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

// A list of texts made straight from the strings; invalid UTF-8 raises
// UnicodeDecodeError, as the caster of one string does.
inline py::typing::List<py::str> textList(const std::vector<std::string>& texts) {
    py::typing::List<py::str> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        PyObject* text = PyUnicode_DecodeUTF8(texts[i].data(), static_cast<Py_ssize_t>(texts[i].size()), nullptr);
        if (!text) throw py::error_already_set();
        PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), text);
    }
    return out;
}

// The UTF-8 bytes of a Python str; raises for a str that has none (lone
// surrogates).
inline std::string utf8Of(py::handle text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!data) throw py::error_already_set();
    return std::string(data, static_cast<size_t>(size));
}

// "module.QualifiedName" of a class, as error messages name it: a Python
// text, which shows a name that is not UTF-8 (a lone surrogate) as Python
// shows it.
inline py::str dottedName(py::handle cls) {
    return py::str("{}.{}").format(cls.attr("__module__"), cls.attr("__qualname__"));
}

[[noreturn]] inline void throwTypeError(py::handle message) {
    PyErr_SetObject(PyExc_TypeError, message.ptr());
    throw py::error_already_set();
}

}  // namespace bind_util
