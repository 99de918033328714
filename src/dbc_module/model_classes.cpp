#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "dbc/model.h"
#include "dbc_module/bind_util.h"
#include "dbc_module/registrations.h"
#include "dbc_module/repr.h"

namespace py = pybind11;
using bind_util::copyOf;
using bind_util::objectList;
using bind_util::strOfCopy;
using namespace dbc;

namespace canbus {

namespace {

template <class T>
py::class_<T> modelClass(py::module_& m, const char* name) {
    py::class_<T> cls(m, name);
    cls.def(py::init<>());
    return cls;
}

template <class Enum, class Scope>
void objectTypeEnum(Scope& scope) {
    py::enum_<Enum>(scope, "ObjectType")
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

void registerValueDescription(py::module_& m) {
    modelClass<ValueDescription>(m, "ValueDescription")
        .def_readonly("value", &ValueDescription::value)
        .def_readonly("description", &ValueDescription::description)
        .def("__repr__", valueDescriptionRepr)
        .def("__str__", strOfCopy<ValueDescription>);
}

void registerValueTable(py::module_& m) {
    modelClass<ValueTable>(m, "ValueTable")
        .def_readonly("name", &ValueTable::name)
        .def_property_readonly("descriptions", objectList(&ValueTable::descriptions))
        .def("__repr__", valueTableRepr)
        .def("__str__", strOfCopy<ValueTable>);
}

void registerSignal(py::module_& m) {
    modelClass<Signal>(m, "Signal")
        .def_readonly("name", &Signal::name)
        .def_readonly("multiplexer_indicator", &Signal::multiplexer_indicator)
        .def_readonly("start_bit", &Signal::start_bit)
        .def_readonly("size", &Signal::size)
        .def_readonly("byte_order", &Signal::byte_order)
        .def_property_readonly("sign",
                               [](bind_util::Self<Signal> s) {
                                   PyObject* text = PyUnicode_DecodeLatin1(&s.value.sign, 1, nullptr);
                                   if (!text) throw py::error_already_set();
                                   return py::reinterpret_steal<py::str>(text);
                               })
        .def_readonly("factor", &Signal::factor)
        .def_readonly("offset", &Signal::offset)
        .def_readonly("minimum", &Signal::minimum)
        .def_readonly("maximum", &Signal::maximum)
        .def_readonly("unit", &Signal::unit)
        .def_readonly("receivers", &Signal::receivers)
        .def("__repr__", signalRepr)
        .def("__str__", strOfCopy<Signal>);
}

void registerMessage(py::module_& m) {
    modelClass<Message>(m, "Message")
        .def_readonly("id", &Message::id)
        .def_readonly("name", &Message::name)
        .def_readonly("size", &Message::size)
        .def_readonly("transmitter", &Message::transmitter)
        .def_property_readonly("signals", objectList(&Message::signals))
        .def("__repr__", messageRepr)
        .def("__str__", strOfCopy<Message>);
}

void registerComment(py::module_& m) {
    auto cls = modelClass<Comment>(m, "Comment");
    cls.def_property_readonly("type", copyOf(&Comment::type))
        .def_readonly("id", &Comment::id)
        .def_readonly("name", &Comment::name)
        .def_readonly("comment", &Comment::comment)
        .def("__repr__", commentRepr)
        .def("__str__", strOfCopy<Comment>);
    py::enum_<Comment::Type>(cls, "Type")
        .value("Node", Comment::Type::Node)
        .value("Message", Comment::Type::Message)
        .value("Signal", Comment::Type::Signal)
        .value("EnvVar", Comment::Type::EnvVar)
        .value("Generic", Comment::Type::Generic)
        .export_values();
}

void registerAttributeDefinition(py::module_& m) {
    auto cls = modelClass<AttributeDefinition>(m, "AttributeDefinition");
    cls.def_property_readonly("object_type", copyOf(&AttributeDefinition::object_type))
        .def_readonly("name", &AttributeDefinition::name)
        .def_readonly("value_type", &AttributeDefinition::value_type)
        .def_readonly("enum_values", &AttributeDefinition::enum_values)
        .def_readonly("min", &AttributeDefinition::min)
        .def_readonly("max", &AttributeDefinition::max)
        .def_readonly("default_value", &AttributeDefinition::default_value)
        .def("__repr__", attributeDefinitionRepr)
        .def("__str__", strOfCopy<AttributeDefinition>);
    objectTypeEnum<AttributeDefinition::ObjectType>(cls);
}

void registerAttributeValue(py::module_& m) {
    auto cls = modelClass<AttributeValue>(m, "AttributeValue");
    cls.def_readonly("name", &AttributeValue::name)
        .def_property_readonly("object_type", copyOf(&AttributeValue::object_type))
        .def_readonly("object_name", &AttributeValue::object_name)
        .def_readonly("message_id", &AttributeValue::message_id)
        .def_readonly("second_object_name", &AttributeValue::second_object_name)
        .def_readonly("value", &AttributeValue::value)
        .def("__repr__", attributeValueRepr)
        .def("__str__", strOfCopy<AttributeValue>);
    objectTypeEnum<AttributeValue::ObjectType>(cls);
}

void registerEnvironmentVariable(py::module_& m) {
    modelClass<EnvironmentVariable>(m, "EnvironmentVariable")
        .def_readonly("name", &EnvironmentVariable::name)
        .def_readonly("type", &EnvironmentVariable::type)
        .def_readonly("min", &EnvironmentVariable::min)
        .def_readonly("max", &EnvironmentVariable::max)
        .def_readonly("unit", &EnvironmentVariable::unit)
        .def_readonly("initial_value", &EnvironmentVariable::initial_value)
        .def_readonly("id", &EnvironmentVariable::id)
        .def_readonly("access_nodes", &EnvironmentVariable::access_nodes)
        .def("__repr__", environmentVariableRepr)
        .def("__str__", strOfCopy<EnvironmentVariable>);
}

void registerSignalGroup(py::module_& m) {
    modelClass<SignalGroup>(m, "SignalGroup")
        .def_readonly("message_id", &SignalGroup::message_id)
        .def_readonly("name", &SignalGroup::name)
        .def_readonly("value", &SignalGroup::value)
        .def_readonly("signals", &SignalGroup::signals)
        .def("__repr__", signalGroupRepr)
        .def("__str__", strOfCopy<SignalGroup>);
}

void registerSignalExtendedValueType(py::module_& m) {
    modelClass<SignalExtendedValueType>(m, "SignalExtendedValueType")
        .def_readonly("message_id", &SignalExtendedValueType::message_id)
        .def_readonly("signal_name", &SignalExtendedValueType::signal_name)
        .def_readonly("value_type", &SignalExtendedValueType::value_type)
        .def("__repr__", signalExtendedValueTypeRepr)
        .def("__str__", strOfCopy<SignalExtendedValueType>);
}

void registerMessageTransmitter(py::module_& m) {
    modelClass<MessageTransmitter>(m, "MessageTransmitter")
        .def_readonly("message_id", &MessageTransmitter::message_id)
        .def_readonly("transmitters", &MessageTransmitter::transmitters)
        .def("__repr__", messageTransmitterRepr)
        .def("__str__", strOfCopy<MessageTransmitter>);
}

void registerDbcFile(py::module_& m) {
    modelClass<DbcFile>(m, "DbcFile")
        .def_readonly("filename", &DbcFile::filename)
        .def_readonly("version", &DbcFile::version)
        .def_readonly("new_symbols", &DbcFile::new_symbols)
        .def_readonly("nodes", &DbcFile::nodes)
        .def_property_readonly("value_tables", objectList(&DbcFile::value_tables))
        .def_property_readonly("messages", objectList(&DbcFile::messages))
        .def_property_readonly("comments", objectList(&DbcFile::comments))
        .def_property_readonly("attribute_definitions", objectList(&DbcFile::attribute_definitions))
        .def_property_readonly("attribute_values", objectList(&DbcFile::attribute_values))
        .def_property_readonly("environment_variables", objectList(&DbcFile::environment_variables))
        .def_property_readonly("signal_groups", objectList(&DbcFile::signal_groups))
        .def_property_readonly("signal_extended_value_types", objectList(&DbcFile::signal_extended_value_types))
        .def_property_readonly("message_transmitters", objectList(&DbcFile::message_transmitters))
        .def("__repr__", dbcFileRepr)
        .def("__str__", strOfCopy<DbcFile>);
}

}  // namespace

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
