/*
 * Builds the __repr__ text of each NCF model class with text_format::concat. The text goes in
 * template order, so each text reads as a Python constructor call. Booleans become True or False.
 * Optional members, lists and bit rates go through reprOfCopy or reprOfList. Most texts show only
 * the few members that identify an object, not every property the class exposes.
 */
#include "ncf_module/repr.h"

#include "bindings/repr_helpers.h"
#include "text/text_format.h"

using bind_util::reprOfCopy;
using bind_util::reprOfList;
using text_format::concat;

namespace linbus {

using namespace ncf;

std::string initValueRepr(const NcfInitValue& v) {
    // is_array is written as Python's True or False, not as 1 or 0. scalar is passed straight to
    // concat, and array_values goes through reprOfList.
    return concat("NcfInitValue(is_array=", v.is_array ? "True" : "False", ", scalar=", v.scalar,
                  ", array_values=", reprOfList(v.array_values), ")");
}

// The rates are Python floats (20.0, 0.3333333333), not 6-digit doubles.
std::string bitrateDefinitionRepr(const NcfBitrateDefinition& b) {
    return concat("NcfBitrateDefinition(type='", b.type, "', min_br=", reprOfCopy(b.min_br),
                  ", max_br=", reprOfCopy(b.max_br), ", rates=", reprOfList(b.rates),
                  ", fixed_rate=", reprOfCopy(b.fixed_rate), ")");
}

std::string generalDefRepr(const NcfGeneralDef& g) {
    // bitrate, the wake-up flag, the voltage and temperature ranges and conformance are left out
    // of this text.
    return concat("NcfGeneralDef(protocol_version='", g.protocol_version, "', supplier_id=", g.supplier_id,
                  ", function_id=", g.function_id, ", variant_id=", g.variant_id, ")");
}

std::string diagnosticDefRepr(const NcfDiagnosticDef& d) {
    // nad_lhs is written directly by concat, while nad_rhs goes through reprOfCopy.
    return concat("NcfDiagnosticDef(nad_lhs=", d.nad_lhs, ", nad_rhs=", reprOfCopy(d.nad_rhs), ")");
}

std::string signalPropertiesRepr(const NcfSignalProperties& p) {
    return concat("NcfSignalProperties(size=", p.size, ", offset=", p.offset,
                  ", encoding_name=", reprOfCopy(p.encoding_name), ")");
}

std::string signalDefRepr(const NcfSignalDef& s) {
    // properties is embedded through reprOfCopy, so its text comes from the NcfSignalProperties
    // repr.
    return concat("NcfSignalDef(name='", s.name, "', properties=", reprOfCopy(s.properties), ")");
}

std::string framePropertiesRepr(const NcfFrameProperties& p) {
    return concat("NcfFrameProperties(length=", p.length, ")");
}

std::string singleFrameRepr(const NcfSingleFrame& f) {
    return concat("NcfSingleFrame(kind='", f.kind, "', name='", f.name, "')");
}

std::string logicalValueRepr(const NcfLogicalValue& v) {
    return concat("NcfLogicalValue(signal_value=", v.signal_value, ", text_info=", reprOfCopy(v.text_info), ")");
}

// scale and offset_val are 6-digit doubles: a scale of 1.0 reads scale=1.
std::string physicalRangeRepr(const NcfPhysicalRange& r) {
    // Example: with scale 0.5 and offset_val -40.0, concat's %.6g form gives "scale=0.5,
    // offset_val=-40".
    return concat("NcfPhysicalRange(min_value=", r.min_value, ", max_value=", r.max_value, ", scale=", r.scale,
                  ", offset_val=", r.offset_val, ")");
}

std::string encodingValueRepr(const NcfEncodingValue& v) {
    return concat("NcfEncodingValue(type='", v.type, "')");
}

std::string encodingEntryRepr(const NcfEncodingEntry& e) {
    return concat("NcfEncodingEntry(name='", e.name, "')");
}

std::string statusManagementRepr(const NcfStatusManagement& s) {
    return concat("NcfStatusManagement(response_error='", s.response_error, "')");
}

std::string nodeDefRepr(const NcfNodeDef& n) {
    return concat("NcfNodeDef(name='", n.name, "')");
}

std::string fileRepr(const NcfFile& f) {
    // The only text here that nests a list of model objects. nodes goes through reprOfList, so the
    // text grows with each node in the file.
    return concat("NcfFile(filename='", f.filename, "', language_version='", f.language_version,
                  "', nodes=", reprOfList(f.nodes), ")");
}

}  // namespace linbus
