/*
 * Exposes each NCF model struct to Python as a class with read-only properties, a __repr__ from
 * repr.cpp and a __str__ through strOfCopy. Each member is served in one of four ways. field
 * serves plain values and lists of plain values. objectView serves a nested model member,
 * objectList a list of model objects, and optionalView an optional one. registerModel is the only
 * entry point, and it runs the per-class functions in a fixed order.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "bindings/class_registration.h"
#include "bindings/getters.h"
#include "bindings/repr_helpers.h"
#include "ncf/model.h"
#include "ncf_module/registrations.h"
#include "ncf_module/repr.h"

namespace py = pybind11;
using bind_util::boundClass;
using bind_util::field;
using bind_util::method;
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

// Registered first because NcfSignalProperties.init_value returns this class. All three members
// are plain fields, and the repr shows all of them.
void registerInitValue(py::module_& m) {
    boundClass<NcfInitValue>(m, "NcfInitValue")
        .def_property_readonly("is_array", field(&NcfInitValue::is_array))
        .def_property_readonly("scalar", field(&NcfInitValue::scalar))
        .def_property_readonly("array_values", field(&NcfInitValue::array_values))
        .def("__repr__", method(initValueRepr))
        .def("__str__", method(strOfCopy<NcfInitValue>));
}

// Five plain fields. This class must exist before NcfGeneralDef, whose bitrate property returns it
// through objectView.
void registerBitrateDefinition(py::module_& m) {
    boundClass<NcfBitrateDefinition>(m, "NcfBitrateDefinition")
        .def_property_readonly("type", field(&NcfBitrateDefinition::type))
        .def_property_readonly("min_br", field(&NcfBitrateDefinition::min_br))
        .def_property_readonly("max_br", field(&NcfBitrateDefinition::max_br))
        .def_property_readonly("rates", field(&NcfBitrateDefinition::rates))
        .def_property_readonly("fixed_rate", field(&NcfBitrateDefinition::fixed_rate))
        .def("__repr__", method(bitrateDefinitionRepr))
        .def("__str__", method(strOfCopy<NcfBitrateDefinition>));
}

// bitrate is the only member here served by objectView. The rest are plain fields, but
// generalDefRepr shows only the version and the three ids.
void registerGeneralDef(py::module_& m) {
    boundClass<NcfGeneralDef>(m, "NcfGeneralDef")
        .def_property_readonly("protocol_version", field(&NcfGeneralDef::protocol_version))
        .def_property_readonly("supplier_id", field(&NcfGeneralDef::supplier_id))
        .def_property_readonly("function_id", field(&NcfGeneralDef::function_id))
        .def_property_readonly("variant_id", field(&NcfGeneralDef::variant_id))
        .def_property_readonly("bitrate", objectView(&NcfGeneralDef::bitrate))
        .def_property_readonly("sends_wake_up_signal", field(&NcfGeneralDef::sends_wake_up_signal))
        .def_property_readonly("volt_from", field(&NcfGeneralDef::volt_from))
        .def_property_readonly("volt_to", field(&NcfGeneralDef::volt_to))
        .def_property_readonly("temp_from", field(&NcfGeneralDef::temp_from))
        .def_property_readonly("temp_to", field(&NcfGeneralDef::temp_to))
        .def_property_readonly("conformance", field(&NcfGeneralDef::conformance))
        .def("__repr__", method(generalDefRepr))
        .def("__str__", method(strOfCopy<NcfGeneralDef>));
}

// All ten members go through field. nad_list and support_sids are lists of plain values, unlike
// the model-object lists that objectList serves elsewhere. The repr shows only nad_lhs and
// nad_rhs.
void registerDiagnosticDef(py::module_& m) {
    boundClass<NcfDiagnosticDef>(m, "NcfDiagnosticDef")
        .def_property_readonly("nad_lhs", field(&NcfDiagnosticDef::nad_lhs))
        .def_property_readonly("nad_rhs", field(&NcfDiagnosticDef::nad_rhs))
        .def_property_readonly("nad_list", field(&NcfDiagnosticDef::nad_list))
        .def_property_readonly("diagnostic_class", field(&NcfDiagnosticDef::diagnostic_class))
        .def_property_readonly("p2_min", field(&NcfDiagnosticDef::p2_min))
        .def_property_readonly("st_min", field(&NcfDiagnosticDef::st_min))
        .def_property_readonly("n_as_timeout", field(&NcfDiagnosticDef::n_as_timeout))
        .def_property_readonly("n_cr_timeout", field(&NcfDiagnosticDef::n_cr_timeout))
        .def_property_readonly("support_sids", field(&NcfDiagnosticDef::support_sids))
        .def_property_readonly("max_message_length", field(&NcfDiagnosticDef::max_message_length))
        .def("__repr__", method(diagnosticDefRepr))
        .def("__str__", method(strOfCopy<NcfDiagnosticDef>));
}

// init_value goes through objectView, so NcfInitValue has to be registered above. The repr leaves
// init_value out.
void registerSignalProperties(py::module_& m) {
    boundClass<NcfSignalProperties>(m, "NcfSignalProperties")
        .def_property_readonly("init_value", objectView(&NcfSignalProperties::init_value))
        .def_property_readonly("size", field(&NcfSignalProperties::size))
        .def_property_readonly("offset", field(&NcfSignalProperties::offset))
        .def_property_readonly("encoding_name", field(&NcfSignalProperties::encoding_name))
        .def("__repr__", method(signalPropertiesRepr))
        .def("__str__", method(strOfCopy<NcfSignalProperties>));
}

// properties returns the NcfSignalProperties registered just before this class.
void registerSignalDef(py::module_& m) {
    boundClass<NcfSignalDef>(m, "NcfSignalDef")
        .def_property_readonly("name", field(&NcfSignalDef::name))
        .def_property_readonly("properties", objectView(&NcfSignalDef::properties))
        .def("__repr__", method(signalDefRepr))
        .def("__str__", method(strOfCopy<NcfSignalDef>));
}

// Four plain fields, of which framePropertiesRepr shows only length.
void registerFrameProperties(py::module_& m) {
    boundClass<NcfFrameProperties>(m, "NcfFrameProperties")
        .def_property_readonly("length", field(&NcfFrameProperties::length))
        .def_property_readonly("min_period", field(&NcfFrameProperties::min_period))
        .def_property_readonly("max_period", field(&NcfFrameProperties::max_period))
        .def_property_readonly("event_triggered_frame", field(&NcfFrameProperties::event_triggered_frame))
        .def("__repr__", method(framePropertiesRepr))
        .def("__str__", method(strOfCopy<NcfFrameProperties>));
}

// Uses both nested forms: properties through objectView and signals through objectList, which
// returns NcfSignalDef objects. Both classes are registered above.
void registerSingleFrame(py::module_& m) {
    boundClass<NcfSingleFrame>(m, "NcfSingleFrame")
        .def_property_readonly("kind", field(&NcfSingleFrame::kind))
        .def_property_readonly("name", field(&NcfSingleFrame::name))
        .def_property_readonly("properties", objectView(&NcfSingleFrame::properties))
        .def_property_readonly("signals", objectList(&NcfSingleFrame::signals))
        .def("__repr__", method(singleFrameRepr))
        .def("__str__", method(strOfCopy<NcfSingleFrame>));
}

// Two plain fields, both shown by logicalValueRepr.
void registerLogicalValue(py::module_& m) {
    boundClass<NcfLogicalValue>(m, "NcfLogicalValue")
        .def_property_readonly("signal_value", field(&NcfLogicalValue::signal_value))
        .def_property_readonly("text_info", field(&NcfLogicalValue::text_info))
        .def("__repr__", method(logicalValueRepr))
        .def("__str__", method(strOfCopy<NcfLogicalValue>));
}

// Five plain fields. The repr shows all of them except text_info.
void registerPhysicalRange(py::module_& m) {
    boundClass<NcfPhysicalRange>(m, "NcfPhysicalRange")
        .def_property_readonly("min_value", field(&NcfPhysicalRange::min_value))
        .def_property_readonly("max_value", field(&NcfPhysicalRange::max_value))
        .def_property_readonly("scale", field(&NcfPhysicalRange::scale))
        .def_property_readonly("offset_val", field(&NcfPhysicalRange::offset_val))
        .def_property_readonly("text_info", field(&NcfPhysicalRange::text_info))
        .def("__repr__", method(physicalRangeRepr))
        .def("__str__", method(strOfCopy<NcfPhysicalRange>));
}

// The only class that uses optionalView. Its two members return NcfLogicalValue and
// NcfPhysicalRange, the classes registered just before this one.
void registerEncodingValue(py::module_& m) {
    boundClass<NcfEncodingValue>(m, "NcfEncodingValue")
        .def_property_readonly("type", field(&NcfEncodingValue::type))
        .def_property_readonly("logical_value", optionalView(&NcfEncodingValue::logical_value))
        .def_property_readonly("physical_range", optionalView(&NcfEncodingValue::physical_range))
        .def("__repr__", method(encodingValueRepr))
        .def("__str__", method(strOfCopy<NcfEncodingValue>));
}

// values returns a list of NcfEncodingValue through objectList, so this class follows that one.
void registerEncodingEntry(py::module_& m) {
    boundClass<NcfEncodingEntry>(m, "NcfEncodingEntry")
        .def_property_readonly("name", field(&NcfEncodingEntry::name))
        .def_property_readonly("values", objectList(&NcfEncodingEntry::values))
        .def("__repr__", method(encodingEntryRepr))
        .def("__str__", method(strOfCopy<NcfEncodingEntry>));
}

// fault_state_signals is the name list that NcfParser::status_management fills. It is served as a
// plain field, and the repr leaves it out.
void registerStatusManagement(py::module_& m) {
    boundClass<NcfStatusManagement>(m, "NcfStatusManagement")
        .def_property_readonly("response_error", field(&NcfStatusManagement::response_error))
        .def_property_readonly("fault_state_signals", field(&NcfStatusManagement::fault_state_signals))
        .def("__repr__", method(statusManagementRepr))
        .def("__str__", method(strOfCopy<NcfStatusManagement>));
}

// general, diagnostic and status are nested through objectView, and frames and encodings are lists
// through objectList. All five classes they return are registered above. free_text is the plain
// string from NcfParser::free_text.
void registerNodeDef(py::module_& m) {
    boundClass<NcfNodeDef>(m, "NcfNodeDef")
        .def_property_readonly("name", field(&NcfNodeDef::name))
        .def_property_readonly("general", objectView(&NcfNodeDef::general))
        .def_property_readonly("diagnostic", objectView(&NcfNodeDef::diagnostic))
        .def_property_readonly("frames", objectList(&NcfNodeDef::frames))
        .def_property_readonly("encodings", objectList(&NcfNodeDef::encodings))
        .def_property_readonly("status", objectView(&NcfNodeDef::status))
        .def_property_readonly("free_text", field(&NcfNodeDef::free_text))
        .def("__repr__", method(nodeDefRepr))
        .def("__str__", method(strOfCopy<NcfNodeDef>));
}

// The root class: nodes lists NcfNodeDef objects, so it is registered last.
void registerFile(py::module_& m) {
    boundClass<NcfFile>(m, "NcfFile")
        .def_property_readonly("filename", field(&NcfFile::filename))
        .def_property_readonly("language_version", field(&NcfFile::language_version))
        .def_property_readonly("nodes", objectList(&NcfFile::nodes))
        .def("__repr__", method(fileRepr))
        .def("__str__", method(strOfCopy<NcfFile>));
}

}  // namespace

// Fifteen calls, one per model class, ending with NcfFile. A new model class has to be added after
// every class its properties return.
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
