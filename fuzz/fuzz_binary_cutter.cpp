// Arbitrary bytes as binary-form frames (escaped, with doubled 0x1A) through the serial and
// network intake steps, then the decoder. See FuzzIntake.h for the layout of an input.
#include "fuzz/FuzzIntake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    aerotrace::fuzz::runIntake(data, size, true);
    return 0;
}
