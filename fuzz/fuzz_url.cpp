// The URL splitter, the coverage rule, the safe list index and the safe-search rewrite on
// arbitrary text. The input's lines are a safe list; its last line is the address. Nothing may
// crash or hang; the index must answer as the scan; a rewritten search must carry the mark.
#include "filter/SafeSearch.h"
#include "filter/SafeSites.h"
#include "filter/SiteCoverage.h"
#include "filter/UrlParts.h"
#include "platform/Failure.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines = text.split(QLatin1Char('\n'));
    const QString address = lines.takeLast();

    const UrlParts parts = UrlParts::split(address);
    try {
        // The rebuild may drop an empty user's password, but never the protocol.
        const QString rebuilt = parts.rebuild();
        if (UrlParts::split(rebuilt).protocol != parts.protocol)
            __builtin_trap();
    } catch (const Failure &) {
        if (!parts.protocol.isEmpty() && !parts.host.isEmpty())
            __builtin_trap();
    }

    // The first entry that covers the address by the rule, from the top.
    auto byRule = [&address](const QStringList &entries) {
        const SiteCoverage::Address a(address);
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (SiteCoverage::covers(a, entries.at(i)))
                return i;
        return qsizetype(-1);
    };
    SafeSites sites;
    sites.assign(lines);
    if (sites.toStringList() != lines)
        __builtin_trap();
    if (sites.firstCovering(address) != byRule(lines))
        __builtin_trap();
    sites.append(address);
    const qsizetype self = sites.firstCovering(address);
    if (self != byRule(lines + QStringList{address}))
        __builtin_trap();
    for (const QString &entry : std::as_const(lines))
        (void)urlStartsWith(address, entry);

    if (isGoogleSearch(address)) {
        const QString safe = forceSafeSearch(address);
        if (!hasSafeSearchMark(safe) || forceSafeSearch(safe) != safe)
            __builtin_trap();
    }
    return 0;
}
