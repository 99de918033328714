#include <string_view>

#include "dbc/line_cursor.h"
#include "dbc/parser.h"

namespace dbc {

namespace {

using DefinitionKind = AttributeDefinition::ObjectType;
using ValueKind = AttributeValue::ObjectType;

// The object kind that BU_, BO_, SG_ or EV_ selects; `none` for any other token.
template <class Kind>
Kind objectKind(int32_t keyword, Kind none) {
    switch (keyword) {
        case KwBu: return Kind::Node;
        case KwBo: return Kind::Message;
        case KwSg: return Kind::Signal;
        case KwEv: return Kind::EnvVar;
        default: return none;
    }
}

DefinitionKind relationKind(int32_t keyword) {
    switch (keyword) {
        case KwBuSgRel: return DefinitionKind::NodeSignalRel;
        case KwBuEvRel: return DefinitionKind::NodeEvRel;
        case KwBuBoRel: return DefinitionKind::NodeBoRel;
        default: return DefinitionKind::None;
    }
}

}  // namespace

// CM_ [BU_ [name] | BO_ [id] | SG_ [id] [name] | EV_ [name]] [text] ';'
void DbcParser::parseComment(DbcFile& file) {
    TraceScope scope(*this, "parseComment");
    if (!trace_enabled && scanCommentLine(file)) return;
    advance();
    Comment comment;
    // A comment keeps one name, whether of a node, a signal or a variable.
    comment.type = objectKind(takeObjectReference(comment.id, comment.name, comment.name), Comment::Type::Generic);
    take(String, comment.comment);
    expect(Semicolon, "Expected ';' after comment");
    file.comments.push_back(std::move(comment));
}

bool DbcParser::scanCommentLine(DbcFile& file) {
    LineCursor in(lexer_);
    uint32_t id = 0;
    std::string_view name, signal, text;
    int32_t selector = in.atByte('"') ? Unknown : scanObjectReference(in, id, name, signal);
    if (selector < 0 || !in.string(text) || !in.punct(';')) return false;
    Comment& comment = file.comments.emplace_back();
    comment.type = objectKind(selector, Comment::Type::Generic);
    comment.id = id;
    comment.name = selector == KwSg ? signal : name;
    comment.comment = text;
    finishLine(in);
    return true;
}

// The whole of an object reference, as takeObjectReference reads it: the
// selector, or Unknown when the cursor is at none, or -1 when it cannot
// read the reference.
int32_t DbcParser::scanObjectReference(LineCursor& in, uint32_t& id, std::string_view& name,
                                       std::string_view& signal) {
    std::string_view selectorText;
    const int32_t selector = in.word(selectorText);
    switch (selector) {
        case KwBu:
        case KwEv: name = in.identifier(); return name.empty() ? -1 : selector;
        case KwBo: return in.unsignedInteger(id) ? selector : -1;
        case KwSg:
            if (!in.unsignedInteger(id)) return -1;
            signal = in.identifier();
            return signal.empty() ? -1 : selector;
        default: return -1;
    }
}

void DbcParser::finishLine(const LineCursor& in) {
    lexer_.skipWithinLine(in.offset());
    advance();
}

// BU_ [name] | BO_ [id] | SG_ [id] [signal] | EV_ [name]. Gives the selector
// keyword, or Unknown when the statement names no object.
int32_t DbcParser::takeObjectReference(uint32_t& id, std::string& name, std::string& signal) {
    const int32_t selector = current_token.type;
    switch (selector) {
        case KwBu:
        case KwEv:
            advance();
            take(Identifier, name);
            return selector;
        case KwBo:
            advance();
            takeUnsigned(id);
            return selector;
        case KwSg:
            advance();
            takeUnsigned(id);
            take(Identifier, signal);
            return selector;
        default:
            return Unknown;
    }
}

// BA_DEF_ [BU_ | BO_ | SG_ | EV_] [name] [value type] ';'
void DbcParser::parseAttributeDefinition(DbcFile& file) {
    TraceScope scope(*this, "parseAttributeDefinition");
    advance();
    readAttributeDefinition(file, objectKind(current_token.type, DefinitionKind::None), "Expected ';' after BA_DEF_");
}

// BA_DEF_REL_ [BU_SG_REL_ | BU_EV_REL_ | BU_BO_REL_] [name] [value type] ';'
void DbcParser::parseRelationAttributeDefinition(DbcFile& file) {
    TraceScope scope(*this, "parseRelationAttributeDefinition");
    advance();
    readAttributeDefinition(file, relationKind(current_token.type), "Expected ';' after BA_DEF_REL_");
}

// The part of both definition statements after the keyword; `kind` is what
// the current token selects (None when it is no selector).
void DbcParser::readAttributeDefinition(DbcFile& file, DefinitionKind kind, std::string_view closing) {
    AttributeDefinition definition;
    if (kind != DefinitionKind::None) {
        definition.object_type = kind;
        advance();
    }
    take(String, definition.name);
    takeValueType(definition);
    expect(Semicolon, closing);
    first_definition_.try_emplace(definition.name, file.attribute_definitions.size());
    file.attribute_definitions.push_back(std::move(definition));
}

// (INT | HEX | FLOAT) [min [max]] | ENUM [text] { ',' [text] } | STRING
void DbcParser::takeValueType(AttributeDefinition& definition) {
    switch (current_token.type) {
        case KwInt:
        case KwHex:
        case KwFloat:
            definition.value_type = takeView();
            if (takeDouble(definition.min)) takeDouble(definition.max);
            break;
        case KwEnum:
            advance();
            definition.value_type = "ENUM";
            append(String, definition.enum_values);
            appendAfterCommas(String, definition.enum_values);
            break;
        case KwString:
            advance();
            definition.value_type = "STRING";
            break;
        default:
            break;
    }
}

// (BA_DEF_DEF_ | BA_DEF_DEF_REL_) [name] [number | text] ';'
void DbcParser::parseAttributeDefault(DbcFile& file) {
    TraceScope scope(*this, "parseAttributeDefault");
    advance();
    const std::string_view name = at(String) ? takeView() : std::string_view();
    const std::string_view value = atNumber() || at(String) ? takeView() : std::string_view();
    expect(Semicolon, "Expected ';' after attribute default");
    // Only a definition read before the default, and only the first of a name.
    if (auto match = first_definition_.find(name); match != first_definition_.end()) {
        file.attribute_definitions[match->second].default_value = value;
    }
}

// BA_ [name] [BU_ [name] | BO_ [id] | SG_ [id] [name] | EV_ [name]] [number | text] ';'
void DbcParser::parseAttributeValue(DbcFile& file) {
    TraceScope scope(*this, "parseAttributeValue");
    if (!trace_enabled && scanAttributeValueLine(file)) return;
    advance();
    AttributeValue value;
    take(String, value.name);
    value.object_type = objectKind(takeObjectReference(value.message_id, value.object_name, value.second_object_name),
                                   ValueKind::None);
    if (atNumber() || at(String)) value.value = takeView();
    expect(Semicolon, "Expected ';' after BA_");
    file.attribute_values.push_back(std::move(value));
}

bool DbcParser::scanAttributeValueLine(DbcFile& file) {
    LineCursor in(lexer_);
    uint32_t id = 0;
    std::string_view name, objectName, signalName, value;
    if (!in.string(name)) return false;
    int32_t selector = Unknown;
    if (!in.atByte('"') && !in.atNumber()) selector = scanObjectReference(in, id, objectName, signalName);
    if (selector < 0 || !(in.numberText(value) || in.string(value)) || !in.punct(';')) return false;
    AttributeValue& stored = file.attribute_values.emplace_back();
    stored.name = name;
    stored.object_type = objectKind(selector, ValueKind::None);
    stored.object_name = objectName;
    stored.message_id = id;
    stored.second_object_name = signalName;
    stored.value = value;
    finishLine(in);
    return true;
}

// BA_REL_ [name] [BU_SG_REL_ [node] [SG_ [id] [signal]] | BU_EV_REL_ [node] [EV_ [name]]
//                 | BU_BO_REL_ [node] [BO_ [id]]] [number | text] ';'
void DbcParser::parseRelationAttributeValue(DbcFile& file) {
    TraceScope scope(*this, "parseRelationAttributeValue");
    advance();
    AttributeValue value;
    take(String, value.name);
    switch (current_token.type) {
        case KwBuSgRel:
            advance();
            value.object_type = ValueKind::NodeSignalRel;
            take(Identifier, value.object_name);
            if (accept(KwSg)) {
                takeUnsigned(value.message_id);
                take(Identifier, value.second_object_name);
            }
            break;
        case KwBuEvRel:
            advance();
            value.object_type = ValueKind::NodeEvRel;
            take(Identifier, value.object_name);
            if (accept(KwEv)) take(Identifier, value.second_object_name);
            break;
        case KwBuBoRel:
            advance();
            value.object_type = ValueKind::NodeBoRel;
            take(Identifier, value.object_name);
            if (accept(KwBo)) takeUnsigned(value.message_id);
            break;
        default:
            break;
    }
    if (atNumber() || at(String)) value.value = takeView();
    expect(Semicolon, "Expected ';' after BA_REL_");
    file.attribute_values.push_back(std::move(value));
}

}  // namespace dbc
