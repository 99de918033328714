/*
 * Reads a node and its general section. node_definition calls the section rules in the fixed
 * grammar order, reading encoding and free text only when their keyword is current.
 * general_definition reads its five mandatory entries in order and then the optional ones. The bit
 * rate is read through bitrate_definition, and each rate uses kbps.
 */
#include "ncf/parser.h"

namespace ncf {

// node name "{" general diagnostic frames [encoding] status_management [free_text] "}"
NcfNodeDef NcfParser::node_definition() {
    TraceScope scope(*this, "node_definition");
    NcfNodeDef node;
    expect(KwNode, "node");
    takeText(node.name);
    expect(LeftBrace, "{");
    node.general = general_definition();
    node.diagnostic = diagnostic_definition();
    node.frames = frame_definition();
    // Each optional section is read only when its keyword is current. Status management has no
    // such check, so it is always expected.
    if (at(KwEncoding)) node.encodings = encoding_definition();
    node.status = status_management();
    if (at(KwFreeText)) node.free_text = free_text();
    expect(RightBrace, "}");
    return node;
}

// The five mandatory entries in order, then the optional ones, each at most
// once and only in this order.
NcfGeneralDef NcfParser::general_definition() {
    TraceScope scope(*this, "general_definition");
    NcfGeneralDef general;
    expect(KwGeneral, "general");
    expect(LeftBrace, "{");
    expectAssign(KwLinProtocolVersion, "LIN_protocol_version");
    parseString(general.protocol_version);
    expectEnd();
    expectAssign(KwSupplier, "supplier");
    general.supplier_id = parseInteger();
    expectEnd();
    expectAssign(KwFunction, "function");
    general.function_id = parseInteger();
    expectEnd();
    expectAssign(KwVariant, "variant");
    general.variant_id = parseInteger();
    expectEnd();
    expectAssign(KwBitrate, "bitrate");
    general.bitrate = bitrate_definition();
    expectEnd();
    // Each optional entry is tried once in this order. An entry out of order is left for the
    // closing-brace expect to report.
    if (acceptAssign(KwSendsWakeUpSignal)) {
        general.sends_wake_up_signal = wakeUpSignal();
        expectEnd();
    }
    if (acceptAssign(KwVoltRange)) {
        general.volt_from = parseNumber();
        expect(Comma, ",");
        general.volt_to = parseNumber();
        expectEnd();
    }
    if (acceptAssign(KwTempRange)) {
        general.temp_from = parseNumber();
        expect(Comma, ",");
        general.temp_to = parseNumber();
        expectEnd();
    }
    if (acceptAssign(KwConformance)) {
        parseString(general.conformance);
        expectEnd();
    }
    expect(RightBrace, "}");
    return general;
}

// yes | no | String; a string counts as true only when it is exactly "yes".
std::optional<bool> NcfParser::wakeUpSignal() {
    if (accept(KwYes)) return true;
    if (accept(KwNo)) return false;
    if (at(String)) {
        // For example, "no" as a string gives false, and so does any other text.
        bool yes = current_token.text == "yes";
        advance();
        return yes;
    }
    // The token is not consumed, so the following expectEnd reports it as well.
    addError("Expected 'yes' or 'no'");
    return std::nullopt;
}

// select "{" rate ("," rate)... "}" | automatic [min rate] [max rate] | rate
NcfBitrateDefinition NcfParser::bitrate_definition() {
    TraceScope scope(*this, "bitrate_definition");
    NcfBitrateDefinition bitrate;
    if (accept(KwSelect)) {
        bitrate.type = "select";
        expect(LeftBrace, "{");
        size_t mark = rates_.size();
        // The do-while reads at least one rate. "select { 19.2 kbps, 9.6 kbps }" gives rates
        // {19.2, 9.6}.
        do rates_.push_back(kbps());
        while (accept(Comma));
        bitrate.rates = takeFrom(rates_, mark);
        expect(RightBrace, "}");
    } else if (accept(KwAutomatic)) {
        bitrate.type = "automatic";
        // min must come before max; either one may be missing.
        if (accept(KwMin)) bitrate.min_br = kbps();
        if (accept(KwMax)) bitrate.max_br = kbps();
    } else {
        // Any other token is read as a fixed rate, and parseNumber reports it if it is not a
        // number.
        bitrate.type = "fixed";
        bitrate.fixed_rate = kbps();
    }
    return bitrate;
}

// Number "kbps"
double NcfParser::kbps() {
    double rate = parseNumber();
    expect(KwKbps, "kbps");
    return rate;
}

}  // namespace ncf
