/*
 * Holds a parsed document as a tree of value types. DbcFile owns one vector per statement kind,
 * and the parser appends to each with push_back, so entries keep the order in which they were
 * read. Every struct compares with a defaulted member-wise operator==, so two documents are equal
 * only when every list matches element by element, in the same order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The in-memory form of one CAN database. Plain values; objects refer to one
// another only by name or message id, as the text does.
namespace dbc {

struct ValueDescription {
    double value = 0.0;
    std::string description;

    bool operator==(const ValueDescription&) const = default;
};

struct ValueTable {
    std::string name;
    std::vector<ValueDescription> descriptions;

    bool operator==(const ValueTable&) const = default;
};

struct Signal {
    std::string name;
    std::string multiplexer_indicator;
    int32_t start_bit = 0;
    int32_t size = 0;
    int32_t byte_order = 0;
    char sign = '+';
    // These defaults match the initializers of the parser's SignalLine.
    double factor = 1.0;
    double offset = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    std::string unit;
    std::vector<std::string> receivers;

    bool operator==(const Signal&) const = default;
};

struct Message {
    uint32_t id = 0;
    std::string name;
    int32_t size = 0;
    std::string transmitter;
    std::vector<Signal> signals;

    bool operator==(const Message&) const = default;
};

struct Comment {
    // Each enumerator's number is written out, so reordering the list does not renumber it.
    enum class Type : int32_t { Node = 0, Message = 1, Signal = 2, EnvVar = 3, Generic = 4 };

    Type type = Type::Generic;
    uint32_t id = 0;
    std::string name;
    std::string comment;

    bool operator==(const Comment&) const = default;
};

struct AttributeDefinition {
    // This is declared apart from AttributeValue::ObjectType with the same numbering. The two are
    // distinct types, so turning one kind into the other needs a cast.
    enum class ObjectType : int32_t {
        Node = 0, Message = 1, Signal = 2, EnvVar = 3, NodeSignalRel = 4, NodeEvRel = 5, NodeBoRel = 6, None = 7
    };

    ObjectType object_type = ObjectType::None;
    std::string name;
    std::string value_type;
    std::vector<std::string> enum_values;
    double min = 0.0;
    double max = 0.0;
    // Stays empty until a default statement is read. The parser reaches the definition through its
    // index of the first definition of each name.
    std::string default_value;

    bool operator==(const AttributeDefinition&) const = default;
};

struct AttributeValue {
    enum class ObjectType : int32_t {
        Node = 0, Message = 1, Signal = 2, EnvVar = 3, NodeSignalRel = 4, NodeEvRel = 5, NodeBoRel = 6, None = 7
    };

    std::string name;
    ObjectType object_type = ObjectType::None;
    std::string object_name;
    uint32_t message_id = 0;
    std::string second_object_name;
    std::string value;

    bool operator==(const AttributeValue&) const = default;
};

struct EnvironmentVariable {
    std::string name;
    int32_t type = 0;
    double min = 0.0;
    double max = 0.0;
    std::string unit;
    // initial_value and id stay 0 when the EV_ line leaves them out, and id is read only after an
    // initial value has been read.
    double initial_value = 0.0;
    int32_t id = 0;
    std::vector<std::string> access_nodes;

    bool operator==(const EnvironmentVariable&) const = default;
};

struct SignalGroup {
    // Read with takeUnsigned, which keeps the low 32 bits of the 64-bit conversion: 4294967301
    // (2^32 + 5) is stored as 5.
    uint32_t message_id = 0;
    std::string name;
    int32_t value = 0;
    // Names are kept in source order; the statement separates them by white space, not commas.
    std::vector<std::string> signals;

    bool operator==(const SignalGroup&) const = default;
};

struct SignalExtendedValueType {
    uint32_t message_id = 0;
    std::string signal_name;
    int32_t value_type = 0;

    bool operator==(const SignalExtendedValueType&) const = default;
};

struct MessageTransmitter {
    uint32_t message_id = 0;
    // Empty when the statement names no node. Empty places between commas are passed over, so
    // "A,,B" gives A and B.
    std::vector<std::string> transmitters;

    bool operator==(const MessageTransmitter&) const = default;
};

struct DbcFile {
    // Copied from the name the parser was built with, not read from the text.
    std::string filename;
    std::string version;
    std::vector<std::string> new_symbols;
    // Bit timing is kept with the document but not shown to Python.
    uint32_t baudrate = 0;
    int32_t btr1 = 0;
    int32_t btr2 = 0;
    std::vector<std::string> nodes;
    std::vector<ValueTable> value_tables;
    std::vector<Message> messages;
    std::vector<Comment> comments;
    std::vector<AttributeDefinition> attribute_definitions;
    std::vector<AttributeValue> attribute_values;
    std::vector<EnvironmentVariable> environment_variables;
    std::vector<SignalGroup> signal_groups;
    std::vector<SignalExtendedValueType> signal_extended_value_types;
    std::vector<MessageTransmitter> message_transmitters;

    bool operator==(const DbcFile&) const = default;
};

}  // namespace dbc
