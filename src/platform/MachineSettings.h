#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

// The per-machine settings store: DWX/Wisplet.conf in the first folder of XDG_CONFIG_DIRS
// (default /etc/xdg). Like the per-machine registry hive, writing it needs administrative rights.
class MachineSettings {
public:
    enum class Status { Ok, Missing, NotReadable };

    // Full path of the store: the first folder of XDG_CONFIG_DIRS that holds it, else the first
    // folder. Read from the environment at each call so tests can move it.
    static QString filePath();

    // Opens the store for reading without creating it. Status Missing or NotReadable when it
    // cannot be opened.
    static std::optional<MachineSettings> openForReading(Status *status = nullptr);
    // Opens the store for writing, creating its folder and file if needed; nullopt when that
    // is not possible (no rights).
    static std::optional<MachineSettings> openForWriting();

    MachineSettings(MachineSettings &&) noexcept;
    MachineSettings &operator=(MachineSettings &&) noexcept;
    ~MachineSettings();

    bool contains(const QString &name) const;
    QVariant value(const QString &name) const;
    void setValue(const QString &name, const QVariant &value);
    // Writes pending changes to disk; false when the write failed.
    bool sync();

private:
    explicit MachineSettings(std::unique_ptr<QSettings> settings);
    std::unique_ptr<QSettings> m_settings;
};
