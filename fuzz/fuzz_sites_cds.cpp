// The Sites.cds reader on arbitrary bytes: it must neither crash nor hang, and whatever it
// accepts must write and read back unchanged; the compact reader takes the same records.
#include "parent/SitesFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto records = SitesFile::read(bytes);
    const auto store = SitesFile::readStore(bytes);
    if (records.has_value() != store.has_value() || (store && store->toList() != *records))
        __builtin_trap();
    if (!records)
        return 0;
    const QByteArray written = SitesFile::write(*records);
    const auto back = SitesFile::read(written);
    if (!back || *back != *records || SitesFile::write(*back) != written ||
        SitesFile::writeStore(*store) != written)
        __builtin_trap();
    return 0;
}
