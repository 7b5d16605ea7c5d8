#include "platform/PluginsAhead.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <dlfcn.h>

PluginsAhead::PluginsAhead()
{
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    QStringList files;
    const QDir backends(plugins.filePath(QStringLiteral("networkinformation")));
    for (const QString &name : backends.entryList({QStringLiteral("*.so")}, QDir::Files))
        files << backends.filePath(name);
    files << plugins.filePath(QStringLiteral("sqldrivers/libqsqlite.so"))
          << plugins.filePath(QStringLiteral("iconengines/libqsvgicon.so"));
    m_thread = std::thread([files] {
        for (const QString &file : files) {
            // Kept loaded: Qt's own loading of the same file takes this copy and never unloads
            // its plugins either. A file that is missing or does not load is Qt's to report.
            dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        }
    });
}

PluginsAhead::~PluginsAhead()
{
    m_thread.join();
}
