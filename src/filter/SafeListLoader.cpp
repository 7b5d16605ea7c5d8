#include "filter/SafeListLoader.h"

#include <QMetaObject>
#include <QPointer>

SafeListLoader::SafeListLoader(QObject *parent)
    : QObject(parent)
{}

SafeListLoader::~SafeListLoader()
{
    if (m_running.valid())
        m_running.wait();
}

void SafeListLoader::start(const QString &path)
{
    if (m_running.valid())
        m_running.wait();
    m_running = std::async(std::launch::async, [this, path] {
        Outcome o;
        o.result = SafeListFile::read(path, o.list);
        // Posted to this object; dropped by Qt if the object is gone by then (the destructor
        // waits for this thread, so the object is still whole while the event is posted).
        QMetaObject::invokeMethod(this, &SafeListLoader::finished, Qt::QueuedConnection);
        return o;
    });
}

SafeListLoader::Outcome SafeListLoader::take()
{
    if (!m_running.valid())
        return {};
    return m_running.get();
}
