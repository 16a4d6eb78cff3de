// Writes ExtendedDigests.inc: the digests of ExtendedDigests.h as the x87
// unit computes them.
#include "DigestFile.h"
#include "ExtendedDigests.h"

int main(int argc, char** argv)
{
    return WriteDigestFile("write_extended_digests", "ExtendedDigests.h", ComputeExtendedDigests, argc, argv);
}
