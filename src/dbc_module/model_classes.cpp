/*
 * Exposes the parsed DBC model to Python. Each function in the anonymous namespace binds one model
 * struct with boundClass and gives it init, read-only properties over its members, a __repr__ from
 * the repr functions and a __str__ through strOfCopy. Lists of model objects go through
 * objectList, plain members and lists of names through field, and enum members through copyOf.
 * Comment.Type and the two ObjectType enums are nested inside the class that uses them.
 * registerModel is the one outside entry and calls the functions in a fixed order. No property
 * here has a setter, so Python can read the model but not change it through these bindings.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "bindings/class_registration.h"
#include "bindings/getters.h"
#include "bindings/repr_helpers.h"
#include "dbc/model.h"
#include "dbc_module/registrations.h"
#include "dbc_module/repr.h"

namespace py = pybind11;
using bind_util::boundClass;
using bind_util::copyOf;
using bind_util::field;
using bind_util::latin1Char;
using bind_util::method;
using bind_util::objectList;
using bind_util::strOfCopy;
using namespace dbc;

namespace canbus {

namespace {

// Shared by AttributeDefinition and AttributeValue: it binds an enum named ObjectType inside the
// given scope, so each class gets its own nested ObjectType. The same eight names map to the same
// enumerators of whichever Enum is passed, so each such Enum must declare all eight. A new
// enumerator added to the C++ enum has no Python name until a matching value line is added here.
template <class Enum, class Scope>
void objectTypeEnum(Scope& scope) {
    boundClass<Enum>(scope, "ObjectType")
        .value("Node", Enum::Node)
        .value("Message", Enum::Message)
        .value("Signal", Enum::Signal)
        .value("EnvVar", Enum::EnvVar)
        .value("NodeSignalRel", Enum::NodeSignalRel)
        .value("NodeEvRel", Enum::NodeEvRel)
        .value("NodeBoRel", Enum::NodeBoRel)
        .value("None", Enum::None)
        .export_values();
}

// Registered first, because ValueTable lists these objects.
void registerValueDescription(py::module_& m) {
    boundClass<ValueDescription>(m, "ValueDescription")
        .init()
        .def_property_readonly("value", field(&ValueDescription::value))
        .def_property_readonly("description", field(&ValueDescription::description))
        .def("__repr__", method(valueDescriptionRepr))
        .def("__str__", method(strOfCopy<ValueDescription>));
}

// descriptions is a list of ValueDescription objects, so it goes through objectList; name is a
// plain member read through field.
void registerValueTable(py::module_& m) {
    boundClass<ValueTable>(m, "ValueTable")
        .init()
        .def_property_readonly("name", field(&ValueTable::name))
        .def_property_readonly("descriptions", objectList(&ValueTable::descriptions))
        .def("__repr__", method(valueTableRepr))
        .def("__str__", method(strOfCopy<ValueTable>));
}

// Twelve read-only properties mirror the Signal members one to one. Only sign uses latin1Char
// instead of field. receivers, a list of names, uses field, unlike the object lists elsewhere.
void registerSignal(py::module_& m) {
    boundClass<Signal>(m, "Signal")
        .init()
        .def_property_readonly("name", field(&Signal::name))
        .def_property_readonly("multiplexer_indicator", field(&Signal::multiplexer_indicator))
        .def_property_readonly("start_bit", field(&Signal::start_bit))
        .def_property_readonly("size", field(&Signal::size))
        .def_property_readonly("byte_order", field(&Signal::byte_order))
        .def_property_readonly("sign", latin1Char(&Signal::sign))
        .def_property_readonly("factor", field(&Signal::factor))
        .def_property_readonly("offset", field(&Signal::offset))
        .def_property_readonly("minimum", field(&Signal::minimum))
        .def_property_readonly("maximum", field(&Signal::maximum))
        .def_property_readonly("unit", field(&Signal::unit))
        .def_property_readonly("receivers", field(&Signal::receivers))
        .def("__repr__", method(signalRepr))
        .def("__str__", method(strOfCopy<Signal>));
}

// signals holds Signal objects, so it is exposed through objectList, and Signal is registered just
// before Message.
void registerMessage(py::module_& m) {
    boundClass<Message>(m, "Message")
        .init()
        .def_property_readonly("id", field(&Message::id))
        .def_property_readonly("name", field(&Message::name))
        .def_property_readonly("size", field(&Message::size))
        .def_property_readonly("transmitter", field(&Message::transmitter))
        .def_property_readonly("signals", objectList(&Message::signals))
        .def("__repr__", method(messageRepr))
        .def("__str__", method(strOfCopy<Message>));
}

// The class object is kept in cls so the nested Type enum below can be registered inside it after
// the properties. type, the enum member, is read through copyOf rather than field.
void registerComment(py::module_& m) {
    auto cls = boundClass<Comment>(m, "Comment");
    cls.init()
        .def_property_readonly("type", copyOf(&Comment::type))
        .def_property_readonly("id", field(&Comment::id))
        .def_property_readonly("name", field(&Comment::name))
        .def_property_readonly("comment", field(&Comment::comment))
        .def("__repr__", method(commentRepr))
        .def("__str__", method(strOfCopy<Comment>));
    // Binds the five comment kinds as Comment.Type under the class held in cls; a C++ Type value
    // not listed here has no Python name.
    boundClass<Comment::Type>(cls, "Type")
        .value("Node", Comment::Type::Node)
        .value("Message", Comment::Type::Message)
        .value("Signal", Comment::Type::Signal)
        .value("EnvVar", Comment::Type::EnvVar)
        .value("Generic", Comment::Type::Generic)
        .export_values();
}

// The class is held in cls so ObjectType can be nested in it afterwards. object_type, an enum,
// goes through copyOf. enum_values is a list of names and is read through field.
void registerAttributeDefinition(py::module_& m) {
    auto cls = boundClass<AttributeDefinition>(m, "AttributeDefinition");
    cls.init()
        .def_property_readonly("object_type", copyOf(&AttributeDefinition::object_type))
        .def_property_readonly("name", field(&AttributeDefinition::name))
        .def_property_readonly("value_type", field(&AttributeDefinition::value_type))
        .def_property_readonly("enum_values", field(&AttributeDefinition::enum_values))
        .def_property_readonly("min", field(&AttributeDefinition::min))
        .def_property_readonly("max", field(&AttributeDefinition::max))
        .def_property_readonly("default_value", field(&AttributeDefinition::default_value))
        .def("__repr__", method(attributeDefinitionRepr))
        .def("__str__", method(strOfCopy<AttributeDefinition>));
    // Adds AttributeDefinition.ObjectType through the shared template, scoped under cls.
    objectTypeEnum<AttributeDefinition::ObjectType>(cls);
}

// Same shape as AttributeDefinition: the class is kept in cls, the enum member goes through
// copyOf, and its own ObjectType is nested after the properties.
void registerAttributeValue(py::module_& m) {
    auto cls = boundClass<AttributeValue>(m, "AttributeValue");
    cls.init()
        .def_property_readonly("name", field(&AttributeValue::name))
        .def_property_readonly("object_type", copyOf(&AttributeValue::object_type))
        .def_property_readonly("object_name", field(&AttributeValue::object_name))
        .def_property_readonly("message_id", field(&AttributeValue::message_id))
        .def_property_readonly("second_object_name", field(&AttributeValue::second_object_name))
        .def_property_readonly("value", field(&AttributeValue::value))
        .def("__repr__", method(attributeValueRepr))
        .def("__str__", method(strOfCopy<AttributeValue>));
    objectTypeEnum<AttributeValue::ObjectType>(cls);
}

// Every member, including the access_nodes list of names, goes through field; this class holds no
// list of model objects.
void registerEnvironmentVariable(py::module_& m) {
    boundClass<EnvironmentVariable>(m, "EnvironmentVariable")
        .init()
        .def_property_readonly("name", field(&EnvironmentVariable::name))
        .def_property_readonly("type", field(&EnvironmentVariable::type))
        .def_property_readonly("min", field(&EnvironmentVariable::min))
        .def_property_readonly("max", field(&EnvironmentVariable::max))
        .def_property_readonly("unit", field(&EnvironmentVariable::unit))
        .def_property_readonly("initial_value", field(&EnvironmentVariable::initial_value))
        .def_property_readonly("id", field(&EnvironmentVariable::id))
        .def_property_readonly("access_nodes", field(&EnvironmentVariable::access_nodes))
        .def("__repr__", method(environmentVariableRepr))
        .def("__str__", method(strOfCopy<EnvironmentVariable>));
}

// Here signals is a list of signal names read through field, unlike Message.signals, which holds
// Signal objects through objectList.
void registerSignalGroup(py::module_& m) {
    boundClass<SignalGroup>(m, "SignalGroup")
        .init()
        .def_property_readonly("message_id", field(&SignalGroup::message_id))
        .def_property_readonly("name", field(&SignalGroup::name))
        .def_property_readonly("value", field(&SignalGroup::value))
        .def_property_readonly("signals", field(&SignalGroup::signals))
        .def("__repr__", method(signalGroupRepr))
        .def("__str__", method(strOfCopy<SignalGroup>));
}

// Identifies its signal by message_id and signal_name, three plain members, each through field.
void registerSignalExtendedValueType(py::module_& m) {
    boundClass<SignalExtendedValueType>(m, "SignalExtendedValueType")
        .init()
        .def_property_readonly("message_id", field(&SignalExtendedValueType::message_id))
        .def_property_readonly("signal_name", field(&SignalExtendedValueType::signal_name))
        .def_property_readonly("value_type", field(&SignalExtendedValueType::value_type))
        .def("__repr__", method(signalExtendedValueTypeRepr))
        .def("__str__", method(strOfCopy<SignalExtendedValueType>));
}

// transmitters is a list of node names and goes through field.
void registerMessageTransmitter(py::module_& m) {
    boundClass<MessageTransmitter>(m, "MessageTransmitter")
        .init()
        .def_property_readonly("message_id", field(&MessageTransmitter::message_id))
        .def_property_readonly("transmitters", field(&MessageTransmitter::transmitters))
        .def("__repr__", method(messageTransmitterRepr))
        .def("__str__", method(strOfCopy<MessageTransmitter>));
}

// This is the root object. filename, version, new_symbols and nodes go through field, and every
// list of model objects goes through objectList. registerModel calls this last, after every
// element type it lists.
void registerDbcFile(py::module_& m) {
    boundClass<DbcFile>(m, "DbcFile")
        .init()
        .def_property_readonly("filename", field(&DbcFile::filename))
        .def_property_readonly("version", field(&DbcFile::version))
        .def_property_readonly("new_symbols", field(&DbcFile::new_symbols))
        .def_property_readonly("nodes", field(&DbcFile::nodes))
        .def_property_readonly("value_tables", objectList(&DbcFile::value_tables))
        .def_property_readonly("messages", objectList(&DbcFile::messages))
        .def_property_readonly("comments", objectList(&DbcFile::comments))
        .def_property_readonly("attribute_definitions", objectList(&DbcFile::attribute_definitions))
        .def_property_readonly("attribute_values", objectList(&DbcFile::attribute_values))
        .def_property_readonly("environment_variables", objectList(&DbcFile::environment_variables))
        .def_property_readonly("signal_groups", objectList(&DbcFile::signal_groups))
        .def_property_readonly("signal_extended_value_types", objectList(&DbcFile::signal_extended_value_types))
        .def_property_readonly("message_transmitters", objectList(&DbcFile::message_transmitters))
        .def("__repr__", method(dbcFileRepr))
        .def("__str__", method(strOfCopy<DbcFile>));
}

}  // namespace

// Registers each element type before the classes that list it: ValueDescription before ValueTable,
// Signal before Message, and all of them before DbcFile. The module entry calls this once, between
// the diagnostic class and the parser class.
void registerModel(py::module_& m) {
    registerValueDescription(m);
    registerValueTable(m);
    registerSignal(m);
    registerMessage(m);
    registerComment(m);
    registerAttributeDefinition(m);
    registerAttributeValue(m);
    registerEnvironmentVariable(m);
    registerSignalGroup(m);
    registerSignalExtendedValueType(m);
    registerMessageTransmitter(m);
    registerDbcFile(m);
}

}  // namespace canbus
