/*
 * Plain value types that the parser fills, one nested struct per grammar section, from NcfFile
 * down to single encoding values. Each struct has a defaulted memberwise ==, so two results
 * compare equal only when every field matches, including whether each optional is present.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The contents of one node capability file, as written: numbers as parsed
// (rates in kbps, times in ms), every part the grammar lets go out optional.
namespace ncf {

struct NcfInitValue {
    // is_array tells which of scalar and array_values initValue filled; the other keeps its
    // default.
    bool is_array = false;
    int32_t scalar = 0;
    std::vector<int32_t> array_values;

    bool operator==(const NcfInitValue&) const = default;
};

struct NcfBitrateDefinition {
    // The type decides which fields are set: rates for "select", the optional min_br and max_br
    // for "automatic", and fixed_rate for "fixed".
    std::string type;  // "select", "automatic" or "fixed"
    std::optional<double> min_br;
    std::optional<double> max_br;
    std::vector<double> rates;
    std::optional<double> fixed_rate;

    bool operator==(const NcfBitrateDefinition&) const = default;
};

struct NcfGeneralDef {
    std::string protocol_version;
    int32_t supplier_id = 0;
    int32_t function_id = 0;
    int32_t variant_id = 0;
    NcfBitrateDefinition bitrate;
    // This stays nullopt both when the entry is absent and when its value is not yes, no or a
    // string.
    std::optional<bool> sends_wake_up_signal;
    std::optional<double> volt_from;
    std::optional<double> volt_to;
    std::optional<double> temp_from;
    std::optional<double> temp_to;
    std::optional<std::string> conformance;

    bool operator==(const NcfGeneralDef&) const = default;
};

struct NcfDiagnosticDef {
    int32_t nad_lhs = 0;
    std::optional<int32_t> nad_rhs;
    std::vector<int32_t> nad_list;  // the addresses after the first of a list
    std::optional<int32_t> diagnostic_class;
    std::optional<double> p2_min;
    std::optional<double> st_min;
    std::optional<double> n_as_timeout;
    std::optional<double> n_cr_timeout;
    std::vector<int32_t> support_sids;
    std::optional<int32_t> max_message_length;

    bool operator==(const NcfDiagnosticDef&) const = default;
};

struct NcfSignalProperties {
    NcfInitValue init_value;
    // size and offset stay 0 when their entries are absent.
    int32_t size = 0;
    int32_t offset = 0;
    // This is set only when an identifier ends the property list.
    std::optional<std::string> encoding_name;

    bool operator==(const NcfSignalProperties&) const = default;
};

struct NcfSignalDef {
    std::string name;
    NcfSignalProperties properties;

    bool operator==(const NcfSignalDef&) const = default;
};

struct NcfFrameProperties {
    int32_t length = 0;
    // Values in ms, as written; each is set only when its entry is present.
    std::optional<int32_t> min_period;
    std::optional<int32_t> max_period;
    std::optional<std::string> event_triggered_frame;

    bool operator==(const NcfFrameProperties&) const = default;
};

struct NcfSingleFrame {
    std::string kind;  // "publish" or "subscribe"
    std::string name;
    NcfFrameProperties properties;
    // This stays empty when the frame has no signals block.
    std::vector<NcfSignalDef> signals;

    bool operator==(const NcfSingleFrame&) const = default;
};

struct NcfLogicalValue {
    int32_t signal_value = 0;
    std::optional<std::string> text_info;

    bool operator==(const NcfLogicalValue&) const = default;
};

struct NcfPhysicalRange {
    // The raw limits are integers; scale and offset_val are parsed as numbers.
    int32_t min_value = 0;
    int32_t max_value = 0;
    double scale = 0.0;
    double offset_val = 0.0;
    std::optional<std::string> text_info;

    bool operator==(const NcfPhysicalRange&) const = default;
};

struct NcfEncodingValue {
    std::string type;  // "logical", "physical", "bcd" or "ascii"
    // This is set only for type "logical", and physical_range only for "physical". Both stay empty
    // for "bcd" and "ascii".
    std::optional<NcfLogicalValue> logical_value;
    std::optional<NcfPhysicalRange> physical_range;

    bool operator==(const NcfEncodingValue&) const = default;
};

struct NcfEncodingEntry {
    std::string name;
    std::vector<NcfEncodingValue> values;

    bool operator==(const NcfEncodingEntry&) const = default;
};

struct NcfStatusManagement {
    std::string response_error;
    std::vector<std::string> fault_state_signals;

    bool operator==(const NcfStatusManagement&) const = default;
};

struct NcfNodeDef {
    std::string name;
    NcfGeneralDef general;
    NcfDiagnosticDef diagnostic;
    std::vector<NcfSingleFrame> frames;
    // This stays empty when the node has no encoding block, and free_text stays nullopt without
    // its section.
    std::vector<NcfEncodingEntry> encodings;
    NcfStatusManagement status;
    std::optional<std::string> free_text;

    bool operator==(const NcfNodeDef&) const = default;
};

struct NcfFile {
    // This is copied from the parser's filename, not read from the content.
    std::string filename;
    std::string language_version;
    std::vector<NcfNodeDef> nodes;

    bool operator==(const NcfFile&) const = default;
};

}  // namespace ncf
