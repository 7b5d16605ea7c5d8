#include "admin/AdminTool.h"

#include "admin/AdminJson.h"
#include "admin/ConsoleInput.h"
#include "admin/ConsoleNotices.h"
#include "admin/ProtectedSetup.h"
#include "app/AddressTarget.h"
#include "filter/ParentListIndex.h"
#include "filter/SafeListFile.h"
#include "filter/SafeSearch.h"
#include "filter/SafeSites.h"
#include "filter/SiteClassifier.h"
#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/ParentSiteModel.h"
#include "parent/PasswordChange.h"
#include "parent/SiteAddress.h"
#include "parent/SitesFile.h"
#include "platform/ActivityLog.h"
#include "platform/Authority.h"
#include "platform/Brand.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Installation.h"
#include "platform/MachineSettings.h"
#include "platform/Text.h"
#include "schedule/DailyAllowance.h"
#include "schedule/WeeklySchedule.h"
#include "update/SafeListRefresh.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString scheduleFile = QStringLiteral("schedule.dat");

// Ends a command with a message on standard error and the given exit status.
struct Refusal {
    int code;
    QString message;
};

Refusal badInput(const QString &message)
{
    return {AdminTool::BadInput, message};
}

const char *const dayNames[] = {"monday", "tuesday",  "wednesday", "thursday",
                                "friday", "saturday", "sunday"};

int dayNumber(const QString &word)
{
    const QString w = Text::lowerAscii(word);
    if (w.size() >= 3)
        for (int d = 0; d < 7; ++d)
            if (QLatin1String(dayNames[d]).startsWith(w))
                return d + 1;
    return -1;
}

int hourNumber(const QString &word)
{
    bool ok = false;
    const int h = word.toInt(&ok);
    for (QChar c : word)
        if (!c.isDigit())
            return -1;
    return ok && h >= 0 && h <= 23 ? h : -1;
}

// Items separated by commas, each one value or a range "a-b" with a <= b. With pastEnd, a
// range "a-b" with a > b runs past the last value (23) into the next day: a..23, then b as
// 24 + b and the values before it.
QList<int> parseList(const QString &text, int (*number)(const QString &), const QString &what,
                     QString *error, bool pastEnd = false)
{
    QList<int> result;
    const QStringList items = text.split(QLatin1Char(','));
    for (const QString &item : items) {
        const QStringList ends = item.split(QLatin1Char('-'));
        const int first = ends.size() <= 2 ? number(ends.first()) : -1;
        const int last = ends.size() == 2 ? number(ends.last()) : first;
        if (first < 0 || last < 0 || (ends.size() == 2 && first > last && !pastEnd)) {
            *error = what + QStringLiteral(" \"") + item + QStringLiteral("\"");
            return {};
        }
        for (int v = first; v <= (last < first ? 24 + last : last); ++v)
            if (!result.contains(v))
                result.append(v);
    }
    return result;
}

// The hour slot of a clock hour: hour 0 is the day's slot 24.
int slotOfHour(int hour)
{
    return hour == 0 ? 24 : hour;
}

// The day and slot of an hour of parseHours counted from a day: 24 and later are the next
// day's hours (Sunday's next day is Monday).
QPair<int, int> cellOf(int day, int hour)
{
    return {(day - 1 + hour / 24) % 7 + 1, slotOfHour(hour % 24)};
}

// Text as the browser would judge it, in the engine's form: taken as the address box takes it
// ("www." text gets "http://", words are a search), except an address with a scheme of its own
// and no "://" (about:blank), which the box would search for but a page can open.
QString judgedForm(const QString &text)
{
    const QString trimmed = Text::trim(text);
    const QUrl url(trimmed, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && !trimmed.contains(QStringLiteral("://")) &&
        Text::lowerAscii(trimmed.left(4)) != QLatin1String("www."))
        return engineForm(trimmed);
    return engineForm(AddressTarget::forText(text, QString()));
}

// Whether a file could be written where the path points, without creating anything.
bool writableWithoutCreating(const QString &path)
{
    QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;
    while (!info.exists()) {
        const QString up = info.absolutePath();
        if (up == info.absoluteFilePath())
            return false;
        info = QFileInfo(up);
        if (info.exists() && !info.isDir())
            return false;
    }
    return access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0;
}

// The store must stay readable by the children's accounts, whatever umask the administrator
// has: the browser runs as the child and reads it.
void keepReadableByAll(const QString &path)
{
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto searchable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(path, QFile::permissions(path) | readable);
    const QString dir = QFileInfo(path).absolutePath();
    QFile::setPermissions(dir, QFile::permissions(dir) | readable | searchable);
}

// The parent's list as the browser reads it, without the store's moving a damaged file aside.
QList<SiteRecord> readSitesFile()
{
    const QString name = ParentSiteList::fileName();
    if (!QFileInfo::exists(name))
        return {};
    QFile f(name);
    if (!QFileInfo(name).isFile() || !f.open(QIODevice::ReadOnly))
        throw badInput(name + QStringLiteral(" cannot be read (") + f.errorString() +
                       QStringLiteral("); nothing was changed."));
    QString why;
    const auto records = SitesFile::read(f.readAll(), &why);
    if (!records)
        throw badInput(name + QStringLiteral(" is damaged (") + why +
                       QStringLiteral("); nothing was changed."));
    return *records;
}

WeeklySchedule readSchedule()
{
    WeeklySchedule matrix;
    if (QFileInfo::exists(scheduleFile)) {
        QFile f(scheduleFile);
        if (!QFileInfo(scheduleFile).isFile() || !f.open(QIODevice::ReadOnly))
            throw badInput(scheduleFile + QStringLiteral(" cannot be read (") + f.errorString() +
                           QStringLiteral("); nothing was changed."));
    }
    matrix.load(scheduleFile);
    return matrix;
}

QString cellMark(quint8 value)
{
    switch (value) {
    case slotAllowed:
        return QStringLiteral(".");
    case slotDisallowed:
        return QStringLiteral("X");
    case slotTempAllowed:
        return QStringLiteral("+");
    default:
        return QStringLiteral("?");
    }
}

} // namespace

AdminTool::AdminTool(ConsoleInput &input, QTextStream &out, QTextStream &err)
    : m_input(input)
    , m_out(out)
    , m_err(err)
{}

QString AdminTool::usage()
{
    return QString::fromUtf8(R"(Usage: wisplet-admin [--dir FOLDER] [--json] COMMAND [ARGUMENTS]
       wisplet-admin --version | --help

Sets up Wisplet, the children's web browser, on the same files and store as the
browser itself. The data files (Sites.cds, schedule.dat, DWXSafeSites.txt) are
those in FOLDER, by default the current folder; Wisplet started from the desktop
menu keeps them in ~/.local/share/DWX/Wisplet.

Commands:
  password
      set the parent password and the security question and answer, kept in
      %1, which only an administrator may write: use sudo.
      Without a terminal, reads four lines: password, password again,
      question, answer
  sites list
      the parent's list of allowed sites: address, tab, title
  sites add URL [TITLE]
      add a site ("http://" is put in front of an address without "://"), in
      the form the browser compares (blanks and other letters escaped); an
      address already on the list is not added again, one that names no site
      is refused
  sites remove URL
      remove every entry with that address
  schedule show
      the weekly schedule, a row for each day and a column for each hour:
      . allowed, X not allowed, + allowed until the next save
  schedule allow DAY HOURS
      allow surfing in those hours, and show the schedule
  schedule disallow DAY HOURS
      lock those hours, and show the schedule
      DAY: mon, tue, wed, thu, fri, sat, sun, all, a range (mon-fri) or a
      list (sat,sun)
      HOURS: hours of the clock 0 to 23, ends included: 7, 20-23 (20:00 to
      23:59) or a list (0-6,20-23); a range past midnight ends the next day:
      20-6 is 20:00 to 06:59 of the next morning
  check URL
      whether the browser shows URL without asking, and why: URL is taken as
      the address box takes it (www. text gets http://, words are a search; an
      address such as about:blank stays as it is) and judged in the browser's
      form, shown first; a Google address is given safe search
  check -
      the same for each address on standard input, one a line: one verdict a
      line, in the same words
  status
      the installation, the store, whether a password is registered, the data
      files and the last safe list update
  update-safe-list [--all]
      fetch the maker's safe site list now, with backup and restore as the
      browser does; --all: for every account of the protected installation
      (root; the daily timer runs this)
  allowance show
      the minutes of surfing a day for each weekday (0: no limit), counted
      while a browser window is active and not idle for 5 minutes
  allowance set DAY MINUTES
      set the minutes a day for those days (DAY as for schedule), and show
  activity [--day DATE]
      what the browser recorded on a day (today unless DATE, as 2026-12-24):
      the pages shown with their minutes, the refusals (of pages, and the quiet
      ones of parts of pages), approvals, time-is-up events, extensions, wrong
      passwords and safe list updates, and the minutes of the last 14 days
  requests
      the pages the child asked for with "Ask later" that wait for a parent
  requests allow ID | requests allow-page ID | requests refuse ID
      allow the request's whole site (as "The entire website"), only its page,
      or refuse it; the child's next visit finds an allowed page open
  setup NAME
      protected installation, as root: make the data folder of the child's
      account NAME, and ask for the password when none is registered
  help
      this help

The installed package is the protected installation: the store and each child's
data folder (/var/lib/wisplet/NAME) belong to root, and run as the child, the
changing commands ask for the parent password (on the terminal, or as the first
line of standard input) and go through wisplet-authority.

Options:
  --dir FOLDER
      the folder of the data files (not in the protected installation)
  --user NAME
      protected installation, as root: work on the data folder of the child's
      account NAME
  --json
      the result as JSON on one line (the shapes: man wisplet-admin)
  --version
      the version
  -h, --help
      this help

Results go to standard output, messages and errors to standard error.

Exit status: 0 done (check: covered; check -: every address covered), 1 check:
not covered, 2 bad input (nothing was changed), 3 the password store is not
writable, 4 a data file could not be written, 5 the parent password was wrong
(nothing was changed).
)")
        .arg(MachineSettings::filePath());
}

QString AdminTool::version()
{
    return QStringLiteral(WISPLET_VERSION);
}

int AdminTool::printJson(const QJsonObject &result)
{
    QJsonObject object = m_jsonAlso;
    for (auto it = result.begin(); it != result.end(); ++it)
        object.insert(it.key(), it.value());
    m_out << AdminJson::line(object);
    m_out.flush();
    return Done;
}

QList<int> AdminTool::parseDays(const QString &text, QString *error)
{
    if (Text::lowerAscii(text) == QLatin1String("all"))
        return {1, 2, 3, 4, 5, 6, 7};
    return parseList(text, dayNumber, QStringLiteral("Unknown day"), error);
}

QList<int> AdminTool::parseHours(const QString &text, QString *error)
{
    return parseList(text, hourNumber, QStringLiteral("Hours must be 0 to 23, not"), error, true);
}

int AdminTool::run(const QStringList &arguments)
{
    // Nothing below tells the parent through the notices; a failure escaping a guard would.
    ConsoleNotices notices(m_err);
    Notices::install(&notices);
    struct Uninstall {
        ~Uninstall() { Notices::install(nullptr); }
    } uninstall;

    QStringList words;
    QString dir;
    QString user;
    bool showVersion = false;
    bool options = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            m_out << usage();
            return Done;
        } else if (options && a == QLatin1String("--dir")) {
            if (++i == arguments.size()) {
                m_err << "wisplet-admin: --dir needs a folder.\n";
                return BadInput;
            }
            dir = arguments.at(i);
        } else if (options && a.startsWith(QLatin1String("--dir="))) {
            dir = a.mid(6);
        } else if (options && a == QLatin1String("--user")) {
            if (++i == arguments.size()) {
                m_err << "wisplet-admin: --user needs an account's name.\n";
                return BadInput;
            }
            user = arguments.at(i);
        } else if (options && a.startsWith(QLatin1String("--user="))) {
            user = a.mid(7);
        } else if (options && a == QLatin1String("--day")) {
            // activity's own option, with its date
            words.append(a);
            if (i + 1 < arguments.size())
                words.append(arguments.at(++i));
        } else if (options && a == QLatin1String("--all")) {
            // update-safe-list's own option
            words.append(a);
        } else if (options && a == QLatin1String("--json")) {
            m_json = true;
        } else if (options && a == QLatin1String("--version")) {
            showVersion = true;
        } else if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            m_err << "wisplet-admin: unknown option " << a << "\n\n" << usage();
            return BadInput;
        } else {
            words.append(a);
        }
    }
    if (showVersion) {
        if (m_json)
            return printJson(AdminJson::version(version()));
        m_out << "wisplet-admin " << version() << Qt::endl;
        return Done;
    }
    if (words.isEmpty()) {
        m_err << usage();
        return BadInput;
    }
    if (Installation::isProtected() && !dir.isEmpty()) {
        m_err << "wisplet-admin: the protected installation keeps each account's files in "
              << Installation::dataRoot() << "/<name>; root picks one with --user NAME.\n";
        return BadInput;
    }
    if (!Installation::isProtected() && !user.isEmpty()) {
        m_err << "wisplet-admin: --user belongs to the protected installation; use --dir.\n";
        return BadInput;
    }
    if (!dir.isEmpty()) {
        if (!QFileInfo(dir).isDir()) {
            m_err << "wisplet-admin: there is no folder " << dir << ".\n";
            return BadInput;
        }
        QDir::setCurrent(dir);
    }

    const QString command = words.takeFirst();
    try {
        if (Installation::isProtected())
            enterProtectedFolder(user, command);
        if (command == QLatin1String("setup"))
            return setup(words);
        if (command == QLatin1String("update-safe-list"))
            return updateSafeList(words);
        if (command == QLatin1String("status"))
            return status(words);
        if (command == QLatin1String("allowance"))
            return allowance(words);
        if (command == QLatin1String("activity"))
            return activity(words);
        if (command == QLatin1String("requests"))
            return requests(words);
        if (command == QLatin1String("password"))
            return password(words);
        if (command == QLatin1String("sites"))
            return sites(words);
        if (command == QLatin1String("schedule"))
            return schedule(words);
        if (command == QLatin1String("check"))
            return check(words);
        if (command == QLatin1String("help")) {
            m_out << usage();
            return Done;
        }
        throw badInput(QStringLiteral("unknown command \"") + command +
                       QStringLiteral("\"; see wisplet-admin --help."));
    } catch (const Refusal &r) {
        m_err << "wisplet-admin: " << r.message << Qt::endl;
        return r.code;
    } catch (const Failure &f) {
        m_err << "wisplet-admin: " << f.message() << Qt::endl;
        return WriteFailed;
    }
}

int AdminTool::password(const QStringList &args)
{
    if (!args.isEmpty())
        throw badInput(QStringLiteral("password takes no arguments; it asks for what it needs."));
    if (Installation::isProtected() && !Authority::isNeeded()) {
        QString error;
        if (!ProtectedSetup::prepareStore(&error))
            throw Refusal{StoreNotWritable,
                          QStringLiteral("cannot prepare the password store: ") + error};
    }
    return setPassword(Authority::isNeeded());
}

int AdminTool::setPassword(bool throughTheAuthority)
{
    const QString store = MachineSettings::filePath();
    // The child's account changes the password through the authority, with the current one.
    const QString current =
        throughTheAuthority ? parentPassword("Current parent password: ") : QString();
    // Found out before the parent types anything. Only someone who is not root yet is sent to
    // sudo; root is told what stands in the way.
    const Refusal notWritable{
        StoreNotWritable,
        QStringLiteral("cannot write the password store ") + store +
            (geteuid() == 0 ? QStringLiteral(".")
                            : QStringLiteral(": run it with sudo (sudo wisplet-admin password)."))};
    if (!throughTheAuthority && !writableWithoutCreating(store))
        throw notWritable;

    const bool terminal = m_input.isTerminal();
    auto line = [&](const char *prompt, bool secret) {
        std::optional<QString> text = m_input.readLine(QString::fromLatin1(prompt), secret);
        if (!text)
            throw badInput(terminal ? QStringLiteral("no password was set.")
                                    : QStringLiteral("expected four lines on standard input: "
                                                     "password, password again, question, "
                                                     "answer; no password was set."));
        return *text;
    };
    QString first;
    for (;;) {
        first = line("New parent password: ", true);
        const QString again = line("The password again: ", true);
        // The answer is judged once it is typed; here only the two passwords.
        const auto result = PasswordChange::check(first, again, QString());
        if (result != PasswordChange::Result::NotTheSame)
            break;
        const QString differ = PasswordChange::messages(result).join(QLatin1Char(' '));
        if (!terminal)
            throw badInput(differ);
        m_err << differ << Qt::endl;
    }
    if (Text::trim(first).isEmpty())
        throw badInput(QStringLiteral("the password is empty, and Wisplet would ask for a new one "
                                      "at its next start; no password was set."));
    const QString question = line("Security question: ", false);
    const QString answer = line("Answer to the question: ", true);

    if (throughTheAuthority) {
        // The same rule as everywhere; the authority stores what it is given.
        if (const auto problem = PasswordChange::check(first, first, answer);
            problem != PasswordChange::Result::Saved)
            throw badInput(PasswordChange::messages(problem).join(QLatin1Char(' ')) +
                           QStringLiteral(" No password was set."));
        throughAuthority(QStringLiteral("set-password"),
                         {current, Text::trim(first), Text::trim(question), Text::trim(answer)});
        if (m_json)
            return printJson(AdminJson::passwordSet(store));
        m_out << "The parent password is set." << Qt::endl;
        return Done;
    }
    ParentAccess access;
    const auto result = PasswordChange::save(access, first, first, question, answer);
    switch (result) {
    case PasswordChange::Result::Saved:
        break;
    case PasswordChange::Result::NotTheSame:
    case PasswordChange::Result::EmptyAnswer:
        throw badInput(PasswordChange::messages(result).join(QLatin1Char(' ')) +
                       QStringLiteral(" No password was set."));
    case PasswordChange::Result::WriteFailed:
        m_err << "wisplet-admin: "
              << ParentAccess::messages(ParentAccess::SaveResult::WriteFailed).first() << Qt::endl;
        throw notWritable;
    case PasswordChange::Result::StoreNotWritable:
        throw notWritable;
    }
    // The protected store stays closed to the children's accounts; elsewhere the browser, run
    // as the child, reads it.
    if (!Installation::isProtected())
        keepReadableByAll(store);
    if (m_json)
        return printJson(AdminJson::passwordSet(store));
    m_out << "The parent password is set (" << store << ")." << Qt::endl;
    return Done;
}

int AdminTool::sites(const QStringList &args)
{
    const QString verb = args.value(0);
    if (verb == QLatin1String("list") && args.size() == 1)
        return sitesList();
    if (verb == QLatin1String("add") && (args.size() == 2 || args.size() == 3))
        return sitesAdd(args.at(1), args.value(2));
    if (verb == QLatin1String("remove") && args.size() == 2)
        return sitesRemove(args.at(1));
    throw badInput(QStringLiteral("use sites list, sites add URL [TITLE] or sites remove URL."));
}

int AdminTool::sitesList()
{
    ParentSiteModel table;
    table.setRecords(readSitesFile());
    if (m_json) {
        QList<SiteRecord> inOrder;
        for (int row = 0; row < table.rowCount(); ++row)
            inOrder.append(table.at(row));
        return printJson(AdminJson::sites(inOrder));
    }
    for (int row = 0; row < table.rowCount(); ++row)
        m_out << table.at(row).url << '\t' << table.at(row).title << '\n';
    m_out.flush();
    return Done;
}

int AdminTool::sitesAdd(const QString &address, const QString &title)
{
    if (Text::trim(address).isEmpty())
        throw badInput(QStringLiteral("the address is empty; nothing was added."));
    const QString url = storedForm(address);
    const QString name = Text::trim(title);
    // Cut to what the file holds, an address would cover other sites than the one meant.
    if (!SitesFile::fits(url))
        throw badInput(QStringLiteral("the address has %1 characters, and Sites.cds holds at most "
                                      "%2; nothing was added.")
                           .arg(url.size())
                           .arg(SitesFile::MaxChars));
    if (!SitesFile::fits(name))
        throw badInput(QStringLiteral("the title has %1 characters, and Sites.cds holds at most "
                                      "%2; nothing was added.")
                           .arg(name.size())
                           .arg(SitesFile::MaxChars));
    if (!namesASite(url))
        throw badInput(url + QStringLiteral(" names no site, so it could allow no page; nothing "
                                            "was added."));
    for (const SiteRecord &r : readSitesFile())
        if (storedForm(r.url) == url) {
            if (m_json)
                return printJson(AdminJson::alreadyListed(r.url, r.title));
            m_out << url << " is already on the parent's list";
            if (!r.title.isEmpty())
                m_out << " (" << r.title << ")";
            m_out << "; nothing was added." << Qt::endl;
            return Done;
        }
    if (Authority::isNeeded()) {
        throughAuthority(QStringLiteral("add-site"), {parentPassword(), url, Text::trim(title)});
        if (m_json)
            return printJson(
                AdminJson::added(SitesFile::limit(url), SitesFile::limit(Text::trim(title))));
        m_out << "Added " << SitesFile::limit(url);
        if (!Text::trim(title).isEmpty())
            m_out << " (" << SitesFile::limit(Text::trim(title)) << ")";
        m_out << "." << Qt::endl;
        return Done;
    }
    ParentSiteList store;
    tellStoreMessages(store);
    QString error;
    if (!store.addSite(url, name, &error))
        throw Failure(error);
    if (m_json)
        return printJson(AdminJson::added(store.currentURL(), store.currentTitle()));
    m_out << "Added " << store.currentURL();
    if (!store.currentTitle().isEmpty())
        m_out << " (" << store.currentTitle() << ")";
    m_out << "." << Qt::endl;
    return Done;
}

int AdminTool::sitesRemove(const QString &address)
{
    const QString url = storedForm(address);
    const QList<SiteRecord> records = readSitesFile();
    // An entry cut to the file's length by an earlier version goes with the text it came from.
    const QString cut = SitesFile::limit(url);
    // Entries kept as typed, before they were kept in the browser's form, go too.
    const auto matches = [&](const QString &entry) {
        return entry == url || entry == cut || storedForm(entry) == url;
    };
    const auto matching = std::count_if(records.begin(), records.end(),
                                        [&](const SiteRecord &r) { return matches(r.url); });
    if (matching == 0)
        throw badInput(QStringLiteral("the parent's list has no entry ") + url +
                       QStringLiteral(" (see wisplet-admin sites list); nothing was changed."));
    if (Authority::isNeeded()) {
        QStringList fields{parentPassword()};
        for (const SiteRecord &r : records)
            if (matches(r.url))
                fields << QStringLiteral("-") << r.url << r.title;
        throughAuthority(QStringLiteral("save-sites"), fields);
        if (m_json)
            return printJson(AdminJson::removed(url, matching));
        m_out << "Removed " << url << "." << Qt::endl;
        return Done;
    }
    ParentSiteList store;
    tellStoreMessages(store);
    for (int row = store.count() - 1; row >= 0; --row)
        if (matches(store.url(row))) {
            store.setCurrent(row);
            store.deleteCurrent();
        }
    QString error;
    if (!store.saveChanges(&error))
        throw Failure(error);
    if (m_json)
        return printJson(AdminJson::removed(url, matching));
    m_out << "Removed " << url << "." << Qt::endl;
    return Done;
}

void AdminTool::tellStoreMessages(ParentSiteList &store)
{
    for (const QString &message : store.takeMessages())
        m_err << "wisplet-admin: " << message << Qt::endl;
}

int AdminTool::schedule(const QStringList &args)
{
    const QString verb = args.value(0);
    if (verb == QLatin1String("show") && args.size() == 1)
        return scheduleShow();
    if ((verb == QLatin1String("allow") || verb == QLatin1String("disallow")) && args.size() == 3)
        return scheduleSet(args.at(1), args.at(2), verb == QLatin1String("allow"));
    throw badInput(QStringLiteral("use schedule show, schedule allow DAY HOURS or schedule "
                                  "disallow DAY HOURS."));
}

int AdminTool::scheduleShow()
{
    const WeeklySchedule matrix = readSchedule();
    if (m_json)
        return printJson(AdminJson::schedule(matrix));
    m_out << "    ";
    for (int hour = 0; hour < 24; ++hour)
        m_out << QString::number(hour).rightJustified(3);
    m_out << '\n';
    for (int day = 1; day <= 7; ++day) {
        const QString name = QLatin1String(dayNames[day - 1]).left(3);
        m_out << name.at(0).toUpper() << name.mid(1) << ' ';
        for (int hour = 0; hour < 24; ++hour)
            m_out << "  " << cellMark(matrix.slot(day, slotOfHour(hour)));
        m_out << '\n';
    }
    m_out << ". allowed  X not allowed  + allowed until the next save  ? unknown value\n";
    m_out.flush();
    return Done;
}

int AdminTool::scheduleSet(const QString &days, const QString &hours, bool allow)
{
    QString error;
    const QList<int> dayList = parseDays(days, &error);
    if (dayList.isEmpty())
        throw badInput(error + QStringLiteral("; use mon..sun, all, a range (mon-fri) or a list "
                                              "(sat,sun). Nothing was changed."));
    const QList<int> hourList = parseHours(hours, &error);
    if (hourList.isEmpty())
        throw badInput(error + QStringLiteral("; use an hour (7), a range (20-23) or a list "
                                              "(0-6,20-23). Nothing was changed."));
    WeeklySchedule matrix = readSchedule();
    const quint8 value = allow ? slotAllowed : slotDisallowed;
    if (Authority::isNeeded()) {
        QStringList fields{parentPassword()};
        for (int day : dayList)
            for (int hour : hourList) {
                const auto [cellDay, slot] = cellOf(day, hour);
                fields << QString::number(WeeklySchedule::offset(cellDay, slot))
                       << QString::number(value);
            }
        throughAuthority(QStringLiteral("save-schedule"), fields);
        return scheduleShow();
    }
    for (int day : dayList)
        for (int hour : hourList) {
            const auto [cellDay, slot] = cellOf(day, hour);
            matrix.setSlot(cellDay, slot, value);
        }
    matrix.save(scheduleFile);
    return scheduleShow();
}

int AdminTool::check(const QStringList &args)
{
    if (args.size() != 1 || Text::trim(args.at(0)).isEmpty())
        throw badInput(
            QStringLiteral("use check URL, or check - for addresses on standard input."));
    ParentSiteModel parentList;
    parentList.setRecords(readSitesFile());
    const ParentListIndex parentIndex(parentList);

    SiteList lines;
    const auto result = SafeListFile::read(SafeListFile::fileName(), lines);
    if (result == SafeListFile::Result::CannotOpen || result == SafeListFile::Result::CannotRead)
        throw badInput(SafeListFile::message(result));
    if (result == SafeListFile::Result::Missing)
        m_err << "wisplet-admin: " << SafeListFile::message(result) << Qt::endl;
    SafeSites safeList;
    safeList.assign(std::move(lines));
    // The browser's own classification, over the lists read once for every address.
    const SiteClassifier classifier(Brand::homeUrl(), &parentIndex, safeList);

    // The verdict on one address, judged with safe search as the browser judges it.
    const bool safeListFound = result != SafeListFile::Result::Missing;
    auto verdict = [&](const QString &address, bool tellSafeSearch) {
        const QString safe = forceSafeSearch(address);
        const SiteClassifier::Coverage c = classifier.classify(safe);
        if (m_json) {
            const QString title = c.source == SiteClassifier::Source::ParentList
                                      ? parentList.at(int(c.position)).title
                                      : QString();
            m_out << AdminJson::line(AdminJson::check({address, safe, c, title, safeListFound}));
            return c.covered();
        }
        if (tellSafeSearch && safe != address)
            m_out << "Safe search: " << safe << '\n';
        switch (c.source) {
        case SiteClassifier::Source::HomePage:
            m_out << "Covered: home page " << c.entry;
            break;
        case SiteClassifier::Source::ParentList: {
            m_out << "Covered: parent's list entry " << c.entry;
            const QString title = parentList.at(int(c.position)).title;
            if (!title.isEmpty())
                m_out << " (" << title << ")";
            break;
        }
        case SiteClassifier::Source::SafeList:
            m_out << "Covered: safe list entry " << c.entry << " (line " << c.position + 1 << " of "
                  << SafeListFile::fileName() << ")";
            break;
        case SiteClassifier::Source::Approved:
            // Only the browser has approvals of its run; the tool never adds any.
            m_out << "Covered: approved during the run " << c.entry;
            break;
        case SiteClassifier::Source::None:
            m_out << "Not covered: the browser would ask for the parent password.";
            break;
        }
        m_out << '\n';
        return c.covered();
    };

    if (args.at(0) != QLatin1String("-")) {
        const QString address = judgedForm(args.at(0));
        if (!m_json)
            m_out << "Checked: " << address << '\n';
        const bool covered = verdict(address, true);
        m_out.flush();
        return covered ? Covered : NotCovered;
    }

    // One verdict a line, in the order of the addresses; a Google address is judged with safe
    // search, as the browser judges it.
    const bool terminal = m_input.isTerminal();
    bool all = true;
    while (const std::optional<QString> line = m_input.readLine(QString(), false)) {
        if (Text::trim(*line).isEmpty()) {
            if (m_json)
                m_out << AdminJson::line(AdminJson::check({*line, *line, {}, {}, safeListFound}));
            else
                m_out << "Not an address: the line is blank.\n";
            all = false;
        } else {
            all = verdict(judgedForm(*line), false) && all;
        }
        if (terminal)
            m_out.flush();
    }
    m_out.flush();
    return all ? Covered : NotCovered;
}

void AdminTool::enterProtectedFolder(const QString &user, const QString &command)
{
    const bool root = geteuid() == 0;
    if (!user.isEmpty() && !root)
        throw badInput(QStringLiteral("only root works on another account's files (--user); "
                                      "nothing was changed."));
    // These work on the store or on every folder, or name the account themselves.
    if (command == QLatin1String("setup") || command == QLatin1String("password") ||
        (command == QLatin1String("update-safe-list") && user.isEmpty()) ||
        (command == QLatin1String("status") && root && user.isEmpty()) ||
        command == QLatin1String("help"))
        return;
    const QString login = user.isEmpty() ? Installation::loginName() : user;
    if (root && user.isEmpty())
        throw badInput(QStringLiteral("as root, name the child's account: wisplet-admin --user "
                                      "NAME ") +
                       command + QStringLiteral(" ..."));
    const QString folder = Installation::dataFolder(login);
    m_folder = folder;
    if (!QFileInfo(folder).isDir() || !QDir::setCurrent(folder))
        throw badInput(QStringLiteral("Wisplet is not set up for ") +
                       (user.isEmpty() ? QStringLiteral("this account") : login) +
                       QStringLiteral(". A parent can set it up with: sudo wisplet-admin setup ") +
                       login);
}

QString AdminTool::parentPassword(const char *prompt)
{
    if (m_password)
        return *m_password;
    const std::optional<QString> text = m_input.readLine(QString::fromLatin1(prompt), true);
    if (!text)
        throw badInput(QStringLiteral("the parent password is needed (on the terminal, or as the "
                                      "first line of standard input); nothing was changed."));
    m_password = *text;
    return *text;
}

void AdminTool::throughAuthority(const QString &operation, const QStringList &fields)
{
    const Authority::Reply reply = Authority::call(operation, fields);
    switch (reply.exit) {
    case AuthorityProtocol::Ok:
        return;
    case AuthorityProtocol::Refused:
        throw Refusal{WrongPassword,
                      QStringLiteral("that is not the parent password; nothing was changed.")};
    case AuthorityProtocol::BadRequest:
        throw badInput(reply.error + QStringLiteral("; nothing was changed."));
    case AuthorityProtocol::NotSetUp:
        throw badInput(reply.error);
    default:
        throw Refusal{WriteFailed, reply.error};
    }
}

int AdminTool::setup(const QStringList &args)
{
    if (!Installation::isProtected())
        throw badInput(QStringLiteral("setup belongs to the protected installation (the "
                                      "package); here the data files are in the working "
                                      "folder."));
    if (args.size() != 1)
        throw badInput(QStringLiteral("use setup NAME, with the child's login name."));
    if (geteuid() != 0)
        throw Refusal{StoreNotWritable, QStringLiteral("setup needs root: sudo wisplet-admin "
                                                       "setup ") +
                                            args.first()};
    const QString login = args.first();
    const passwd *pw = getpwnam(QFile::encodeName(login).constData());
    if (!pw || pw->pw_uid == 0)
        throw badInput(QStringLiteral("there is no account ") + login +
                       QStringLiteral(" to set up (a child's own login, not root)."));
    QString error;
    if (!ProtectedSetup::prepareStore(&error))
        throw Refusal{StoreNotWritable,
                      QStringLiteral("cannot prepare the password store: ") + error};
    if (!ProtectedSetup::prepareFolder(login, &error))
        throw Refusal{WriteFailed, QStringLiteral("cannot prepare the data folder: ") + error};
    ParentAccess access;
    access.load();
    // With --json the one object says what was set up and, after a password was set, that too.
    m_jsonAlso = AdminJson::setUp(login, Installation::dataFolder(login));
    if (access.hasPassword()) {
        if (m_json)
            return printJson(AdminJson::passwordSet(MachineSettings::filePath()));
        m_out << "Wisplet is set up for " << login << " in " << Installation::dataFolder(login)
              << "." << Qt::endl;
        return Done;
    }
    if (!m_json)
        m_out << "Wisplet is set up for " << login << " in " << Installation::dataFolder(login)
              << "." << Qt::endl;
    m_err << "No parent password is registered yet; set it now." << Qt::endl;
    return setPassword(false);
}

int AdminTool::updateSafeList(const QStringList &args)
{
    const bool all = args == QStringList{QStringLiteral("--all")};
    if (!args.isEmpty() && !all)
        throw badInput(QStringLiteral("use update-safe-list, or update-safe-list --all for every "
                                      "account of the protected installation."));
    QStringList folders;
    if (Installation::isProtected()) {
        if (geteuid() != 0)
            throw Refusal{WriteFailed, QStringLiteral("the safe list is updated by root (the "
                                                      "daily timer, or sudo wisplet-admin "
                                                      "update-safe-list --all).")};
        if (all) {
            const QDir root(Installation::dataRoot());
            for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                folders.append(root.filePath(name));
        } else if (!m_folder.isEmpty()) {
            folders.append(m_folder);
        }
        if (folders.isEmpty())
            throw badInput(all ? QStringLiteral("no account is set up yet.")
                               : QStringLiteral("name the account with --user NAME, or use "
                                                "--all."));
    } else {
        if (all)
            throw badInput(QStringLiteral("--all belongs to the protected installation; here the "
                                          "list of the working folder is updated."));
        folders.append(QDir::currentPath());
    }
    QString why;
    const auto lines = SafeListRefresh::download(&why);
    int code = Done;
    QList<AdminJson::Update> updates;
    for (const QString &folder : folders) {
        const SafeListRefresh::Result r = SafeListRefresh::apply(folder, lines, why);
        if (Installation::isProtected())
            for (const QString &name : SafeListRefresh::writtenFiles())
                if (QFileInfo::exists(QDir(folder).filePath(name)))
                    ProtectedSetup::adopt(QDir(folder).filePath(name));
        updates.append({folder, r.ok, r.message});
        if (!r.ok || !m_json)
            (r.ok ? m_out : m_err) << folder << ": " << r.message << Qt::endl;
        if (!r.ok)
            code = WriteFailed;
    }
    // Every folder's outcome, the failed ones too, which are also told on standard error.
    if (m_json)
        printJson(AdminJson::updates(updates));
    return code;
}

int AdminTool::status(const QStringList &args)
{
    if (!args.isEmpty())
        throw badInput(QStringLiteral("status takes no arguments."));
    bool registered = false;
    if (Authority::isNeeded()) {
        registered = Authority::call(QStringLiteral("question")).ok();
    } else {
        ParentAccess access;
        access.load();
        registered = access.hasPassword();
    }
    QStringList folders;
    if (Installation::isProtected() && m_folder.isEmpty()) {
        const QDir root(Installation::dataRoot());
        for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders.append(root.filePath(name));
    } else {
        folders.append(QDir::currentPath());
    }
    AdminJson::Status status{
        Installation::isProtected(), MachineSettings::filePath(), registered, {}};
    for (const QString &folder : folders) {
        AdminJson::Status::Folder f{folder, {}, SafeListRefresh::lastResult(folder)};
        const QDir d(folder);
        for (const char *name : {"Sites.cds", "schedule.dat", "DWXSafeSites.txt"})
            f.files.append(
                {QLatin1String(name), QFileInfo::exists(d.filePath(QLatin1String(name)))});
        status.folders.append(f);
    }
    if (m_json)
        return printJson(AdminJson::status(status));
    m_out << "Installation: " << (status.isProtected ? "protected" : "unprotected") << "\n";
    m_out << "Password store: " << status.store << "\n";
    m_out << "Parent password: " << (status.passwordSet ? "registered" : "none") << "\n";
    for (const AdminJson::Status::Folder &f : status.folders) {
        m_out << "Data folder: " << f.path << "\n";
        for (const auto &[name, present] : f.files)
            m_out << "  " << name << ": " << (present ? "present" : "missing") << "\n";
        m_out << "  last safe list update: " << f.lastSafeListUpdate << "\n";
    }
    m_out.flush();
    return Done;
}

void AdminTool::openActivity(ActivityLog &log, bool mustExist)
{
    if (mustExist && !QFileInfo::exists(ActivityLog::fileName()))
        return;
    // The child's account reads the protected record; the authority writes it.
    if (!log.open(ActivityLog::fileName(), Authority::isNeeded() ? ActivityLog::Access::ReadOnly
                                                                 : ActivityLog::Access::ReadWrite))
        throw Refusal{WriteFailed, ActivityLog::fileName() + QStringLiteral(" cannot be read (") +
                                       log.lastError() + QStringLiteral(")")};
}

int AdminTool::activity(const QStringList &args)
{
    QDate day = Clock::instance().now().date();
    if (args.size() == 2 && args.first() == QLatin1String("--day")) {
        day = QDate::fromString(args.last(), Qt::ISODate);
        if (!day.isValid())
            throw badInput(QStringLiteral("use --day YYYY-MM-DD, as 2026-12-24; \"") + args.last() +
                           QStringLiteral("\" is no date."));
    } else if (!args.isEmpty()) {
        throw badInput(QStringLiteral("use activity, or activity --day YYYY-MM-DD."));
    }
    ActivityLog log;
    openActivity(log, true);
    const auto entries = log.day(day);
    const auto events = log.events(day);
    const auto minutes = log.minutesPerDay(day, 14);
    if (m_json)
        return printJson(AdminJson::activity(day, entries, events, minutes));
    m_out << "Activity of " << day.toString(Qt::ISODate) << "\n";
    if (entries.isEmpty() && events.isEmpty())
        m_out << "  nothing recorded\n";
    for (const ActivityLog::Entry &e : entries)
        m_out << "  " << e.time.toString(QStringLiteral("HH:mm:ss")) << "  "
              << (e.kind == QLatin1String("page")
                      ? QStringLiteral("shown %1 min").arg((e.seconds + 30) / 60)
                      : e.verdict)
              << "  " << e.address
              << (e.title.isEmpty() ? QString() : QStringLiteral("  ") + e.title) << "\n";
    for (const ActivityLog::Event &e : events)
        m_out << "  " << e.time.toString(QStringLiteral("HH:mm:ss")) << "  " << e.kind << ": "
              << e.verdict << (e.address.isEmpty() ? QString() : QStringLiteral("  ") + e.address)
              << (e.detail.isEmpty() ? QString()
                                     : QStringLiteral("  (") + e.detail + QStringLiteral(")"))
              << "\n";
    m_out << "Minutes a day:";
    for (qsizetype i = 0; i < minutes.size(); ++i)
        m_out << " " << day.addDays(i - minutes.size() + 1).toString(QStringLiteral("MM-dd")) << "="
              << minutes.at(i);
    m_out << Qt::endl;
    return Done;
}

int AdminTool::requests(const QStringList &args)
{
    ActivityLog log;
    if (args.isEmpty()) {
        openActivity(log, true);
        const auto open = log.requests(true);
        if (m_json)
            return printJson(AdminJson::requests(open));
        if (open.isEmpty())
            m_out << "No request waits for a parent.\n";
        for (const ActivityLog::Request &r : open)
            m_out << r.id << "\t" << ActivityLog::timeText(r.time) << "\t" << r.address << "\t"
                  << r.title << "\n";
        m_out.flush();
        return Done;
    }
    const QString verb = args.first();
    bool ok = false;
    const qint64 id = args.size() == 2 ? args.last().toLongLong(&ok) : 0;
    if (!ok || (verb != QLatin1String("allow") && verb != QLatin1String("allow-page") &&
                verb != QLatin1String("refuse")))
        throw badInput(QStringLiteral("use requests, or requests allow|allow-page|refuse ID."));
    openActivity(log, Authority::isNeeded());
    const auto r = log.request(id);
    if (!r || r->state != QLatin1String("open"))
        throw badInput(QStringLiteral("there is no open request ") + QString::number(id) +
                       QStringLiteral("; see wisplet-admin requests."));
    QString state = QStringLiteral("refused");
    if (verb != QLatin1String("refuse")) {
        const QUrl url(r->address);
        const bool site = verb == QLatin1String("allow");
        const QString entry =
            site ? url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded) : r->address;
        const QString title = r->title.isEmpty() ? url.host() : r->title;
        // The request's page goes to the parent's list as sites add puts it there.
        QStringList forAdd{entry, title};
        ActivityLog::Request decided = *r;
        decided.state = site ? QStringLiteral("allowed site") : QStringLiteral("allowed page");
        decided.decided = Clock::instance().now();
        m_jsonAlso.insert(QStringLiteral("request"), AdminJson::request(decided));
        const int code = sites(QStringList{QStringLiteral("add")} + forAdd);
        if (code != Done)
            return code;
        state = site ? QStringLiteral("allowed site") : QStringLiteral("allowed page");
    }
    if (Authority::isNeeded())
        throughAuthority(QStringLiteral("decide-request"),
                         {parentPassword(), QString::number(id), state});
    else if (!log.decideRequest(id, state, Clock::instance().now()))
        throw Refusal{WriteFailed, QStringLiteral("the request could not be marked ") + state +
                                       QStringLiteral(": ") + log.lastError()};
    if (m_json && state == QLatin1String("refused"))
        return printJson(AdminJson::request(*log.request(id)));
    if (!m_json)
        m_out << "Request " << id << ": " << state << "." << Qt::endl;
    return Done;
}

int AdminTool::allowance(const QStringList &args)
{
    const bool show = args == QStringList{QStringLiteral("show")};
    const bool set = args.size() == 3 && args.first() == QLatin1String("set");
    if (!show && !set)
        throw badInput(QStringLiteral("use allowance show, or allowance set DAY MINUTES."));
    DailyAllowance allowance;
    if (allowance.load() == DailyAllowance::LoadResult::Damaged)
        m_err << "wisplet-admin: " << DailyAllowance::fileName() << " was damaged; it is kept as "
              << DailyAllowance::fileName() << ".bad and every day starts without a limit."
              << Qt::endl;
    if (set) {
        QString error;
        const QList<int> days = parseDays(args.at(1), &error);
        if (days.isEmpty())
            throw badInput(QStringLiteral("unknown day ") + error.mid(error.indexOf(u'"')) +
                           QStringLiteral("; use mon..sun, all, mon-fri or sat,sun."));
        bool ok = false;
        const int minutes = args.at(2).toInt(&ok);
        if (!ok || minutes < 0 || minutes > DailyAllowance::MaxMinutes)
            throw badInput(QStringLiteral("MINUTES is a whole number from 0 (no limit) to ") +
                           QString::number(DailyAllowance::MaxMinutes) + QStringLiteral("."));
        for (int d : days)
            allowance.setMinutes(d, minutes);
        if (Authority::isNeeded()) {
            QStringList fields{parentPassword()};
            for (int d : days)
                fields << QString::number(d) << QString::number(minutes);
            throughAuthority(QStringLiteral("save-allowance"), fields);
            allowance.load();
        } else if (!allowance.save(DailyAllowance::fileName(), &error)) {
            throw Refusal{WriteFailed, QStringLiteral("cannot write ") +
                                           DailyAllowance::fileName() + QStringLiteral(": ") +
                                           error};
        }
    }
    if (m_json)
        return printJson(AdminJson::allowance(allowance));
    for (int d = 1; d <= 7; ++d)
        m_out << QLatin1String(dayNames[d - 1]).left(3) << "  "
              << (allowance.minutes(d)
                      ? QString::number(allowance.minutes(d)) + QStringLiteral(" minutes")
                      : QStringLiteral("no limit"))
              << "\n";
    m_out.flush();
    return Done;
}
