#include "filter/SafeSearchLock.h"

#include "platform/Text.h"

namespace {

QString &hostOverride()
{
    static QString s;
    return s;
}

// The engine takes a switch with one dash or two.
bool isSwitch(const QString &arg, const QString &name)
{
    for (const QString &dashes : {QStringLiteral("--"), QStringLiteral("-")}) {
        const QString bare = dashes + name;
        if (arg == bare || arg.startsWith(bare + QLatin1Char('=')))
            return true;
    }
    return false;
}

// The engine's rule list: rules separated by commas, the words of a rule by blanks.
QStringList rulesOf(const QString &list)
{
    QStringList rules;
    for (const QString &rule : list.split(QLatin1Char(','))) {
        const QString r = rule.simplified();
        if (!r.isEmpty())
            rules << r;
    }
    return rules;
}

QString quoted(const QString &arg)
{
    return arg.contains(QLatin1Char(' ')) ? QLatin1Char('"') + arg + QLatin1Char('"') : arg;
}

} // namespace

namespace SafeSearchLock {

QString safeSearchHost()
{
    if (!hostOverride().isEmpty())
        return hostOverride();
    return QStringLiteral("forcesafesearch.google.com");
}

QString hostResolverRules()
{
    // "*" takes any country's domain (google.de, www.google.co.uk); a look-alike such as
    // www.google.example.org is sent to the SafeSearch address too, where it cannot load.
    const QString to = safeSearchHost();
    return QStringLiteral("MAP google.* ") + to + QStringLiteral(",MAP www.google.* ") + to;
}

QStringList splitFlags(const QString &flags)
{
    // The same states as the engine's own reader of the variable.
    QStringList args;
    QString arg;
    bool inQuotes = false;
    bool inArg = false;
    for (QChar c : flags) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            inArg = true;
        } else if (c == QLatin1Char(' ') && !inQuotes) {
            if (inArg)
                args << arg;
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg)
        args << arg;
    return args;
}

namespace {
// The engine's switches the environment may give: how it draws and what background work it
// skips. Any other (a proxy, resolver or host rules, a debugging port, a user data folder,
// switches that turn security off) could take the browser around its gate, and is dropped.
bool isHarmless(const QString &arg)
{
    static const char *const kept[] = {"disable-gpu",
                                       "disable-gpu-compositing",
                                       "disable-software-rasterizer",
                                       "disable-background-networking",
                                       "disable-component-update",
                                       "disable-sync",
                                       "no-first-run",
                                       "disable-dev-shm-usage",
                                       "enable-logging",
                                       "log-level",
                                       "v",
                                       "force-device-scale-factor",
                                       "num-raster-threads",
                                       "disable-smooth-scrolling"};
    for (const char *name : kept)
        if (isSwitch(arg, QLatin1String(name)))
            return true;
    return false;
}
} // namespace

namespace {
QStringList &testRules()
{
    static QStringList rules;
    return rules;
}
} // namespace

QString engineFlags(const QString &flags)
{
    const QString rulesSwitch = QStringLiteral("host-resolver-rules");
    QStringList kept;
    QStringList rules = rulesOf(hostResolverRules()) + testRules();
    for (const QString &arg : splitFlags(flags)) {
        // Rules given before would send a listed site's name to another server: only ours.
        if (isHarmless(arg)) {
            kept << quoted(arg);
        }
    }
    kept << quoted(QStringLiteral("--") + rulesSwitch + QLatin1Char('=') +
                   rules.join(QLatin1Char(',')));
    return kept.join(QLatin1Char(' '));
}

void applyToEngine()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            engineFlags(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")).toLocal8Bit());
}

bool isYouTubeHost(const QString &host)
{
    QString h = Text::lowerAscii(host);
    // A name may end in the root's dot and still reach the same server.
    if (h.endsWith(QLatin1Char('.')))
        h.chop(1);
    for (const char *domain : {"youtube.com", "youtube-nocookie.com"})
        if (h == QLatin1String(domain) || h.endsWith(QLatin1Char('.') + QLatin1String(domain)))
            return true;
    return h == QLatin1String("youtubei.googleapis.com") ||
           h == QLatin1String("youtube.googleapis.com");
}

QByteArray youTubeRestrictHeader()
{
    return QByteArrayLiteral("YouTube-Restrict");
}

QByteArray youTubeRestrictValue()
{
    return QByteArrayLiteral("Strict");
}

void setSafeSearchHostForTests(const QString &host)
{
    hostOverride() = host;
}

void addResolverRuleForTests(const QString &rule)
{
    testRules() << rule;
}

} // namespace SafeSearchLock
