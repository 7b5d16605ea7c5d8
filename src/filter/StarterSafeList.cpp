#include "filter/StarterSafeList.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace StarterSafeList {

QByteArray content()
{
    QFile f(QStringLiteral(":/wisplet-starter/DWXSafeSites.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool provide(const QString &path, QString *error)
{
    // A name that exists, even unreadable or a folder, is the parent's to mend; never replaced.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return true;
    const QByteArray bytes = content();
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("the starter list is missing from the program");
        return false;
    }
    QString why;
    if (!AtomicFile::write(path, bytes, &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

} // namespace StarterSafeList
