/*
 * Builds the __repr__ text of each DBC model class by passing alternating literals and members to
 * concat, in the form Name(field=value, ...). String members sit between single quotes and numbers
 * are written bare. Lists of names go through formatStringList, and lists of model objects go
 * through reprOfList, which nests each element's own text. Enum members go through reprOfCopy.
 */
#include "dbc_module/repr.h"

#include <cstdint>

#include "bindings/repr_helpers.h"
#include "text/text_format.h"

using bind_util::reprOfCopy;
using bind_util::reprOfList;
using text_format::concat;
using text_format::formatStringList;

namespace canbus {

using namespace dbc;

// Summarises the file rather than nesting it: messages appear only as messages_count, and value
// tables, comments, attributes and the other lists are left out.
std::string dbcFileRepr(const DbcFile& f) {
    return concat("DbcFile(filename='", f.filename, "', version='", f.version, "', nodes=", formatStringList(f.nodes),
                  ", messages_count=", uint64_t{f.messages.size()}, ")");
}

std::string valueDescriptionRepr(const ValueDescription& d) {
    return concat("ValueDescription(value=", d.value, ", description='", d.description, "')");
}

std::string valueTableRepr(const ValueTable& t) {
    return concat("ValueTable(name='", t.name, "', descriptions=", reprOfList(t.descriptions), ")");
}

// sign is written between quotes like the string members, and so is multiplexer_indicator.
std::string signalRepr(const Signal& s) {
    return concat("Signal(name='", s.name, "', multiplexer_indicator='", s.multiplexer_indicator,
                  "', start_bit=", s.start_bit, ", size=", s.size, ", byte_order=", s.byte_order, ", sign='", s.sign,
                  "', factor=", s.factor, ", offset=", s.offset, ", minimum=", s.minimum, ", maximum=", s.maximum,
                  ", unit='", s.unit, "', receivers=", formatStringList(s.receivers), ")");
}

// signals goes through reprOfList, so a message's text holds the full text of every signal it
// carries.
std::string messageRepr(const Message& m) {
    return concat("Message(id=", m.id, ", name='", m.name, "', size=", m.size, ", transmitter='", m.transmitter,
                  "', signals=", reprOfList(m.signals), ")");
}

// The type is the only member passed through reprOfCopy; id is written bare, while name and
// comment are quoted.
std::string commentRepr(const Comment& c) {
    return concat("Comment(type=", reprOfCopy(c.type), ", id=", c.id, ", name='", c.name, "', comment='", c.comment,
                  "')");
}

std::string attributeDefinitionRepr(const AttributeDefinition& a) {
    return concat("AttributeDefinition(object_type=", reprOfCopy(a.object_type), ", name='", a.name,
                  "', value_type='", a.value_type, "', enum_values=", formatStringList(a.enum_values), ", min=", a.min,
                  ", max=", a.max, ", default_value='", a.default_value, "')");
}

std::string attributeValueRepr(const AttributeValue& a) {
    return concat("AttributeValue(name='", a.name, "', object_type=", reprOfCopy(a.object_type), ", object_name='",
                  a.object_name, "', message_id=", a.message_id, ", second_object_name='", a.second_object_name,
                  "', value='", a.value, "')");
}

std::string environmentVariableRepr(const EnvironmentVariable& e) {
    return concat("EnvironmentVariable(name='", e.name, "', type=", e.type, ", min=", e.min, ", max=", e.max,
                  ", unit='", e.unit, "', initial_value=", e.initial_value, ", id=", e.id,
                  ", access_nodes=", formatStringList(e.access_nodes), ")");
}

std::string signalGroupRepr(const SignalGroup& g) {
    return concat("SignalGroup(message_id=", g.message_id, ", name='", g.name, "', value=", g.value,
                  ", signals=", formatStringList(g.signals), ")");
}

std::string signalExtendedValueTypeRepr(const SignalExtendedValueType& t) {
    return concat("SignalExtendedValueType(message_id=", t.message_id, ", signal_name='", t.signal_name,
                  "', value_type=", t.value_type, ")");
}

std::string messageTransmitterRepr(const MessageTransmitter& t) {
    return concat("MessageTransmitter(message_id=", t.message_id, ", transmitters=",
                  formatStringList(t.transmitters), ")");
}

}  // namespace canbus
