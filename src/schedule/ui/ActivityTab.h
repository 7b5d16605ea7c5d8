#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

class ActivityChart;
class QDateEdit;
class QPushButton;
class QTableWidget;

// tsActivity, the settings window's fourth tab: the activity record of a chosen day (pages
// shown and refusals), the minutes of the last 14 days as a bar chart, and the requests that
// wait for a parent. From a refusal the parent allows the site in one step.
class ActivityTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int ChartDays = 14;

    explicit ActivityTab(QWidget *parent = nullptr);

    // Reads the record again for the day shown (today at each showing of the window).
    void refresh();
    void showDay(const QDate &day);

    QDateEdit *dayPicker() const { return m_dayPicker; }
    QTableWidget *dayTable() const { return m_dayTable; }
    ActivityChart *chart() const { return m_chart; }
    QPushButton *allowSiteButton() const { return m_allowSiteButton; }
    QTableWidget *requestTable() const { return m_requestTable; }
    QPushButton *requestAllowSiteButton() const { return m_requestSiteButton; }
    QPushButton *requestAllowPageButton() const { return m_requestPageButton; }
    QPushButton *requestRefuseButton() const { return m_requestRefuseButton; }

    // How an entry joins the parent's list (the settings window's Add); true when it did.
    void setAllowHandler(std::function<bool(const QString &entry, const QString &title)> allow)
    {
        m_allow = std::move(allow);
    }

private:
    void allowSelectedSite();
    void decideSelectedRequest(const QString &state);
    void showRequests();
    void updateButtons();

    std::function<bool(const QString &, const QString &)> m_allow;
    QTableWidget *m_requestTable;
    QPushButton *m_requestSiteButton;
    QPushButton *m_requestPageButton;
    QPushButton *m_requestRefuseButton;

    QDateEdit *m_dayPicker;
    QTableWidget *m_dayTable;
    ActivityChart *m_chart;
    QPushButton *m_allowSiteButton;
};
