/*
 * Guards stored lines with a check of their own content. Text fields go through appendEscaped
 * before they are joined with tabs, since a raw tab or line feed would read as a separator;
 * checkedLine then seals the line. Reading runs in reverse: checked first, then the split at tabs,
 * then unescaped on each field.
 */
#include "core/CheckedLine.h"

#include <QCryptographicHash>

namespace kasomir {

namespace {

QByteArray check(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
}

} // namespace

void appendEscaped(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
}

std::optional<QString> unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            out += text[i];
            continue;
        }
        // Steps on to the letter after the backslash; a backslash that ends the text has none.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

QByteArray checkedLine(const QString& fields)
{
    QByteArray line = fields.toUtf8();
    line += '\t' + check(line) + '\n';
    return line;
}

std::optional<QString> checked(const QByteArray& line)
{
    // The check is hex digits without a tab, so the last tab is its separator even when the fields
    // hold tabs.
    const qsizetype lastTab = line.lastIndexOf('\t');
    if (lastTab < 0)
        return std::nullopt;
    const QByteArray text = line.first(lastTab);
    if (line.mid(lastTab + 1) != check(text))
        return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace kasomir
