#include "admin/AdminTool.h"
#include "admin/ConsoleInput.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("DWX"));
    QCoreApplication::setApplicationName(QStringLiteral("Wisplet"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    ConsoleInput input;
    AdminTool tool(input, out, err);
    const int code = tool.run(QCoreApplication::arguments().mid(1));
    out.flush();
    err.flush();
    return code;
}
