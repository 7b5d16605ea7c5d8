// wisplet-authority's standard input, as a child's account could give it: the input's first
// line names the operation and the rest is what the program reads. Nothing may crash or hang;
// what is accepted must be of the operation's form, and fields must come back as they went.
#include "authority/AuthorityRequest.h"
#include "platform/AuthorityProtocol.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype end = all.indexOf('\n');
    const QString operation = QString::fromUtf8(end < 0 ? all : all.left(end));
    const QByteArray input = end < 0 ? QByteArray() : all.mid(end + 1);

    const auto fields = AuthorityProtocol::decode(input);
    if (fields) {
        // The program's own answers are made by encode: they must read back the same.
        const auto back = AuthorityProtocol::decode(AuthorityProtocol::encode(*fields));
        if (!back || *back != *fields)
            __builtin_trap();
    }
    QString error;
    const auto request = AuthorityRequest::parse(operation, input, &error);
    if (!request) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    // A request is never made of input that does not decode.
    if (!fields)
        __builtin_trap();
    for (const ScheduleFile::Change &c : request->cells())
        if (c.offset < 0 || c.offset >= ScheduleFile::Cells)
            __builtin_trap();
    if (request->operation() == AuthorityRequest::Operation::SetPassword &&
        request->newPassword().isEmpty())
        __builtin_trap();
    if (AuthorityRequest::operationName(request->operation()) != operation)
        __builtin_trap();
    return 0;
}
