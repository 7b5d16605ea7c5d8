// The Sites.cds reader on arbitrary bytes: it must neither crash nor hang, and whatever it
// accepts must write and read back unchanged.
#include "parent/SitesFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto records = SitesFile::read(bytes);
    if (!records)
        return 0;
    const QByteArray written = SitesFile::write(*records);
    const auto back = SitesFile::read(written);
    if (!back || *back != *records || SitesFile::write(*back) != written)
        __builtin_trap();
    return 0;
}
