// Writes NumberTextDigests.inc (to the path given, or to standard output): the
// digests of NumberTextDigests.h as ParseNumber and FormatNumber give them with the x87 unit. Refuses to run
// in a build whose TExtended is anything else.
#include "NumberTextDigests.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (!ExtendedIsHardware) {
        std::fprintf(stderr, "write_number_text_digests: this build does not compute with the x87 unit\n");
        return 1;
    }
    ResetArithmeticMode();
    const TNumberTextDigests digests = ComputeNumberTextDigests();
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by write_number_text_digests with the x87 unit; see NumberTextDigests.h.\n");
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
