#include "ncf/parser.h"

namespace ncf {

std::vector<NcfSingleFrame> NcfParser::frame_definition() {
    TraceScope scope(*this, "frame_definition");
    std::vector<NcfSingleFrame> frames;
    expect(KwFrames, "frames");
    expect(LeftBrace, "{");
    expect(RightBrace, "}");
    return frames;
}

}  // namespace ncf
