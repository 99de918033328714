#pragma once

#include <string>

#include "dbc/model.h"

// The __repr__ texts of the DBC model classes. Each is built afresh from the
// object's members; strings are written raw, so a text is not a literal.
namespace canbus {

std::string dbcFileRepr(const dbc::DbcFile& f);
std::string valueDescriptionRepr(const dbc::ValueDescription& d);
std::string valueTableRepr(const dbc::ValueTable& t);
std::string signalRepr(const dbc::Signal& s);
std::string messageRepr(const dbc::Message& m);
std::string commentRepr(const dbc::Comment& c);
std::string attributeDefinitionRepr(const dbc::AttributeDefinition& a);
std::string attributeValueRepr(const dbc::AttributeValue& a);
std::string environmentVariableRepr(const dbc::EnvironmentVariable& e);
std::string signalGroupRepr(const dbc::SignalGroup& g);
std::string signalExtendedValueTypeRepr(const dbc::SignalExtendedValueType& t);
std::string messageTransmitterRepr(const dbc::MessageTransmitter& t);

}  // namespace canbus
