// Writes NumberTextDigests.inc: the digests of NumberTextDigests.h as
// ParseNumber and FormatNumber give them with the x87 unit.
#include "DigestFile.h"
#include "NumberTextDigests.h"

int main(int argc, char** argv)
{
    return WriteDigestFile("write_number_text_digests", "NumberTextDigests.h", ComputeNumberTextDigests, argc, argv);
}
