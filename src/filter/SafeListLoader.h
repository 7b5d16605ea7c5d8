#pragma once

#include "filter/SafeListFile.h"
#include "filter/SiteList.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <future>
#include <thread>

// Reads and indexes the safe list file on a worker thread, so that the window shows and asks for
// its home page at once; a navigation that needs the list before it is ready waits for it.
class SafeListLoader : public QObject {
    Q_OBJECT
public:
    explicit SafeListLoader(QObject *parent = nullptr);
    // Waits for a read still running.
    ~SafeListLoader() override;

    struct Outcome {
        SafeListFile::Result result = SafeListFile::Result::Missing;
        SiteList list;
    };

    // The scheduling priority ("nice" value) the read runs at.
    static constexpr int ReadingNice = 10;

    // Begins reading path; a read begun earlier and not yet taken is given up.
    void start(const QString &path);
    // Whether a read was begun and its outcome not yet taken.
    bool isPending() const { return m_running.valid(); }
    // Whether a pending read has ended, so that take() would not wait.
    bool isReady() const
    {
        return m_running.valid() &&
               m_running.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Waits until the read has ended and takes its outcome.
    Outcome take();

signals:
    // A read has ended; take() now returns at once. Delivered on this object's thread.
    void finished();

private:
    std::future<Outcome> m_running;
    std::thread m_thread;
};
