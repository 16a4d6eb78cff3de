// The digest writers' one body: digests computed with the x87 unit, written
// as the .inc file a test includes (to the path given, or to standard output).
#pragma once

#include "Arithmetic.h"

#include <cstdio>

// Refuses to run in a build whose TExtended is anything but the x87 unit:
// only its answers may stand as the reference for the other processors.
template <typename TCompute>
int WriteDigestFile(const char* program, const char* header, TCompute compute, int argc, char** argv)
{
    if (!ExtendedIsHardware) {
        std::fprintf(stderr, "%s: this build does not compute with the x87 unit\n", program);
        return 1;
    }
    ResetArithmeticMode();
    const auto digests = compute();
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by %s with the x87 unit; see %s.\n", program, header);
    std::fprintf(out, "// clang-format off\n");
    for (const auto& kind : digests) {
        for (std::size_t k = 0; k < kind.size(); ++k) {
            std::fprintf(out, "%s0x%016llx", k == 0 ? "{{" : (k % 4 == 0 ? ",\n  " : ", "),
                         static_cast<unsigned long long>(kind[k]));
        }
        std::fprintf(out, "}},\n");
    }
    std::fprintf(out, "// clang-format on\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
