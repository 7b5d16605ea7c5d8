#include "schedule/ui/ActivityTab.h"

#include "parent/ParentAccess.h"
#include "platform/ActivityLog.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "schedule/ui/ActivityChart.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

namespace {

enum Column { TimeColumn, KindColumn, AddressColumn, TitleColumn, MinutesColumn, Columns };

// The site of an address, as "The entire website" keeps it: scheme, "://" and host.
QString siteOf(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return QString();
    return url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
}

} // namespace

ActivityTab::ActivityTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tsActivity"));
    setAccessibleName(QStringLiteral("Activity"));

    auto *dayLabel = new QLabel(QStringLiteral("Day:"), this);
    m_dayPicker = new QDateEdit(this);
    m_dayPicker->setObjectName(QStringLiteral("dtActivityDay"));
    m_dayPicker->setAccessibleName(QStringLiteral("Day"));
    m_dayPicker->setCalendarPopup(true);
    m_dayPicker->setDisplayFormat(QStringLiteral("ddd d MMM yyyy"));
    m_dayPicker->setMinimumSize(200, 26);
    dayLabel->setBuddy(m_dayPicker);

    m_dayTable = new QTableWidget(0, Columns, this);
    m_dayTable->setObjectName(QStringLiteral("gridActivity"));
    m_dayTable->setAccessibleName(QStringLiteral("Pages and refusals of the day"));
    m_dayTable->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("What"),
                                           QStringLiteral("Web Address"), QStringLiteral("Title"),
                                           QStringLiteral("Minutes")});
    m_dayTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dayTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dayTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dayTable->verticalHeader()->hide();
    m_dayTable->horizontalHeader()->setStretchLastSection(false);
    m_dayTable->setColumnWidth(TimeColumn, 70);
    m_dayTable->setColumnWidth(KindColumn, 110);
    m_dayTable->setColumnWidth(AddressColumn, 190);
    m_dayTable->setColumnWidth(TitleColumn, 120);
    m_dayTable->setColumnWidth(MinutesColumn, 60);
    m_dayTable->setMinimumSize(560, 290);

    auto *chartLabel = new QLabel(QStringLiteral("Minutes a day, last 14 days"), this);
    m_chart = new ActivityChart(this);
    m_chart->setMinimumSize(262, 200);

    m_allowSiteButton = new QPushButton(QStringLiteral("Allow &site"), this);
    m_allowSiteButton->setObjectName(QStringLiteral("btnAllowRefusedSite"));
    m_allowSiteButton->setAccessibleName(QStringLiteral("Allow site"));
    m_allowSiteButton->setToolTip(
        QStringLiteral("Add the refused page's whole site to the allowed sites"));
    m_allowSiteButton->setMinimumSize(140, 28);
    // Enter keeps to the tab's own default buttons; this one acts only when clicked.
    m_allowSiteButton->setAutoDefault(false);

    auto *requestLabel = new QLabel(QStringLiteral("Waiting for a parent:"), this);
    m_requestTable = new QTableWidget(0, 2, this);
    m_requestTable->setObjectName(QStringLiteral("gridRequests"));
    m_requestTable->setAccessibleName(QStringLiteral("Requests waiting for a parent"));
    m_requestTable->setHorizontalHeaderLabels(
        {QStringLiteral("Asked"), QStringLiteral("Web Address")});
    m_requestTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_requestTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_requestTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_requestTable->verticalHeader()->hide();
    m_requestTable->setColumnWidth(0, 80);
    m_requestTable->horizontalHeader()->setStretchLastSection(true);
    m_requestTable->setMinimumSize(262, 66);
    const auto requestButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        b->setMinimumSize(84, 28);
        return b;
    };
    m_requestSiteButton = requestButton("btnRequestAllowSite", QStringLiteral("Allow site"));
    m_requestPageButton = requestButton("btnRequestAllowPage", QStringLiteral("Allow page"));
    m_requestRefuseButton = requestButton("btnRequestRefuse", QStringLiteral("Refuse"));

    // The day's record on the left, the chart and the waiting requests on the right.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    auto *day = new QHBoxLayout;
    day->addWidget(dayLabel);
    day->addWidget(m_dayPicker);
    day->addStretch(1);
    grid->addLayout(day, 0, 0);
    grid->addWidget(m_dayTable, 1, 0, 3, 1);
    grid->addWidget(m_allowSiteButton, 4, 0, Qt::AlignLeft);
    grid->addWidget(chartLabel, 0, 1);
    grid->addWidget(m_chart, 1, 1);
    grid->addWidget(requestLabel, 2, 1);
    grid->addWidget(m_requestTable, 3, 1);
    auto *requestButtons = new QHBoxLayout;
    requestButtons->addWidget(m_requestSiteButton);
    requestButtons->addWidget(m_requestPageButton);
    requestButtons->addWidget(m_requestRefuseButton);
    grid->addLayout(requestButtons, 4, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    connect(m_requestTable, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_requestSiteButton, &QPushButton::clicked, this, [this] {
        HandlerGuard::run([this] { decideSelectedRequest(QStringLiteral("allowed site")); });
    });
    connect(m_requestPageButton, &QPushButton::clicked, this, [this] {
        HandlerGuard::run([this] { decideSelectedRequest(QStringLiteral("allowed page")); });
    });
    connect(m_requestRefuseButton, &QPushButton::clicked, this, [this] {
        HandlerGuard::run([this] { decideSelectedRequest(QStringLiteral("refused")); });
    });

    connect(m_dayPicker, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { HandlerGuard::run([&] { showDay(d); }); });
    connect(m_dayTable, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_allowSiteButton, &QPushButton::clicked, this,
            [this] { HandlerGuard::run([this] { allowSelectedSite(); }); });
    updateButtons();
}

void ActivityTab::refresh()
{
    const QDate today = Clock::instance().now().date();
    m_dayPicker->setMaximumDate(today);
    if (m_dayPicker->date() == today)
        showDay(today);
    else
        m_dayPicker->setDate(today);
}

void ActivityTab::showDay(const QDate &day)
{
    const ActivityLog *log = ActivityLog::current();
    const QList<ActivityLog::Entry> rows = log ? log->day(day) : QList<ActivityLog::Entry>();
    m_dayTable->setRowCount(0);
    m_dayTable->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ActivityLog::Entry &e = rows.at(r);
        const bool refusal = e.kind == QLatin1String("refusal");
        const QStringList cells{e.time.toString(QStringLiteral("HH:mm:ss")),
                                refusal ? e.verdict : QStringLiteral("shown"), e.address, e.title,
                                refusal ? QString() : QString::number((e.seconds + 30) / 60)};
        for (int c = 0; c < Columns; ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c == KindColumn)
                item->setData(Qt::UserRole, e.kind);
            if (refusal)
                item->setForeground(QColor(255, 17, 0));
            m_dayTable->setItem(r, c, item);
        }
    }
    m_chart->setMinutes(log ? log->minutesPerDay(Clock::instance().now().date(), ChartDays)
                            : QList<int>(ChartDays, 0),
                        Clock::instance().now().date());
    showRequests();
    updateButtons();
}

void ActivityTab::showRequests()
{
    const ActivityLog *log = ActivityLog::current();
    const auto open = log ? log->requests(true) : QList<ActivityLog::Request>();
    m_requestTable->setRowCount(0);
    m_requestTable->setRowCount(int(open.size()));
    for (int r = 0; r < open.size(); ++r) {
        auto *when = new QTableWidgetItem(open.at(r).time.toString(QStringLiteral("d MMM HH:mm")));
        when->setData(Qt::UserRole, open.at(r).id);
        m_requestTable->setItem(r, 0, when);
        m_requestTable->setItem(r, 1, new QTableWidgetItem(open.at(r).address));
    }
}

void ActivityTab::decideSelectedRequest(const QString &state)
{
    ActivityLog *log = ActivityLog::current();
    const int row = m_requestTable->currentRow();
    if (!log || row < 0)
        return;
    const qint64 id = m_requestTable->item(row, 0)->data(Qt::UserRole).toLongLong();
    const auto request = log->request(id);
    if (!request)
        return;
    if (state != QLatin1String("refused")) {
        const bool site = state == QLatin1String("allowed site");
        const QString entry = site ? siteOf(request->address) : request->address;
        const QString title =
            request->title.isEmpty() ? QUrl(request->address).host() : request->title;
        if (entry.isEmpty() || !m_allow || !m_allow(entry, title))
            return;
    }
    // The password the settings window was opened with decides it in the protected installation.
    const ParentAccess *access = ParentAccess::main();
    // A request another program decided meanwhile leaves the list as well.
    log->decideRequest(id, state, Clock::instance().now(),
                       access ? access->confirmedPassword() : QString());
    showRequests();
    updateButtons();
}

void ActivityTab::updateButtons()
{
    const int row = m_dayTable->currentRow();
    const QTableWidgetItem *kind = row >= 0 ? m_dayTable->item(row, KindColumn) : nullptr;
    m_allowSiteButton->setEnabled(kind &&
                                  kind->data(Qt::UserRole).toString() == QLatin1String("refusal") &&
                                  !siteOf(m_dayTable->item(row, AddressColumn)->text()).isEmpty());
    const bool chosen = m_requestTable->currentRow() >= 0;
    for (QPushButton *b : {m_requestSiteButton, m_requestPageButton, m_requestRefuseButton})
        b->setEnabled(chosen);
}

void ActivityTab::allowSelectedSite()
{
    const int row = m_dayTable->currentRow();
    if (row < 0 || !m_allowSiteButton->isEnabled())
        return;
    const QString site = siteOf(m_dayTable->item(row, AddressColumn)->text());
    const QString title = m_dayTable->item(row, TitleColumn)->text();
    if (m_allow)
        m_allow(site, title.isEmpty() ? QUrl(site).host() : title);
}
