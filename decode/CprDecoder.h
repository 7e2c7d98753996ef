#pragma once
// CPR position decoding: even/odd pairs, local decoding, plausibility.
#include <string>

namespace aerotrace {

class Station;
struct FrameContext;

class CprDecoder {
public:
    explicit CprDecoder(Station& station);

private:
    Station& station_;
};

}  // namespace aerotrace
