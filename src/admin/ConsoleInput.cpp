#include "admin/ConsoleInput.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {
// The terminal's settings while echo is off, so that a signal puts echo back before the end.
int echoFd = -1;
termios echoSaved;

void restoreEcho()
{
    if (echoFd >= 0)
        tcsetattr(echoFd, TCSAFLUSH, &echoSaved);
    echoFd = -1;
}

void restoreAndRaise(int sig)
{
    restoreEcho();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

class EchoOff {
public:
    explicit EchoOff(int fd)
    {
        termios t;
        if (tcgetattr(fd, &t) != 0)
            return;
        echoSaved = t;
        echoFd = fd;
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            std::signal(sig, restoreAndRaise);
        // ECHONL still moves to the next line when Enter is pressed.
        t.c_lflag &= ~tcflag_t(ECHO);
        t.c_lflag |= ECHONL;
        tcsetattr(fd, TCSAFLUSH, &t);
    }
    ~EchoOff()
    {
        restoreEcho();
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            std::signal(sig, SIG_DFL);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;
};
} // namespace

ConsoleInput::ConsoleInput(std::FILE *in, std::FILE *prompts)
    : m_in(in)
    , m_prompts(prompts)
{}

bool ConsoleInput::isTerminal() const
{
    return isatty(fileno(m_in)) == 1;
}

std::optional<QString> ConsoleInput::readLine(const QString &prompt, bool secret)
{
    if (!isTerminal())
        return readRaw();
    // Echo goes off before the prompt shows, so nothing typed at the prompt is ever echoed.
    std::optional<EchoOff> off;
    if (secret)
        off.emplace(fileno(m_in));
    std::fputs(prompt.toUtf8().constData(), m_prompts);
    std::fflush(m_prompts);
    return readRaw();
}

std::optional<QString> ConsoleInput::readRaw()
{
    QByteArray line;
    int c;
    bool any = false;
    while ((c = std::fgetc(m_in)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.append(char(c));
    }
    if (!any)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
