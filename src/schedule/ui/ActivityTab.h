#pragma once

#include <QDate>
#include <QWidget>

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

signals:
    // The parent allows the site of a refused address ("The entire website").
    void allowSiteRequested(const QString &site, const QString &title);

private:
    void allowSelectedSite();
    void updateButtons();

    QDateEdit *m_dayPicker;
    QTableWidget *m_dayTable;
    ActivityChart *m_chart;
    QPushButton *m_allowSiteButton;
};
