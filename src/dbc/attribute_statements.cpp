#include <string_view>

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
    advance();
    Comment comment;
    // A comment keeps one name, whether of a node, a signal or a variable.
    comment.type = objectKind(takeObjectReference(comment.id, comment.name, comment.name), Comment::Type::Generic);
    take(String, comment.comment);
    expect(Semicolon, "Expected ';' after comment");
    file.comments.push_back(std::move(comment));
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
            {
                const size_t mark = items_.size();
                if (at(String)) items_.push_back(takeView());
                gatherAfterCommas(String);
                definition.enum_values = takeFrom<std::string>(items_, mark);
            }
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
    advance();
    AttributeValue value;
    take(String, value.name);
    value.object_type = objectKind(takeObjectReference(value.message_id, value.object_name, value.second_object_name),
                                   ValueKind::None);
    if (atNumber() || at(String)) value.value = takeView();
    expect(Semicolon, "Expected ';' after BA_");
    file.attribute_values.push_back(std::move(value));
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
