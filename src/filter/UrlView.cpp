#include "filter/UrlView.h"

namespace {
// With "://" the path always starts with "/", also when the rest holds none.
const char16_t kSlash[] = u"/";

void splitRest(QStringView rest, UrlView &v)
{
    qsizetype paramStart = rest.indexOf(u'?');
    if (paramStart < 0)
        paramStart = rest.indexOf(u'=');
    const qsizetype lastSlash =
        paramStart >= 0 ? rest.left(paramStart).lastIndexOf(u'/') : rest.lastIndexOf(u'/');
    const qsizetype docStart = lastSlash + 1;
    const qsizetype docEnd = paramStart >= 0 ? paramStart : rest.size();
    v.document = rest.sliced(docStart, docEnd - docStart);
    if (paramStart >= 0)
        v.parameters = rest.sliced(paramStart);
    // The path is the rest up to and including its last "/"; the caller adds the leading "/".
    v.path = rest.left(docStart);
}
} // namespace

UrlView UrlView::split(QStringView text)
{
    UrlView v;
    const qsizetype schemeEnd = text.indexOf(u"://");
    if (schemeEnd >= 0) {
        v.hasScheme = true;
        v.protocol = text.left(schemeEnd);
        const qsizetype restStart = schemeEnd + 3;
        QStringView rest = text.sliced(restStart);
        const qsizetype slash = rest.indexOf(u'/');
        QStringView authority;
        qsizetype slashPos = -1;
        if (slash >= 0) {
            authority = rest.left(slash);
            rest = rest.sliced(slash + 1);
            slashPos = restStart + slash;
        } else {
            authority = rest;
            rest = QStringView();
        }
        const qsizetype at = authority.indexOf(u'@');
        if (at >= 0) {
            v.hasUserInfo = true;
            v.userInfo = authority.left(at);
            authority = authority.sliced(at + 1);
            const qsizetype colon = v.userInfo.indexOf(u':');
            if (colon >= 0) {
                v.user = v.userInfo.left(colon);
                v.password = v.userInfo.sliced(colon + 1);
            } else {
                v.user = v.userInfo;
            }
            if (v.user.isEmpty())
                v.password = QStringView();
        }
        // A bracketed host (an IPv6 address) holds colons of its own: it ends at its "]".
        const qsizetype close = authority.startsWith(u'[') ? authority.indexOf(u']') : -1;
        const qsizetype colon = authority.startsWith(u'[')
                                    ? (close >= 0 ? authority.indexOf(u':', close) : -1)
                                    : authority.indexOf(u':');
        if (authority.startsWith(u'[') && close < 0) {
            // "[" without its end: the host is partial, kept whole so it matches nothing.
            v.host = authority;
        } else if (colon >= 0) {
            v.host = authority.left(colon);
            v.port = authority.sliced(colon + 1);
        } else {
            v.host = authority;
        }
        splitRest(rest, v);
        // The "/" that ended the authority stands right before the rest: the path's own "/".
        v.path = slashPos >= 0 ? text.sliced(slashPos, v.path.size() + 1) : QStringView(kSlash);
        const qsizetype hash = v.document.indexOf(u'#');
        if (hash >= 0) {
            v.bookmark = v.document.sliced(hash + 1);
            v.document = v.document.left(hash);
        }
    } else {
        splitRest(text, v);
    }
    if (v.bookmark.isEmpty()) {
        const qsizetype hash = v.parameters.indexOf(u'#');
        if (hash >= 0) {
            v.bookmark = v.parameters.sliced(hash + 1);
            v.parameters = v.parameters.left(hash);
        }
    }
    return v;
}

QString UrlView::withSlashes(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString s = text;
    s.replace(u'\\', u'/');
    return s;
}
