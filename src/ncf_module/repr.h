#pragma once

#include <string>

#include "ncf/model.h"

// The __repr__ texts of the NCF model classes. Plain strings are written raw
// between single quotes; optional values, bit rates and number lists are
// written as Python writes them.
namespace linbus {

std::string initValueRepr(const ncf::NcfInitValue& v);
std::string bitrateDefinitionRepr(const ncf::NcfBitrateDefinition& b);
std::string generalDefRepr(const ncf::NcfGeneralDef& g);
std::string diagnosticDefRepr(const ncf::NcfDiagnosticDef& d);
std::string signalPropertiesRepr(const ncf::NcfSignalProperties& p);
std::string signalDefRepr(const ncf::NcfSignalDef& s);
std::string framePropertiesRepr(const ncf::NcfFrameProperties& p);
std::string singleFrameRepr(const ncf::NcfSingleFrame& f);
std::string logicalValueRepr(const ncf::NcfLogicalValue& v);
std::string physicalRangeRepr(const ncf::NcfPhysicalRange& r);
std::string encodingValueRepr(const ncf::NcfEncodingValue& v);
std::string encodingEntryRepr(const ncf::NcfEncodingEntry& e);
std::string statusManagementRepr(const ncf::NcfStatusManagement& s);
std::string nodeDefRepr(const ncf::NcfNodeDef& n);
std::string fileRepr(const ncf::NcfFile& f);

}  // namespace linbus
