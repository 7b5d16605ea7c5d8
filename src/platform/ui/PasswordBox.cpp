#include "platform/ui/PasswordBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

class BulletStyle : public QProxyStyle {
public:
    explicit BulletStyle(QStyle *base)
        : QProxyStyle(base)
    {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void showBullets(QLineEdit *box)
{
    box->setEchoMode(QLineEdit::Password);
    // One style for every box, made on the style the program runs with when the first box is
    // made, and made again if the program's style changed since.
    static QPointer<BulletStyle> style;
    static QString madeOn;
    const QString current = QApplication::style()->name();
    if (!style || madeOn != current) {
        QStyle *base = QStyleFactory::create(current);
        style = new BulletStyle(base);
        style->setParent(qApp);
        madeOn = current;
    }
    box->setStyle(style);
}
