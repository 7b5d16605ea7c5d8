#pragma once

#include "platform/AuthorityProtocol.h"

#include <QString>
#include <QStringList>

// Runs wisplet-authority, the one program of the protected installation that may change the
// store and the data files, for one operation (see AuthorityProtocol). It waits for the answer:
// after repeated wrong passwords the program itself waits before it checks.
namespace Authority {

struct Reply {
    int exit = AuthorityProtocol::Failed;
    QStringList fields;
    // What the program said on standard error, or why it could not be run.
    QString error;
    bool ok() const { return exit == AuthorityProtocol::Ok; }
};

Reply call(const QString &operation, const QStringList &fields = {});

// Whether the browser and wisplet-admin of this account go through the authority: the protected
// installation, run by an account that may not read the store nor write the data files itself
// (anyone but root and the installation's group, which the authority runs as).
bool isNeeded();

// Called by wisplet-authority itself: it reads and writes directly, and never runs itself.
void setServing();

} // namespace Authority
