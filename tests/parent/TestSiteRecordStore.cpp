// The compact store of the parent's records: every text comes back exactly as it went in, in
// whichever form it is kept, beside records kept in the other form, across edits and picks.
#include "parent/SiteRecordStore.h"

#include <QTest>

class TestSiteRecordStore : public QObject {
    Q_OBJECT

private slots:
    void textsComeBackAsTheyWentIn_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keptUrl");
        QTest::addColumn<QString>("keptTitle");
        const auto same = [](const char *row, const QString &url, const QString &title) {
            QTest::newRow(row) << url << title << url << title;
        };
        same("ASCII", QStringLiteral("http://kids.example/"), QStringLiteral("Kids"));
        same("empty texts", QString(), QString());
        same("Latin-1 letters, the last one-byte unit", QStringLiteral("http://caf\u00E9.example/"),
             QStringLiteral("\u00C9l\u00E8ve \u00FF"));
        // An address of odd length before a UTF-16 title, and the other way round.
        same("UTF-16 title after an odd-length address", QStringLiteral("http://a.example/x"),
             QStringLiteral("\u4E2D\u6587 \u0100"));
        same("UTF-16 address before a one-byte title",
             QStringLiteral("http://\u0434\u0435\u0442\u0438.example/"), QStringLiteral("Z"));
        same("both UTF-16", QStringLiteral("http://\u20AC.example/"),
             QStringLiteral("Caf\u00E9 \u20AC \u201CZo\u00EB\u201D"));
        same("characters outside the BMP", QStringLiteral("http://x.example/\U0001F600"),
             QStringLiteral("\U0001F600\U0001F98A"));
        // Typed into the table: no UTF-8 form, but kept as they are in memory.
        same("unpaired surrogates", QString(QChar(0xD800)) + QStringLiteral("a"),
             QStringLiteral("b") + QChar(0xDC00));
        const QString t300(300, QLatin1Char('t'));
        QTest::newRow("one-byte text cut to 255 characters")
            << t300 << t300 << t300.left(255) << t300.left(255);
        const QString euro300(300, QChar(u'\u20AC'));
        QTest::newRow("UTF-16 text cut to 255 characters")
            << euro300 << QString() << euro300.left(255) << QString();
        const QString emojiLast = QString(254, QLatin1Char('e')) + QStringLiteral("\U0001F600");
        QTest::newRow("a character outside the BMP as the 255th is kept whole")
            << emojiLast << emojiLast << emojiLast << emojiLast;
        const QString emojiPast = QString(255, QLatin1Char('e')) + QStringLiteral("\U0001F600");
        QTest::newRow("a character outside the BMP past the cut is dropped whole")
            << emojiPast << QString() << emojiPast.left(255) << QString();
    }
    void textsComeBackAsTheyWentIn()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, keptUrl);
        QFETCH(QString, keptTitle);
        const SiteRecord odd{QStringLiteral("abc"), QStringLiteral("\u00E9")};
        const SiteRecord wide{QStringLiteral("\u0100"), QStringLiteral("xy\u4E2D")};
        const SiteRecord kept{keptUrl, keptTitle};

        // Beside records of odd lengths and of the other form, which must stay as they are.
        SiteRecordStore store;
        store.append(odd);
        store.append(url, title);
        store.append(wide);
        QList<SiteRecord> expected{odd, kept, wide};
        // A UTF-8 view is read as UTF-8 (an unpaired surrogate has no UTF-8 form).
        const QByteArray urlUtf8 = url.toUtf8();
        if (QString::fromUtf8(urlUtf8) == url) {
            store.append(QUtf8StringView(urlUtf8), title);
            expected.append(kept);
        }
        QCOMPARE(store.toList(), expected);
        QVERIFY(QAnyStringView::equal(store.text(1, SiteRecordStore::URL), keptUrl));
        QVERIFY(QAnyStringView::equal(store.text(1, SiteRecordStore::Title), keptTitle));

        // Edits write both texts anew; the others are untouched.
        store.set(0, SiteRecordStore::Title, title);
        store.set(2, SiteRecordStore::URL, url);
        QCOMPARE(store.at(0), (SiteRecord{odd.url, keptTitle}));
        QCOMPARE(store.at(1), kept);
        QCOMPARE(store.at(2), (SiteRecord{keptUrl, wide.title}));
        // A text of the store set from a view of itself.
        store.set(1, SiteRecordStore::Title, store.text(1, SiteRecordStore::URL));
        QCOMPARE(store.at(1), (SiteRecord{keptUrl, keptUrl}));

        const SiteRecordStore picked = store.picked({2, 0, 2});
        QCOMPARE(picked.toList(), (QList<SiteRecord>{store.at(2), store.at(0), store.at(2)}));
        store.appendFrom(store, 2);
        QCOMPARE(store.at(store.size() - 1), store.at(2));
    }

    void equalWhenTheTextsAre()
    {
        const QList<SiteRecord> records{
            {QStringLiteral("http://a/"), QStringLiteral("A")},
            {QStringLiteral("http://\u20AC/"), QStringLiteral("\u00E9")}};
        const SiteRecordStore store = SiteRecordStore::from(records);
        // Each text the same, written through other forms and other edits.
        SiteRecordStore other;
        other.append(QLatin1StringView("http://a/"), QStringLiteral("B"));
        other.append(QUtf8StringView(u8"http://\u20AC/"), QLatin1StringView("\xE9"));
        QVERIFY(!(store == other));
        other.set(0, SiteRecordStore::Title, QLatin1StringView("A"));
        QVERIFY(store == other);
        QVERIFY(!(store == other.picked({0})));
        QVERIFY(!(store == other.picked({1, 0})));
    }

    void copiesShareTheirTextsUntilOneChanges()
    {
        SiteRecordStore store =
            SiteRecordStore::from({{QStringLiteral("http://a/"), QStringLiteral("A")},
                                   {QStringLiteral("http://b/"), {}}});
        const SiteRecordStore copy = store;
        store.append(QStringLiteral("http://c/"), QStringLiteral("\u4E2D"));
        store.set(0, SiteRecordStore::URL, QStringLiteral("http://z/"));
        QCOMPARE(copy.toList(),
                 (QList<SiteRecord>{{QStringLiteral("http://a/"), QStringLiteral("A")},
                                    {QStringLiteral("http://b/"), {}}}));
        QCOMPARE(store.size(), 3);
        QCOMPARE(store.at(0).url, QStringLiteral("http://z/"));
    }
};

QTEST_APPLESS_MAIN(TestSiteRecordStore)
#include "TestSiteRecordStore.moc"
