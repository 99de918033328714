#include "ncf/parser.h"

namespace ncf {

std::vector<NcfEncodingEntry> NcfParser::encoding_definition() {
    TraceScope scope(*this, "encoding_definition");
    std::vector<NcfEncodingEntry> encodings;
    expect(KwEncoding, "encoding");
    expect(LeftBrace, "{");
    expect(RightBrace, "}");
    return encodings;
}

}  // namespace ncf
