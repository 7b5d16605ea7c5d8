#pragma once

#include <QtGlobal>

// The status codes of a transfer's progress reports and the 32-bit result codes of its
// completion. They keep the numbers of the moniker platform the component was first built on,
// so logs and texts read the same on every platform.
enum class DownloadStatus : quint32 {
    FindingResource = 1,
    Connecting = 2,
    Redirecting = 3,
    BeginDownloadData = 4,
    DownloadingData = 5,
    EndDownloadData = 6,
    BeginDownloadComponents = 7,
    InstallingComponents = 8,
    EndDownloadComponents = 9,
    UsingCachedCopy = 10,
    SendingRequest = 11,
    ClassIdAvailable = 12,
    MimeTypeAvailable = 13,
    CacheFileNameAvailable = 14,
};

namespace DownloadResult {
constexpr qint32 code(quint32 bits)
{
    return static_cast<qint32>(bits);
}
constexpr qint32 Ok = 0;
constexpr qint32 Aborted = code(0x80004004);
constexpr qint32 OutOfMemory = code(0x8007000E);
constexpr qint32 InvalidArgument = code(0x80070057);
constexpr qint32 AccessDenied = code(0x80030005);
constexpr qint32 BadAddress = code(0x800401E4);
constexpr qint32 NoSession = code(0x800C0003);
constexpr qint32 CannotConnect = code(0x800C0004);
constexpr qint32 NotFound = code(0x800C0005);
constexpr qint32 NoData = code(0x800C0007);
constexpr qint32 Failed = code(0x800C0008);
constexpr qint32 NeedsLogin = code(0x800C0009);
constexpr qint32 TimedOut = code(0x800C000B);
constexpr qint32 InvalidRequest = code(0x800C000C);
constexpr qint32 UnknownScheme = code(0x800C000D);
constexpr qint32 SecurityProblem = code(0x800C000E);
constexpr qint32 RedirectFailed = code(0x800C0014);
// The body passed the component's limit: it would not fit where it was to go.
constexpr qint32 TooLarge = OutOfMemory;
} // namespace DownloadResult
