// wisplet-authority: the one program of the protected installation that may change the parent's
// password store and a child's data files. Installed setgid to the installation's group, it is
// run by the browser and wisplet-admin under the child's own account, so it trusts nothing that
// account controls: not the environment, not the working folder, not open files, not the name
// it was called by. Its only inputs are the operation and standard input.
#include "authority/AuthorityRequest.h"
#include "authority/AuthorityService.h"
#include "platform/Authority.h"
#include "platform/AuthorityProtocol.h"
#include "platform/Installation.h"

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace {

// Every descriptor but the standard three is closed: nothing inherited may be written through.
void closeInheritedFiles()
{
    for (int fd = 0; fd < 3; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            // A closed standard descriptor would be reused by the first file opened.
            if (open("/dev/null", O_RDWR) != fd)
                std::_Exit(AuthorityProtocol::Failed);
    if (DIR *d = opendir("/proc/self/fd")) {
        const int own = dirfd(d);
        while (dirent *e = readdir(d)) {
            const int fd = std::atoi(e->d_name);
            if (fd > 2 && fd != own)
                close(fd);
        }
        closedir(d);
    } else {
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
    }
}

void harden()
{
    // Checks made with access() (Qt's "readable" among them) use the real group: it becomes the
    // installation's group, which the program runs as. The real user stays the caller's.
    const gid_t group = getegid();
    if (getgid() != group && setresgid(group, group, group) != 0)
        std::_Exit(AuthorityProtocol::Failed);
    clearenv();
    setenv("PATH", "/usr/bin:/bin", 1);
    umask(077);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // A size limit set by the caller makes a write fail instead of ending the program midway.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    closeInheritedFiles();
    if (chdir("/") != 0)
        std::_Exit(AuthorityProtocol::Failed);
}

// Appends what standard input has next to bytes; false at its end or on an error.
bool readMore(QByteArray &bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.append(buffer, n);
        return true;
    }
}

QByteArray readInput(bool *tooLong)
{
    QByteArray input;
    while (readMore(input)) {
        if (input.size() > AuthorityProtocol::MaxInput) {
            *tooLong = true;
            break;
        }
    }
    return input;
}

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// The record operation: one line an entry, as the browser sends them through the run, until
// the end of input or the first line refused.
AuthorityService::Outcome record(AuthorityService &service)
{
    AuthorityService::Outcome outcome = service.startRecording();
    if (outcome.exit != AuthorityProtocol::Ok)
        return outcome;
    QByteArray pending;
    while (readMore(pending)) {
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1) {
            outcome = service.recordLine(QByteArrayView(pending).sliced(start, end - start));
            if (outcome.exit != AuthorityProtocol::Ok)
                return outcome;
        }
        pending.remove(0, start);
        if (pending.size() >= AuthorityProtocol::MaxRecordLine)
            return service.recordLine(pending);
    }
    // A last line without its end was cut off: it is not taken.
    return outcome;
}

} // namespace

int main(int argc, char *argv[])
{
    harden();
    Authority::setServing();
    if (!Installation::isProtected()) {
        writeAll(STDERR_FILENO, "wisplet-authority belongs to the protected installation only.\n");
        return AuthorityProtocol::BadRequest;
    }
    openlog("wisplet-authority", LOG_PID, LOG_AUTHPRIV);
    const QString login = Installation::loginName();
    AuthorityService::Context context{
        login,
        login.isEmpty() ? QString() : Installation::dataFolder(login),
        {[] {
             timespec t{};
             clock_gettime(CLOCK_REALTIME, &t);
             return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
         },
         [](qint64 ms) {
             timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000};
             while (nanosleep(&t, &t) != 0 && errno == EINTR) {
             }
         }},
        [](const QString &line) { syslog(LOG_NOTICE, "%s", line.toUtf8().constData()); },
    };
    AuthorityService service(context);

    const QString operation = argc == 2 ? QString::fromUtf8(argv[1]) : QString();
    if (operation == QLatin1String("record")) {
        const AuthorityService::Outcome outcome = record(service);
        if (!outcome.message.isEmpty())
            writeAll(STDERR_FILENO, "wisplet-authority: " + outcome.message.toUtf8() + '\n');
        closelog();
        return outcome.exit;
    }
    bool tooLong = false;
    const QByteArray input = readInput(&tooLong);
    QString error;
    AuthorityService::Outcome outcome;
    const auto request = tooLong ? std::nullopt : AuthorityRequest::parse(operation, input, &error);
    if (tooLong)
        error = QStringLiteral("the input is too long");
    if (!request)
        outcome = service.refuseUnreadable(operation.left(40), error);
    else
        outcome = service.run(*request);
    writeAll(STDOUT_FILENO, AuthorityProtocol::encode(outcome.fields));
    if (!outcome.message.isEmpty())
        writeAll(STDERR_FILENO, outcome.message.toUtf8() + '\n');
    closelog();
    return outcome.exit;
}
