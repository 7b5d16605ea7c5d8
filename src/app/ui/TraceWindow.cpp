#include "app/ui/TraceWindow.h"

#include "platform/Trace.h"
#include "platform/ui/StartSize.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {
// The window the trace goes to while it is shown (the trace routine takes a plain function).
TraceWindow *shownWindow = nullptr;

void appendLine(const QString &line)
{
    if (shownWindow)
        shownWindow->traceList()->addItem(line);
}
} // namespace

TraceWindow::TraceWindow(QWidget *parent)
    : QDialog(parent)
    , m_traceList(new QListWidget(this))
    , m_clearButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("fDebugWindow"));
    setWindowTitle(QStringLiteral("Debug Window"));
    setModal(false);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    m_traceList->setObjectName(QStringLiteral("lbEventLog"));
    m_traceList->setAccessibleName(QStringLiteral("Event log"));
    m_clearButton->setObjectName(QStringLiteral("Button1"));
    m_clearButton->setText(QStringLiteral("&clear"));
    m_clearButton->setAccessibleName(QStringLiteral("clear"));
    m_clearButton->setMinimumSize(75, 23);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 17, 11);
    column->setSpacing(13);
    column->addWidget(m_traceList, 1);
    column->addWidget(m_clearButton, 0, Qt::AlignRight);
    connect(m_clearButton, &QPushButton::clicked, this, &TraceWindow::clearTrace);
    startAt(this, QSize(556, 376));
}

TraceWindow::~TraceWindow()
{
    if (shownWindow == this) {
        shownWindow = nullptr;
        Trace::setSink(nullptr);
    }
}

void TraceWindow::clearTrace()
{
    m_traceList->clear();
}

void TraceWindow::showEvent(QShowEvent *event)
{
    shownWindow = this;
    Trace::setSink(&appendLine);
    QDialog::showEvent(event);
}

void TraceWindow::hideEvent(QHideEvent *event)
{
    if (shownWindow == this) {
        shownWindow = nullptr;
        Trace::setSink(nullptr);
    }
    QDialog::hideEvent(event);
}
