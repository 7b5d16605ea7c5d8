// The URL splitter and the rebuild of the full address.
#include "TestFolder.h"

#include "filter/UrlParts.h"
#include "filter/UrlView.h"
#include "platform/Failure.h"

#include <QTest>

class TestUrlParts : public QObject {
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("address");
        // The parts that are not empty, as name=value, in the splitter's order.
        QTest::addColumn<QString>("parts");

        auto row = [](const char *name, const char *address, const char *parts) {
            QTest::newRow(name) << QString::fromUtf8(address) << QString::fromUtf8(parts);
        };
        row("protocol and host alone", "http://kids.example",
            "protocol=http host=kids.example path=/");
        row("host with a slash", "http://kids.example/", "protocol=http host=kids.example path=/");
        row("every part", "http://ann:pw@kids.example:8080/a/b/page.html?x=1#top",
            "protocol=http user=ann password=pw host=kids.example port=8080 path=/a/b/ "
            "document=page.html parameters=?x=1 bookmark=top");
        row("user without password", "ftp://ann@files.example/",
            "protocol=ftp user=ann host=files.example path=/");
        row("empty user clears the password", "http://:pw@kids.example/",
            "protocol=http host=kids.example path=/");
        row("first at sign ends the user information", "http://a@b@c.example/",
            "protocol=http user=a host=b@c.example path=/");
        row("password holds further colons", "http://a:b:c@h/",
            "protocol=http user=a password=b:c host=h path=/");
        row("port is everything after the first colon", "http://h:1:2/",
            "protocol=http host=h port=1:2 path=/");
        row("bracketed host split whole", "http://[::1]:8080/x",
            "protocol=http host=[::1] port=8080 path=/ document=x");
        row("bracketed host without a port", "http://[2001:db8::7]/a/",
            "protocol=http host=[2001:db8::7] path=/a/");
        row("IPv4 written as IPv6", "http://[::ffff:127.0.0.1]:80/",
            "protocol=http host=[::ffff:127.0.0.1] port=80 path=/");
        row("cut bracket kept whole", "http://[::1/x", "protocol=http host=[::1 path=/ document=x");
        row("backslashes become slashes", "http:\\\\kids.example\\games\\x.html",
            "protocol=http host=kids.example path=/games/ document=x.html");
        row("backslash ends the authority", "http://kids.example\\@evil.net/",
            "protocol=http host=kids.example path=/@evil.net/");
        row("question mark before the first slash stays in the authority",
            "http://kids.example?@evil.net/",
            "protocol=http user=kids.example? host=evil.net path=/");
        row("equals sign starts the parameters without a question mark", "http://h/a/b=c/d",
            "protocol=http host=h path=/a/ document=b parameters==c/d");
        row("question mark wins over an earlier equals sign", "http://h/a=b/c?d=e",
            "protocol=http host=h path=/a=b/ document=c parameters=?d=e");
        row("slashes in the parameters stay there", "http://h/p?u=/x/y",
            "protocol=http host=h path=/ document=p parameters=?u=/x/y");
        row("bookmark in the document", "http://h/page#part",
            "protocol=http host=h path=/ document=page bookmark=part");
        row("bookmark in the document before the parameters", "http://h/p#b?q=1",
            "protocol=http host=h path=/ document=p parameters=?q=1 bookmark=b");
        row("bookmark in the parameters", "http://h/p?q=1#b",
            "protocol=http host=h path=/ document=p parameters=?q=1 bookmark=b");
        row("empty document bookmark falls to the parameters", "http://h/p#?q=1#b",
            "protocol=http host=h path=/ document=p parameters=?q=1 bookmark=b");
        row("bookmark holding slashes joins the path", "http://h/p#/x/y",
            "protocol=http host=h path=/p#/x/ document=y");
        row("no protocol", "about:blank", "document=about:blank");
        row("no protocol with slashes", "mailto:a/b?subject=x#y",
            "path=mailto:a/ document=b parameters=?subject=x bookmark=y");
        row("no protocol keeps the hash in the document", "javascript:a#b",
            "document=javascript:a#b");
        row("empty address", "", "");
        row("only the protocol", "http://", "protocol=http path=/");
        row("empty protocol", "://kids.example/x", "host=kids.example path=/ document=x");
        row("first separator decides the protocol", "http://evil.net/?go=https://kids.example/",
            "protocol=http host=evil.net path=/ parameters=?go=https://kids.example/");
    }

    static QString describe(const QStringList &values)
    {
        static const char *const names[] = {"protocol", "user",     "password",   "host",    "port",
                                            "path",     "document", "parameters", "bookmark"};
        QStringList out;
        for (int i = 0; i < values.size(); ++i)
            if (!values.at(i).isEmpty())
                out << QLatin1String(names[i]) + QLatin1Char('=') + values.at(i);
        return out.join(QLatin1Char(' '));
    }

    void split()
    {
        QFETCH(QString, address);
        QFETCH(QString, parts);
        const UrlParts p = UrlParts::split(address);
        const QStringList got{p.protocol, p.user,     p.password,   p.host,    p.port,
                              p.path,     p.document, p.parameters, p.bookmark};
        QCOMPARE(describe(got), parts);

        // The views the classifier uses agree with the parts.
        const QString slashed = UrlView::withSlashes(address);
        const UrlView v = UrlView::split(slashed);
        const QStringList viewed{
            v.protocol.toString(), v.user.toString(),       v.password.toString(),
            v.host.toString(),     v.port.toString(),       v.path.toString(),
            v.document.toString(), v.parameters.toString(), v.bookmark.toString()};
        QCOMPARE(viewed, got);
    }

    void rebuild_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rebuilt");
        QTest::addColumn<QString>("failure");

        auto row = [](const char *name, const char *address, const char *rebuilt,
                      const char *failure = "") {
            QTest::newRow(name) << QString::fromUtf8(address) << QString::fromUtf8(rebuilt)
                                << QString::fromUtf8(failure);
        };
        row("protocol and host get a slash", "http://kids.example", "http://kids.example/");
        row("full address comes back whole",
            "http://ann:pw@kids.example:8080/a/b/page.html?x=1#top",
            "http://ann:pw@kids.example:8080/a/b/page.html?x=1#top");
        row("user without password", "http://ann@h/", "http://ann@h/");
        row("empty user drops the user information", "http://:pw@h/x", "http://h/x");
        row("backslashes come back as slashes", "http:\\\\h\\a\\b", "http://h/a/b");
        row("bookmark moves behind the parameters", "http://h/p#b?q=1", "http://h/p?q=1#b");
        row("empty bookmark is dropped", "http://h/p#", "http://h/p");
        row("no protocol fails", "about:blank", "", "Protocol field is empty");
        row("javascript address fails", "javascript:alert(1)", "", "Protocol field is empty");
        row("empty protocol fails", "://h/", "", "Protocol field is empty");
        row("empty host fails", "http:///etc/passwd", "", "Host field is empty");
        row("file address fails", "file:///home/x", "", "Host field is empty");
        row("protocol is checked before host", "", "", "Protocol field is empty");
    }

    void rebuild()
    {
        QFETCH(QString, address);
        QFETCH(QString, rebuilt);
        QFETCH(QString, failure);
        try {
            const QString got = UrlParts::split(address).rebuild();
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("no failure, got ") + got));
            QCOMPARE(got, rebuilt);
        } catch (const Failure &f) {
            QCOMPARE(f.message(), failure);
        }
    }
};

WISPLET_TEST_MAIN(TestUrlParts)
#include "TestUrlParts.moc"
