#pragma once

#include <QDir>
#include <QString>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of its own (tmpfs) mounted on a folder while the object lives, so a test
// can fill it up as a full disk would be; it needs root, and ok() says whether it is there.
class SmallDisk {
public:
    SmallDisk(const QString &path, int kibibytes)
        : m_path(path)
    {
        QDir().mkpath(path);
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
        m_ok = geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0,
                                         options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_ok)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ok() const { return m_ok; }
    // Fills what is left with one file, so the next write finds no space.
    void fill() const
    {
        QFile f(QDir(m_path).filePath(QStringLiteral("filler")));
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        // A last few bytes, for a block that was only partly free.
        while (f.write("x", 1) == 1 && f.flush()) {
        }
    }

private:
    QString m_path;
    bool m_ok = false;
};
