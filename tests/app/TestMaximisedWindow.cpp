// The main window under a real window manager: the test starts its own X server (Xvfb) and
// openbox, and the program runs on them instead of offscreen.
#include "ProgramFixture.h"

#include "app/ui/BrowserWindow.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts a program that dies with the test; its output goes nowhere.
pid_t spawn(const QList<QByteArray> &argv, const QByteArray &display = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (!display.isEmpty())
        setenv("DISPLAY", display.constData(), 1);
    std::vector<char *> args;
    for (const QByteArray &a : argv)
        args.push_back(const_cast<char *>(a.constData()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Xvfb on a free display with openbox managing it, for the life of the test program.
class WindowManagerSession {
public:
    // Empty when it runs; otherwise why not.
    QString start()
    {
        for (const char *program : {"Xvfb", "openbox"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
        int fds[2];
        if (pipe(fds) != 0)
            return QStringLiteral("no pipe");
        // Xvfb writes the number of the display it took once it accepts clients.
        m_xvfb = spawn({"Xvfb", "-displayfd", QByteArray::number(fds[1]), "-screen", "0",
                        "1600x1000x24", "-nolisten", "tcp"});
        ::close(fds[1]);
        QByteArray number;
        pollfd fd{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&fd, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.isEmpty())
            return QStringLiteral("Xvfb did not start");
        m_display = ':' + number;
        const QByteArray ready = m_dir.filePath(QStringLiteral("openbox-ready")).toLocal8Bit();
        m_wm = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready}, m_display);
        for (int i = 0; i < 150 && !QFile::exists(QString::fromLocal8Bit(ready)); ++i)
            usleep(100000);
        if (!QFile::exists(QString::fromLocal8Bit(ready)))
            return QStringLiteral("openbox did not start");
        return {};
    }
    QByteArray display() const { return m_display; }

    ~WindowManagerSession()
    {
        for (pid_t pid : {m_wm, m_xvfb})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_display;
    pid_t m_xvfb = 0;
    pid_t m_wm = 0;
};

bool fillsTheScreen(const QWidget *w)
{
    return w->frameGeometry() == w->screen()->availableGeometry();
}

} // namespace

class TestMaximisedWindow : public QObject, public ProgramFixture {
    Q_OBJECT

private slots:
    void init()
    {
        openProgram();
        startProgram();
        waitForHome();
    }
    void cleanup() { closeProgram(); }

    void mainWindowOpensMaximised()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QTRY_VERIFY_WITH_TIMEOUT(fillsTheScreen(mainWindow()), 10000);
        // And stays so once the engine's view has settled in.
        QTest::qWait(1500);
        QVERIFY2(fillsTheScreen(mainWindow()),
                 qPrintable(QStringLiteral("%1x%2 on a %3x%4 screen")
                                .arg(mainWindow()->frameGeometry().width())
                                .arg(mainWindow()->frameGeometry().height())
                                .arg(mainWindow()->screen()->size().width())
                                .arg(mainWindow()->screen()->size().height())));
        QVERIFY(mainWindow()->windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(mainWindow()->windowHandle()->windowStates().testFlag(Qt::WindowMaximized));
        QVERIFY(mainWindow()->width() > 1010 && mainWindow()->height() > 775);
    }

    void windowMadeNormalByTheUserStaysNormal()
    {
        QTRY_VERIFY_WITH_TIMEOUT(fillsTheScreen(mainWindow()), 10000);
        QTest::qWait(1500);
        mainWindow()->setWindowState(Qt::WindowNoState);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->size(), QSize(1010, 775), 10000);
        QTest::qWait(1500);
        QCOMPARE(mainWindow()->size(), QSize(1010, 775));
        QVERIFY(!mainWindow()->windowState().testFlag(Qt::WindowMaximized));
    }
};

int main(int argc, char *argv[])
{
    TestSupport::prepareProcess();
    WindowManagerSession session;
    const QString why = session.start();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "SKIP: the window manager test needs Xvfb and openbox: %s\n",
                     qPrintable(why));
        return 77;
    }
    qputenv("DISPLAY", session.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMaximisedWindow tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "TestMaximisedWindow.moc"
