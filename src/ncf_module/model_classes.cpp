#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "dbc_module/bind_util.h"
#include "ncf/model.h"
#include "ncf_module/registrations.h"
#include "ncf_module/repr.h"

namespace py = pybind11;
using bind_util::objectList;
using bind_util::objectView;
using bind_util::optionalView;
using bind_util::strOfCopy;
using namespace ncf;

// Model classes have no constructor: Python receives them from parse() and
// from their parents. Every class is registered after the classes its
// attributes return.
namespace linbus {

namespace {

void registerInitValue(py::module_& m) {
    py::class_<NcfInitValue>(m, "NcfInitValue")
        .def_readonly("is_array", &NcfInitValue::is_array)
        .def_readonly("scalar", &NcfInitValue::scalar)
        .def_readonly("array_values", &NcfInitValue::array_values)
        .def("__repr__", initValueRepr)
        .def("__str__", strOfCopy<NcfInitValue>);
}

void registerBitrateDefinition(py::module_& m) {
    py::class_<NcfBitrateDefinition>(m, "NcfBitrateDefinition")
        .def_readonly("type", &NcfBitrateDefinition::type)
        .def_readonly("min_br", &NcfBitrateDefinition::min_br)
        .def_readonly("max_br", &NcfBitrateDefinition::max_br)
        .def_readonly("rates", &NcfBitrateDefinition::rates)
        .def_readonly("fixed_rate", &NcfBitrateDefinition::fixed_rate)
        .def("__repr__", bitrateDefinitionRepr)
        .def("__str__", strOfCopy<NcfBitrateDefinition>);
}

void registerGeneralDef(py::module_& m) {
    py::class_<NcfGeneralDef>(m, "NcfGeneralDef")
        .def_readonly("protocol_version", &NcfGeneralDef::protocol_version)
        .def_readonly("supplier_id", &NcfGeneralDef::supplier_id)
        .def_readonly("function_id", &NcfGeneralDef::function_id)
        .def_readonly("variant_id", &NcfGeneralDef::variant_id)
        .def_property_readonly("bitrate", objectView(&NcfGeneralDef::bitrate))
        .def_readonly("sends_wake_up_signal", &NcfGeneralDef::sends_wake_up_signal)
        .def_readonly("volt_from", &NcfGeneralDef::volt_from)
        .def_readonly("volt_to", &NcfGeneralDef::volt_to)
        .def_readonly("temp_from", &NcfGeneralDef::temp_from)
        .def_readonly("temp_to", &NcfGeneralDef::temp_to)
        .def_readonly("conformance", &NcfGeneralDef::conformance)
        .def("__repr__", generalDefRepr)
        .def("__str__", strOfCopy<NcfGeneralDef>);
}

void registerDiagnosticDef(py::module_& m) {
    py::class_<NcfDiagnosticDef>(m, "NcfDiagnosticDef")
        .def_readonly("nad_lhs", &NcfDiagnosticDef::nad_lhs)
        .def_readonly("nad_rhs", &NcfDiagnosticDef::nad_rhs)
        .def_readonly("nad_list", &NcfDiagnosticDef::nad_list)
        .def_readonly("diagnostic_class", &NcfDiagnosticDef::diagnostic_class)
        .def_readonly("p2_min", &NcfDiagnosticDef::p2_min)
        .def_readonly("st_min", &NcfDiagnosticDef::st_min)
        .def_readonly("n_as_timeout", &NcfDiagnosticDef::n_as_timeout)
        .def_readonly("n_cr_timeout", &NcfDiagnosticDef::n_cr_timeout)
        .def_readonly("support_sids", &NcfDiagnosticDef::support_sids)
        .def_readonly("max_message_length", &NcfDiagnosticDef::max_message_length)
        .def("__repr__", diagnosticDefRepr)
        .def("__str__", strOfCopy<NcfDiagnosticDef>);
}

void registerSignalProperties(py::module_& m) {
    py::class_<NcfSignalProperties>(m, "NcfSignalProperties")
        .def_property_readonly("init_value", objectView(&NcfSignalProperties::init_value))
        .def_readonly("size", &NcfSignalProperties::size)
        .def_readonly("offset", &NcfSignalProperties::offset)
        .def_readonly("encoding_name", &NcfSignalProperties::encoding_name)
        .def("__repr__", signalPropertiesRepr)
        .def("__str__", strOfCopy<NcfSignalProperties>);
}

void registerSignalDef(py::module_& m) {
    py::class_<NcfSignalDef>(m, "NcfSignalDef")
        .def_readonly("name", &NcfSignalDef::name)
        .def_property_readonly("properties", objectView(&NcfSignalDef::properties))
        .def("__repr__", signalDefRepr)
        .def("__str__", strOfCopy<NcfSignalDef>);
}

void registerFrameProperties(py::module_& m) {
    py::class_<NcfFrameProperties>(m, "NcfFrameProperties")
        .def_readonly("length", &NcfFrameProperties::length)
        .def_readonly("min_period", &NcfFrameProperties::min_period)
        .def_readonly("max_period", &NcfFrameProperties::max_period)
        .def_readonly("event_triggered_frame", &NcfFrameProperties::event_triggered_frame)
        .def("__repr__", framePropertiesRepr)
        .def("__str__", strOfCopy<NcfFrameProperties>);
}

void registerSingleFrame(py::module_& m) {
    py::class_<NcfSingleFrame>(m, "NcfSingleFrame")
        .def_readonly("kind", &NcfSingleFrame::kind)
        .def_readonly("name", &NcfSingleFrame::name)
        .def_property_readonly("properties", objectView(&NcfSingleFrame::properties))
        .def_property_readonly("signals", objectList(&NcfSingleFrame::signals))
        .def("__repr__", singleFrameRepr)
        .def("__str__", strOfCopy<NcfSingleFrame>);
}

void registerLogicalValue(py::module_& m) {
    py::class_<NcfLogicalValue>(m, "NcfLogicalValue")
        .def_readonly("signal_value", &NcfLogicalValue::signal_value)
        .def_readonly("text_info", &NcfLogicalValue::text_info)
        .def("__repr__", logicalValueRepr)
        .def("__str__", strOfCopy<NcfLogicalValue>);
}

void registerPhysicalRange(py::module_& m) {
    py::class_<NcfPhysicalRange>(m, "NcfPhysicalRange")
        .def_readonly("min_value", &NcfPhysicalRange::min_value)
        .def_readonly("max_value", &NcfPhysicalRange::max_value)
        .def_readonly("scale", &NcfPhysicalRange::scale)
        .def_readonly("offset_val", &NcfPhysicalRange::offset_val)
        .def_readonly("text_info", &NcfPhysicalRange::text_info)
        .def("__repr__", physicalRangeRepr)
        .def("__str__", strOfCopy<NcfPhysicalRange>);
}

void registerEncodingValue(py::module_& m) {
    py::class_<NcfEncodingValue>(m, "NcfEncodingValue")
        .def_readonly("type", &NcfEncodingValue::type)
        .def_property_readonly("logical_value", optionalView(&NcfEncodingValue::logical_value))
        .def_property_readonly("physical_range", optionalView(&NcfEncodingValue::physical_range))
        .def("__repr__", encodingValueRepr)
        .def("__str__", strOfCopy<NcfEncodingValue>);
}

void registerEncodingEntry(py::module_& m) {
    py::class_<NcfEncodingEntry>(m, "NcfEncodingEntry")
        .def_readonly("name", &NcfEncodingEntry::name)
        .def_property_readonly("values", objectList(&NcfEncodingEntry::values))
        .def("__repr__", encodingEntryRepr)
        .def("__str__", strOfCopy<NcfEncodingEntry>);
}

void registerStatusManagement(py::module_& m) {
    py::class_<NcfStatusManagement>(m, "NcfStatusManagement")
        .def_readonly("response_error", &NcfStatusManagement::response_error)
        .def_readonly("fault_state_signals", &NcfStatusManagement::fault_state_signals)
        .def("__repr__", statusManagementRepr)
        .def("__str__", strOfCopy<NcfStatusManagement>);
}

void registerNodeDef(py::module_& m) {
    py::class_<NcfNodeDef>(m, "NcfNodeDef")
        .def_readonly("name", &NcfNodeDef::name)
        .def_property_readonly("general", objectView(&NcfNodeDef::general))
        .def_property_readonly("diagnostic", objectView(&NcfNodeDef::diagnostic))
        .def_property_readonly("frames", objectList(&NcfNodeDef::frames))
        .def_property_readonly("encodings", objectList(&NcfNodeDef::encodings))
        .def_property_readonly("status", objectView(&NcfNodeDef::status))
        .def_readonly("free_text", &NcfNodeDef::free_text)
        .def("__repr__", nodeDefRepr)
        .def("__str__", strOfCopy<NcfNodeDef>);
}

void registerFile(py::module_& m) {
    py::class_<NcfFile>(m, "NcfFile")
        .def_readonly("filename", &NcfFile::filename)
        .def_readonly("language_version", &NcfFile::language_version)
        .def_property_readonly("nodes", objectList(&NcfFile::nodes))
        .def("__repr__", fileRepr)
        .def("__str__", strOfCopy<NcfFile>);
}

}  // namespace

void registerModel(py::module_& m) {
    registerInitValue(m);
    registerBitrateDefinition(m);
    registerGeneralDef(m);
    registerDiagnosticDef(m);
    registerSignalProperties(m);
    registerSignalDef(m);
    registerFrameProperties(m);
    registerSingleFrame(m);
    registerLogicalValue(m);
    registerPhysicalRange(m);
    registerEncodingValue(m);
    registerEncodingEntry(m);
    registerStatusManagement(m);
    registerNodeDef(m);
    registerFile(m);
}

}  // namespace linbus
