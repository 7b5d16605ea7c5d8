#include "app/ui/TraceWindow.h"

#include "platform/Trace.h"

#include <QListWidget>
#include <QPushButton>

TraceWindow *fDebugWindow = nullptr;

namespace {
void appendLine(const QString &line)
{
    if (fDebugWindow)
        fDebugWindow->lbEventLog->addItem(line);
}
} // namespace

TraceWindow::TraceWindow(QWidget *parent)
    : QDialog(parent), lbEventLog(new QListWidget(this)), Button1(new QPushButton(this))
{
    setObjectName(QStringLiteral("fDebugWindow"));
    setWindowTitle(QStringLiteral("Debug Window"));
    setModal(false);
    resize(556, 376);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    lbEventLog->setObjectName(QStringLiteral("lbEventLog"));
    lbEventLog->setAccessibleName(QStringLiteral("Event log"));
    lbEventLog->setGeometry(0, 0, 556, 329);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("&clear"));
    Button1->setAccessibleName(QStringLiteral("clear"));
    Button1->setGeometry(464, 342, 75, 23);
    connect(Button1, &QPushButton::clicked, this, &TraceWindow::clearTrace);
}

TraceWindow::~TraceWindow()
{
    Trace::setSink(nullptr);
}

void TraceWindow::clearTrace()
{
    lbEventLog->clear();
}

void TraceWindow::showEvent(QShowEvent *event)
{
    Trace::setSink(&appendLine);
    QDialog::showEvent(event);
}

void TraceWindow::hideEvent(QHideEvent *event)
{
    Trace::setSink(nullptr);
    QDialog::hideEvent(event);
}
