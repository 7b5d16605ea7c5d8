#include "platform/MachineSettings.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <unistd.h>

namespace {
constexpr auto group = "SOFTWARE/DWX/Wisplet";
}

QString MachineSettings::filePath()
{
    if (Installation::isProtected())
        return Installation::storePath();
    const auto name = QStringLiteral("DWX/Wisplet.conf");
    QStringList dirs =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dirs.isEmpty())
        dirs.append(QStringLiteral("/etc/xdg"));
    // Desktops put folders of their own in front of /etc/xdg, while an administrator's tool run
    // through sudo sees /etc/xdg alone: the first folder that holds the store is the store.
    for (const QString &dir : dirs) {
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(dirs.first()).filePath(name);
}

MachineSettings::MachineSettings(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
    m_settings->beginGroup(QLatin1String(group));
}

MachineSettings::MachineSettings(MachineSettings &&) noexcept = default;
MachineSettings &MachineSettings::operator=(MachineSettings &&) noexcept = default;

MachineSettings::~MachineSettings()
{
    if (m_settings && !m_target.isEmpty()) {
        const QString copy = m_settings->fileName();
        m_settings.reset();
        QFile::remove(copy);
    }
}

std::optional<MachineSettings> MachineSettings::openForReading(Status *status)
{
    const QString path = filePath();
    auto report = [status](Status s) {
        if (status)
            *status = s;
    };
    if (!QFileInfo::exists(path)) {
        report(Status::Missing);
        return std::nullopt;
    }
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        report(Status::NotReadable);
        return std::nullopt;
    }
    probe.close();
    auto s = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (s->status() != QSettings::NoError) {
        report(Status::NotReadable);
        return std::nullopt;
    }
    // The key exists only when the file holds our group, as the registry key would.
    if (!s->childGroups().contains(QStringLiteral("SOFTWARE"))) {
        report(Status::Missing);
        return std::nullopt;
    }
    report(Status::Ok);
    return MachineSettings(std::move(s));
}

std::optional<MachineSettings> MachineSettings::openForWriting()
{
    const QString path = filePath();
    if (Installation::isProtected() && QFileInfo::exists(AtomicFile::swapFileName(path))) {
        auto lock = std::make_unique<FileLock>(path);
        if (!lock->isLocked())
            return std::nullopt;
        // The copy lies in the store's own folder, which only root and the authority's group
        // may enter, so nobody else sees it while it exists.
        QFile current(path);
        if (!current.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray name = QFile::encodeName(QFileInfo(path).absolutePath() +
                                            QStringLiteral("/.Wisplet.conf.XXXXXX"));
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return std::nullopt;
        const QByteArray bytes = current.readAll();
        const bool copied = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::close(fd);
        const QString copy = QFile::decodeName(name);
        if (!copied) {
            QFile::remove(copy);
            return std::nullopt;
        }
        MachineSettings settings(std::make_unique<QSettings>(copy, QSettings::IniFormat));
        settings.m_target = path;
        settings.m_lock = std::move(lock);
        return settings;
    }
    QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return std::nullopt;
    {
        // QSettings writes lazily; find out now whether this user may write the file at all.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite | QIODevice::Append))
            return std::nullopt;
    }
    auto s = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (!s->isWritable())
        return std::nullopt;
    return MachineSettings(std::move(s));
}

bool MachineSettings::contains(const QString &name) const
{
    return m_settings->contains(name);
}

QVariant MachineSettings::value(const QString &name) const
{
    return m_settings->value(name);
}

void MachineSettings::setValue(const QString &name, const QVariant &value)
{
    m_settings->setValue(name, value);
    m_written.insert(name, value);
}

bool MachineSettings::fileHoldsWrittenValues() const
{
    // Read from a copy: settings objects on the same path share what is still unwritten.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("written.conf"));
    if (!scratch.isValid() || !QFile::copy(m_settings->fileName(), copy))
        return false;
    QSettings onDisk(copy, QSettings::IniFormat);
    onDisk.beginGroup(QLatin1String(group));
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it)
        if (onDisk.value(it.key()) != it.value())
            return false;
    return true;
}

bool MachineSettings::sync()
{
    m_settings->sync();
    // QSettings keeps the first status it met, so a line it could not parse when it read the file
    // still says FormatError after a write that went well: the write is judged by what the file
    // now holds.
    if (m_settings->status() != QSettings::NoError && !fileHoldsWrittenValues())
        return false;
    if (m_target.isEmpty())
        return true;
    QFile copy(m_settings->fileName());
    if (!copy.open(QIODevice::ReadOnly))
        return false;
    return AtomicFile::replaceThroughSwap(m_target, copy.readAll());
}
