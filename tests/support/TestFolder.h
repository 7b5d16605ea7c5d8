#pragma once

#include "parent/ParentAccess.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

// A temporary working folder with its own per-machine settings folder (XDG_CONFIG_DIRS). The
// process works in it while the object lives; the former folder and settings path come back
// afterwards.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;
    // The folder that holds DWX/Wisplet.conf.
    QString configDir() const;
    QString settingsFile() const;

    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    // The per-machine store as another program would have written it: raw ini text, one line a
    // value under DWX\Wisplet. (Writing it with QSettings in this process would let the reader
    // see that object's cached values instead of what the file says.)
    void writeStore(const QList<QPair<QString, QByteArray>> &values) const;

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    QByteArray m_oldConfigDirs;
};

namespace TestSupport {
// Prepares the process before QApplication exists: private data, cache and config folders, the
// offscreen platform, and the engine's sandbox off when running as root.
void prepareProcess();
// The parent's access set from password, question and answer. Each distinct three are hashed
// once per test program and copied after that: an Argon2id hash costs tens of milliseconds, and
// the cases need a store that checks as the real one does, not a fresh salt each time.
ParentAccess hashedAccess(const QString &password, const QString &question = QStringLiteral("Pet?"),
                          const QString &answer = QStringLiteral("Rex"));
// Stores hashedAccess(password, question, answer) in the current per-machine store, so the
// browser starts without asking for a password.
void storePassword(const QString &password, const QString &question = QStringLiteral("Pet?"),
                   const QString &answer = QStringLiteral("Rex"));
} // namespace TestSupport

#define WISPLET_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestSupport::prepareProcess();                                                             \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
