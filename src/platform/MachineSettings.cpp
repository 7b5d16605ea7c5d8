#include "platform/MachineSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
constexpr auto group = "SOFTWARE/DWX/Wisplet";
}

QString MachineSettings::filePath()
{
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
MachineSettings::~MachineSettings() = default;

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
}

bool MachineSettings::sync()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
