#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSettings;

// The per-machine settings store: DWX/Wisplet.conf in the first folder of XDG_CONFIG_DIRS
// (default /etc/xdg). Like the per-machine registry hive, writing it needs administrative rights.
// The protected installation has it at a fixed path instead (Installation::storePath), readable
// by root and the authority's group only, and replaces it through its swap file.
class MachineSettings {
public:
    enum class Status { Ok, Missing, NotReadable };

    // Full path of the store: the first folder of XDG_CONFIG_DIRS that holds it, else the first
    // folder. Read from the environment at each call so tests can move it. The protected
    // installation's fixed path, whatever the environment says.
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
    bool fileHoldsWrittenValues() const;

    std::unique_ptr<QSettings> m_settings;
    // Protected installation: the settings are written to a private copy first (m_settings'
    // file), whose bytes then replace the store through its swap file, so the store keeps its
    // owner and mode whoever writes it.
    QString m_target;
    // Held from the copy to the replacement, so two writers never share the swap file.
    std::unique_ptr<class FileLock> m_lock;
    // What this writer set, to judge its own write by.
    QVariantMap m_written;
};
