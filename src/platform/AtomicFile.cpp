#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace AtomicFile {

bool write(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile f(fileName);
    const auto fail = [&] {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail();
    // A full disk may take part of a write and refuse the rest without an error that the save
    // file notices, so the size on disk is checked before the new file takes the old one's place.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.size() != bytes.size())
        return fail();
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace AtomicFile
