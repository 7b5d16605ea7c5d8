#include "platform/Authority.h"

#include "platform/Installation.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <unistd.h>

namespace Authority {

namespace {
bool serving = false;
} // namespace

void setServing()
{
    serving = true;
}

bool isNeeded()
{
    if (serving || !Installation::isProtected() || geteuid() == 0)
        return false;
    const gid_t group = Installation::groupId();
    if (group == gid_t(-1))
        return true;
    if (getegid() == group)
        return false;
    gid_t groups[256];
    const int n = getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == group)
            return false;
    return true;
}

Reply call(const QString &operation, const QStringList &fields)
{
    Reply reply;
    QProcess process;
    // The program clears its environment itself; it is given none to begin with.
    process.setProcessEnvironment(QProcessEnvironment());
    process.setProgram(Installation::authorityProgram());
    process.setArguments({operation});
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        reply.error = QStringLiteral("cannot run ") + Installation::authorityProgram() +
                      QStringLiteral(": ") + process.errorString();
        return reply;
    }
    process.write(AuthorityProtocol::encode(fields));
    process.closeWriteChannel();
    // No time limit: the program answers late on purpose after wrong passwords.
    process.waitForFinished(-1);
    reply.error = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit) {
        if (reply.error.isEmpty())
            reply.error = Installation::authorityProgram() + QStringLiteral(" ended abnormally");
        return reply;
    }
    const auto answer = AuthorityProtocol::decode(process.readAllStandardOutput());
    reply.exit = process.exitCode();
    if (!answer) {
        reply.exit = AuthorityProtocol::Failed;
        reply.error = QStringLiteral("unreadable answer from ") + Installation::authorityProgram();
        return reply;
    }
    reply.fields = *answer;
    return reply;
}

} // namespace Authority
