#include "filter/SafeListLoader.h"

#include <QMetaObject>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

SafeListLoader::SafeListLoader(QObject *parent)
    : QObject(parent)
{}

SafeListLoader::~SafeListLoader()
{
    if (m_thread.joinable())
        m_thread.join();
}

void SafeListLoader::start(const QString &path)
{
    if (m_thread.joinable())
        m_thread.join();
    std::promise<Outcome> promise;
    m_running = promise.get_future();
    m_thread = std::thread([this, path, promise = std::move(promise)]() mutable {
        // Read beside the first page's loading: when the processors are busy, the engine's
        // processes and the window's thread go first. The threads the read starts inherit it.
        const auto self = id_t(gettid());
        if (getpriority(PRIO_PROCESS, self) < ReadingNice)
            setpriority(PRIO_PROCESS, self, ReadingNice);
        Outcome o;
        o.result = SafeListFile::read(path, o.list);
        // The parts were read and sorted on threads of their own: the memory they freed goes
        // back to the system rather than staying in their allocator arenas.
        malloc_trim(0);
        promise.set_value(std::move(o));
        // Posted once the outcome is there; dropped by Qt if this object is gone by then (the
        // destructor joins this thread, so the object is whole while the event is posted).
        QMetaObject::invokeMethod(this, &SafeListLoader::finished, Qt::QueuedConnection);
    });
}

SafeListLoader::Outcome SafeListLoader::take()
{
    if (!m_running.valid())
        return {};
    Outcome o = m_running.get();
    m_thread.join();
    return o;
}
