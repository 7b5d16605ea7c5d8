// wisplet-authority's standard input, as a child's account could give it: the input's first
// line names the operation and the rest is what the program reads. Nothing may crash or hang;
// what is accepted must be of the operation's form, and fields must come back as they went.
#include "authority/AuthorityRequest.h"
#include "platform/AuthorityProtocol.h"

#include <QByteArray>
#include <QDateTime>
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
    if (operation == QLatin1String("record")) {
        // The record stream, a line at a time, as the program reads it.
        const QDateTime now(QDate(2026, 12, 24), QTime(12, 0));
        for (const QByteArray &line : input.split('\n')) {
            const auto entry = AuthorityRequest::parseRecord(line, now, &error);
            if (!entry) {
                if (error.isEmpty())
                    __builtin_trap();
                continue;
            }
            // Only well-formed times near now (a title has none), bounded texts.
            const bool timed = entry->kind != AuthorityRequest::RecordEntry::Kind::Title;
            if (timed != entry->time.isValid() ||
                (timed && qAbs(entry->time.secsTo(now)) > 2 * 86400))
                __builtin_trap();
            for (const QString &text : entry->texts)
                if (text.size() > AuthorityProtocol::MaxRecordAddress)
                    __builtin_trap();
        }
        return 0;
    }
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
