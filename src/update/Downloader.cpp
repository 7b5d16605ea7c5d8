#include "update/Downloader.h"

#include "update/Download.h"

#include <QEventLoop>
#include <QUrl>

Downloader::Downloader(QObject *parent)
    : QObject(parent)
{}

Downloader::~Downloader()
{
    // A transfer may be inside one of our event handlers right now, so it goes later; from
    // here on it reports nothing.
    const QList<Download *> running = m_transfers;
    m_transfers.clear();
    for (Download *t : running) {
        t->m_owner = nullptr;
        t->m_done = true;
        t->dropReply();
        t->deleteLater();
    }
}

void Downloader::start(const QString &address)
{
    auto *transfer = new Download(this, address);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!url.isValid() || url.isRelative() || (web && url.host().isEmpty())) {
        transfer->complete(nullptr, DownloadResult::BadAddress);
        delete transfer;
        return;
    }
    if (!web) {
        transfer->complete(nullptr, DownloadResult::UnknownScheme);
        delete transfer;
        return;
    }
    transfer->m_current = url;
    m_transfers.append(transfer);
    QPointer<Download> watch(transfer);
    QTimer::singleShot(0, transfer, &Download::startBinding);
    if (!m_settings.waitForEnd)
        return;
    QEventLoop loop;
    connect(transfer, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(transfer, &Download::ended, &loop, &QEventLoop::quit);
    if (!transfer->m_done)
        loop.exec();
    delete watch.data();
}

void Downloader::cancel(Download *transfer)
{
    if (!transfer || !m_transfers.contains(transfer))
        return;
    transfer->m_cancel = true;
    // The transfer's next step would act on the wish too, but that step may never come.
    QPointer<Download> watch(transfer);
    QTimer::singleShot(0, transfer, [watch] {
        if (watch)
            watch->abortBinding();
    });
}

QString Downloader::statusText(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::FindingResource:
        return QStringLiteral("Finding resource...");
    case DownloadStatus::Connecting:
        return QStringLiteral("Connecting...");
    case DownloadStatus::Redirecting:
        return QStringLiteral("Server redirecting client...");
    case DownloadStatus::BeginDownloadData:
        return QStringLiteral("Beginning to download data...");
    case DownloadStatus::DownloadingData:
        return QStringLiteral("Downloading data...");
    case DownloadStatus::EndDownloadData:
        return QStringLiteral("Ending data download...");
    case DownloadStatus::BeginDownloadComponents:
        return QStringLiteral("Beginning to download components...");
    case DownloadStatus::InstallingComponents:
        return QStringLiteral("Installing components...");
    case DownloadStatus::EndDownloadComponents:
        return QStringLiteral("Ending component download...");
    case DownloadStatus::UsingCachedCopy:
        return QStringLiteral("Using cached copy...");
    case DownloadStatus::SendingRequest:
        return QStringLiteral("Sending request...");
    case DownloadStatus::ClassIdAvailable:
        return QStringLiteral("CLSID available...");
    case DownloadStatus::MimeTypeAvailable:
        return QStringLiteral("MIME type available...");
    case DownloadStatus::CacheFileNameAvailable:
        return QStringLiteral("Cache file name available...");
    default:
        return QStringLiteral("Bindstatus Unknown");
    }
}

QString Downloader::resultText(qint32 code)
{
    switch (quint32(code)) {
    case 0:
        return QStringLiteral("Download complete...");
    case 0x80004004:
        return QStringLiteral("Cancelled ...");
    case 0x80030005:
        return QStringLiteral("Unable to access the storage object.");
    case 0x800401E0:
        return QStringLiteral(
            "The operation was unable to connect to the storage, possibly because a network "
            "device could not be connected to. For more information, see IMoniker::BindToObject.");
    case 0x800401E1:
        return QStringLiteral("The operation could not be completed within the time limit "
                              "specified by the bind context's BIND_OPTS structure.");
    case 0x800401E4:
        return QStringLiteral("A moniker could not be created because of invalid URL syntax.");
    case 0x800401E7:
        return QStringLiteral(
            "An intermediate object was found but it did not support an interface required for "
            "an operation. For example, an item moniker returns this value if its container does "
            "not support the IOleItemContainer interface.");
    case 0x800401ED:
        return QStringLiteral(
            "The object identified by the moniker does not have its own storage.");
    case 0x8007000E:
        return QStringLiteral("There was insufficient memory ...");
    case 0x80070057:
        return QStringLiteral("One or more parameters are invalid.");
    case 0x800C0002:
        return QStringLiteral("The URL could not be parsed.");
    case 0x800C0003:
        return QStringLiteral("No Internet session was established.");
    case 0x800C0004:
        return QStringLiteral("The attempt to connect to the Internet has failed.");
    case 0x800C0005:
        return QStringLiteral("The server or proxy was not found.");
    case 0x800C0006:
        return QStringLiteral("The object was not found.");
    case 0x800C0007:
        return QStringLiteral(
            "An Internet connection was established, but the data cannot be retrieved.");
    case 0x800C0008:
        return QStringLiteral("The download has failed (the connection was interrupted).");
    case 0x800C0009:
        return QStringLiteral("Authentication is needed to access the object.");
    case 0x800C000A:
        return QStringLiteral("The object is not in one of the acceptable MIME types.");
    case 0x800C000B:
        return QStringLiteral("The Internet connection has timed out.");
    case 0x800C000C:
        return QStringLiteral("The request was invalid.");
    case 0x800C000D:
        return QStringLiteral("The protocol is not known and no pluggable protocols have been "
                              "entered that match.");
    case 0x800C000E:
        return QStringLiteral("A security problem was encountered.");
    case 0x800C000F:
        return QStringLiteral("The object could not be loaded.");
    case 0x800C0010:
        return QStringLiteral("CoCreateInstance failed.");
    case 0x800C0011:
        return QStringLiteral("Use the default action.");
    case 0x800C0013:
        return QStringLiteral("The requested option is unknown.");
    case 0x800C0014:
        return QStringLiteral("The request is being redirected.");
    case 0x800C0015:
        return QStringLiteral("The request is being redirected to a directory.");
    case 0x800C0016:
        return QStringLiteral("The requested resource could not be locked.");
    default:
        return QStringLiteral("Error: ") + QString::number(code);
    }
}
