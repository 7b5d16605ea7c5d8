// A target with LLVMFuzzerInitialize, for the test that the corpus runner calls it before the
// first input as libFuzzer does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
bool initialised = false;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    initialised = argc && argv && *argc >= 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t)
{
    if (!initialised) {
        std::fprintf(stderr, "LLVMFuzzerInitialize was not called first\n");
        std::abort();
    }
    return 0;
}
