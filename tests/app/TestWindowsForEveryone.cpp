// Every window outside the browser window, as it shows under the theme and scale this run was
// started with (WISPLET_TEST_THEME=dark: Fusion with a dark palette; QT_SCALE_FACTOR): each
// text shown whole, and each text's colour standing out from the ground painted behind it.
// What every control tells a screen reader. A screenshot of each window (each tab) goes to
// screens/<theme>/ in the build folder.
#include "SettableClock.h"
#include "StandaloneWindows.h"

#include "app/ui/TraceWindow.h"
#include "parent/ParentAccess.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/ApprovalDialog.h"
#include "parent/ui/FavouritesDialog.h"
#include "parent/ui/LinkButton.h"
#include "parent/ui/PasswordDialog.h"
#include "parent/ui/SecurityQuestionDialog.h"
#include "parent/ui/SetPasswordDialog.h"
#include "parent/ui/SiteTitleDialog.h"
#include "parent/ui/UnknownPageDialog.h"
#include "platform/ui/FillBackground.h"
#include "schedule/ScheduleGuard.h"
#include "schedule/ui/ScheduleHelpDialog.h"
#include "schedule/ui/SettingsDialog.h"
#include "schedule/ui/TimeUpDialog.h"
#include "update/ui/DownloadProgressWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

QString theme()
{
    const QString dark = qEnvironmentVariable("WISPLET_TEST_THEME");
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    if (!dark.isEmpty())
        return dark;
    return scale.isEmpty() ? QStringLiteral("default") : QStringLiteral("scale") + scale;
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, QColor(238, 238, 238));
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::Text, QColor(238, 238, 238));
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    p.setColor(QPalette::ToolTipText, QColor(238, 238, 238));
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    return p;
}

// The controls that show a text of their own.
QString shownText(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    return QString();
}

// The colour most of an area is painted in: the ground behind its text. Near colours count
// together, so a gentle gradient (a button's face) counts as one ground.
QColor groundOf(const QImage &image, const QRect &area)
{
    struct Bucket {
        int count = 0;
        qint64 r = 0, g = 0, b = 0;
    };
    QHash<int, Bucket> buckets;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            Bucket &k = buckets[(qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4)];
            ++k.count;
            k.r += qRed(c);
            k.g += qGreen(c);
            k.b += qBlue(c);
        }
    Bucket best;
    for (const Bucket &k : std::as_const(buckets))
        if (k.count > best.count)
            best = k;
    if (best.count == 0)
        return QColor();
    return QColor(int(best.r / best.count), int(best.g / best.count), int(best.b / best.count));
}

// The painted colour standing out most from the ground: the text's ink.
QColor inkOf(const QImage &image, const QRect &area, const QColor &ground)
{
    QColor ink = ground;
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            const double r = Contrast::ratio(c, ground);
            if (r > best) {
                best = r;
                ink = c;
            }
        }
    return ink;
}

// The part of a control where its text is drawn, in the control's coordinates.
QRect textArea(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w)) {
        const int m = l->margin() + l->frameWidth();
        return l->contentsRect().adjusted(m, m, -m, -m) & l->rect();
    }
    // Buttons: the middle band, where the caption lies, past a radio's or check box's mark.
    QRect r = w->rect().adjusted(2, 2, -2, -2);
    if (qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w))
        r.setLeft(r.left() + 22);
    return r;
}

} // namespace

class TestWindowsForEveryone : public QObject, public StandaloneWindows {
    Q_OBJECT

    static void windows()
    {
        QTest::addColumn<QString>("instance");
        for (const char *name : {"fPasswordDlg", "dlgGetTitle", "fParentPass", "fApproveDlg",
                                 "fGetPass", "fGetHint", "fViewSites", "fDownloadProgress",
                                 "fTimePass", "fHelpSched", "fSettings", "fDebugWindow"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // The window filled as a parent sees it: the texts that change hold a long example.
    static void fillIn(QWidget *window)
    {
        if (auto *l = window->findChild<QLabel *>(QStringLiteral("lblURL")))
            l->setText(QStringLiteral("http://www.example.com/a/rather/long/address/of/a/page/"
                                      "that/goes/on/and/on.html?with=a&query=too"));
        if (auto *l = window->findChild<QLabel *>(QStringLiteral("lblQuestion")))
            l->setText(QStringLiteral("What was the name of the street you grew up on?"));
        if (auto *l = window->findChild<QLabel *>(QStringLiteral("lblProgress")))
            l->setText(QStringLiteral("1,234 KB of 5,678 KB (about 2 minutes left)"));
        if (auto *l = window->findChild<QLabel *>(QStringLiteral("lblStatus")))
            l->setText(QStringLiteral("Downloading the list..."));
    }

    // Each page a window shows: the window itself, or each tab of its tab box.
    static QList<std::pair<QString, std::function<void()>>> pagesOf(QWidget *window)
    {
        QList<std::pair<QString, std::function<void()>>> pages;
        const auto tabs = window->findChildren<QTabWidget *>();
        if (tabs.isEmpty()) {
            pages.append({window->objectName(), [] {}});
            return pages;
        }
        QTabWidget *box = tabs.first();
        for (int i = 0; i < box->count(); ++i)
            pages.append({window->objectName() + QLatin1Char('-') + QString::number(i),
                          [box, i] { box->setCurrentIndex(i); }});
        return pages;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("WISPLET_TEST_THEME") == QLatin1String("dark")) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(darkPalette());
        }
        QVERIFY(QDir().mkpath(QStringLiteral(WISPLET_BUILD_DIR "/screens/") + theme()));
    }

    void init() { openWindowPieces(); }
    void cleanup() { closeWindowPieces(); }

    void textsShowWholeAndStandOut_data() { windows(); }
    void textsShowWholeAndStandOut()
    {
        QFETCH(QString, instance);
        const std::unique_ptr<QWidget> window(make(instance));
        QVERIFY(window);
        fillIn(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        int checked = 0;
        for (const auto &[page, turnTo] : pagesOf(window.get())) {
            turnTo();
            QCoreApplication::processEvents();
            const QPixmap shot = window->grab();
            QVERIFY(shot.save(
                QStringLiteral(WISPLET_BUILD_DIR "/screens/%1/%2.png").arg(theme(), page)));
            const QImage image = shot.toImage();
            const qreal ratio = shot.devicePixelRatio();
            for (QWidget *w : window->findChildren<QWidget *>()) {
                const QString text = shownText(w);
                if (text.trimmed().isEmpty() || !w->isVisibleTo(window.get()) || !w->isEnabled())
                    continue;
                const QString what = page + QLatin1Char('/') + w->objectName() +
                                     QStringLiteral(" \"") + text.left(30) + QLatin1Char('"');
                // Whole: as large as its text needs, and inside every widget it lies in.
                const auto *label = qobject_cast<QLabel *>(w);
                if (label && label->wordWrap())
                    QVERIFY2(label->heightForWidth(w->width()) <= w->height(), qPrintable(what));
                else
                    QVERIFY2(w->sizeHint().width() <= w->width() &&
                                 w->sizeHint().height() <= w->height(),
                             qPrintable(what + QStringLiteral(" needs %1x%2, has %3x%4")
                                                   .arg(w->sizeHint().width())
                                                   .arg(w->sizeHint().height())
                                                   .arg(w->width())
                                                   .arg(w->height())));
                for (QWidget *p = w; p != window.get(); p = p->parentWidget())
                    QVERIFY2(p->parentWidget()->rect().contains(p->geometry()), qPrintable(what));
                // Standing out: its colour and what was painted, against the ground painted.
                const QRect local = textArea(w);
                const QRect area(QPointF(w->mapTo(window.get(), local.topLeft()) * ratio).toPoint(),
                                 (QSizeF(local.size()) * ratio).toSize());
                const QColor ground = groundOf(image, area & image.rect());
                const QColor colour = w->palette().color(w->foregroundRole());
                const QColor ink = inkOf(image, area & image.rect(), ground);
                QVERIFY2(Contrast::ratio(colour, ground) >= 4.5,
                         qPrintable(what + QStringLiteral(": %1 on %2, %3:1")
                                               .arg(colour.name(), ground.name())
                                               .arg(Contrast::ratio(colour, ground), 0, 'f', 2)));
                QVERIFY2(Contrast::ratio(ink, ground) >= 4.5,
                         qPrintable(what + QStringLiteral(": painted %1 on %2, %3:1")
                                               .arg(ink.name(), ground.name())
                                               .arg(Contrast::ratio(ink, ground), 0, 'f', 2)));
                ++checked;
            }
        }
        QVERIFY(checked > 0);
    }

    // A screen reader finds a name and a role on every control, and the labels of changing
    // texts read out as those texts.
    void everyControlHasANameAndARole_data() { windows(); }
    void everyControlHasANameAndARole()
    {
        QFETCH(QString, instance);
        const std::unique_ptr<QWidget> window(make(instance));
        QVERIFY(window);
        fillIn(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window.get()) || w->objectName().isEmpty() ||
                w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(face, qPrintable(w->objectName()));
            // A control the keyboard reaches says what kind it is; panels are clients.
            QVERIFY2(face->role() != QAccessible::NoRole, qPrintable(w->objectName()));
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                QVERIFY2(face->role() != QAccessible::Client, qPrintable(w->objectName()));
            if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull()) {
                if (!label->text().isEmpty())
                    QCOMPARE(face->text(QAccessible::Name).isEmpty(), false);
                continue;
            }
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
        for (const char *changing : {"lblProgress", "lblStatus", "lblURL", "lblQuestion"})
            if (auto *l = window->findChild<QLabel *>(QLatin1String(changing)))
                QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name),
                         l->text());
    }

    // The links are buttons a keyboard reaches and a screen reader can press.
    void linksArePressableButtons_data()
    {
        QTest::addColumn<QString>("instance");
        for (const char *name : {"fPasswordDlg", "fApproveDlg", "fTimePass"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void linksArePressableButtons()
    {
        QFETCH(QString, instance);
        const std::unique_ptr<QWidget> window(make(instance));
        auto *link = window->findChild<LinkButton *>(QStringLiteral("lblForgot"));
        QVERIFY(link);
        QVERIFY(link->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name),
                 QStringLiteral("Click here if you forgot your password"));
        QAccessibleActionInterface *actions = face->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        int pressed = 0;
        // Pressing it opens the forgotten-password questions; here it is counted only.
        disconnect(link, &LinkButton::clicked, nullptr, nullptr);
        connect(link, &LinkButton::clicked, this, [&] { ++pressed; });
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(pressed, 1);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Space);
        QTest::keyClick(link, Qt::Key_Return);
        QCOMPARE(pressed, 3);
    }
};

WISPLET_TEST_MAIN(TestWindowsForEveryone)
#include "TestWindowsForEveryone.moc"
