#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

TestFolder::TestFolder()
    : m_oldCwd(QDir::currentPath())
    , m_oldConfigDirs(qgetenv("XDG_CONFIG_DIRS"))
{
    QDir().mkpath(configDir());
    QDir::setCurrent(m_dir.path());
    qputenv("XDG_CONFIG_DIRS", configDir().toLocal8Bit());
}

TestFolder::~TestFolder()
{
    QDir::setCurrent(m_oldCwd);
    qputenv("XDG_CONFIG_DIRS", m_oldConfigDirs);
}

QString TestFolder::file(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString TestFolder::configDir() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("machine"));
}

QString TestFolder::settingsFile() const
{
    return QDir(configDir()).filePath(QStringLiteral("DWX/Wisplet.conf"));
}

void TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TestFolder::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestFolder::writeStore(const QList<QPair<QString, QByteArray>> &values) const
{
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile f(settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[SOFTWARE]\n");
    for (const auto &[name, raw] : values)
        f.write("DWX\\Wisplet\\" + name.toLatin1() + '=' + raw + '\n');
}

namespace TestSupport {

void prepareProcess()
{
    static QTemporaryDir base;
    const QByteArray root = base.path().toLocal8Bit();
    for (const char *sub : {"data", "cache", "config", "runtime", "work", "machine"})
        QDir().mkpath(QString::fromLocal8Bit(root + '/' + sub));
    QFile::setPermissions(QString::fromLocal8Bit(root + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("XDG_CONFIG_DIRS", root + "/machine");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QDir::setCurrent(QString::fromLocal8Bit(root + "/work"));
}

ParentAccess hashedAccess(const QString &password, const QString &question, const QString &answer)
{
    static QHash<QStringList, ParentAccess> hashed;
    const QStringList key{password, question, answer};
    auto it = hashed.find(key);
    if (it == hashed.end()) {
        ParentAccess a;
        a.setFromPlain(password, question, answer);
        it = hashed.insert(key, a);
    }
    return *it;
}

void storePassword(const QString &password, const QString &question, const QString &answer)
{
    ParentAccess a = hashedAccess(password, question, answer);
    QCOMPARE(a.save(), ParentAccess::SaveResult::Saved);
}

} // namespace TestSupport
