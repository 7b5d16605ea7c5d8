#include "admin/ConsoleNotices.h"

void ConsoleNotices::info(const QString &text)
{
    write(text);
}

Notices::Answer ConsoleNotices::ask(const QString &text, const QString &, Buttons buttons)
{
    write(text);
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

void ConsoleNotices::error(const QString &text)
{
    write(text);
}

void ConsoleNotices::write(const QString &text)
{
    m_err << "wisplet-admin: " << text.trimmed() << Qt::endl;
}
