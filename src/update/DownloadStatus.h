#pragma once

#include <QtGlobal>

// The status codes of a transfer's progress reports and the 32-bit result codes of its
// completion. They keep the numbers of the moniker platform the component was first built on,
// so logs and texts read the same on every platform.
namespace BindStatus {
constexpr quint32 FindingResource = 1;
constexpr quint32 Connecting = 2;
constexpr quint32 Redirecting = 3;
constexpr quint32 BeginDownloadData = 4;
constexpr quint32 DownloadingData = 5;
constexpr quint32 EndDownloadData = 6;
constexpr quint32 BeginDownloadComponents = 7;
constexpr quint32 InstallingComponents = 8;
constexpr quint32 EndDownloadComponents = 9;
constexpr quint32 UsingCachedCopy = 10;
constexpr quint32 SendingRequest = 11;
constexpr quint32 ClassIdAvailable = 12;
constexpr quint32 MimeTypeAvailable = 13;
constexpr quint32 CacheFileNameAvailable = 14;
} // namespace BindStatus

namespace BindResult {
constexpr qint32 code(quint32 bits)
{
    return static_cast<qint32>(bits);
}
constexpr qint32 S_OK = 0;
constexpr qint32 E_ABORT = code(0x80004004);
constexpr qint32 E_OUTOFMEMORY = code(0x8007000E);
constexpr qint32 E_INVALIDARG = code(0x80070057);
constexpr qint32 STG_E_ACCESSDENIED = code(0x80030005);
constexpr qint32 MK_E_SYNTAX = code(0x800401E4);
constexpr qint32 INET_E_NO_SESSION = code(0x800C0003);
constexpr qint32 INET_E_CANNOT_CONNECT = code(0x800C0004);
constexpr qint32 INET_E_RESOURCE_NOT_FOUND = code(0x800C0005);
constexpr qint32 INET_E_DATA_NOT_AVAILABLE = code(0x800C0007);
constexpr qint32 INET_E_DOWNLOAD_FAILURE = code(0x800C0008);
constexpr qint32 INET_E_AUTHENTICATION_REQUIRED = code(0x800C0009);
constexpr qint32 INET_E_CONNECTION_TIMEOUT = code(0x800C000B);
constexpr qint32 INET_E_INVALID_REQUEST = code(0x800C000C);
constexpr qint32 INET_E_UNKNOWN_PROTOCOL = code(0x800C000D);
constexpr qint32 INET_E_SECURITY_PROBLEM = code(0x800C000E);
constexpr qint32 INET_E_REDIRECT_FAILED = code(0x800C0014);
} // namespace BindResult
